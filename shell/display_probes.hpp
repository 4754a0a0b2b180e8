#pragma once

#include "shell/display_choice.hpp"

namespace velmora {

// The probes of this system: a connection to the X server (its authorization included) or to
// the Wayland compositor's socket, made and closed at once, and Qt's plugin folders.
DisplayProbes systemDisplayProbes();

}  // namespace velmora
