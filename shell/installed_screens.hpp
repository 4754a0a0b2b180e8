#pragma once

#include "shell/shell_screens.hpp"

namespace velmora {

// The screens of the other layers as the program shows them. Each layer adds its screen here
// when it lands; until then the main window shows the screen's empty view.
ShellScreens installedScreens();

}  // namespace velmora
