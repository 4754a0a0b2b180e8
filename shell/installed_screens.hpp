#pragma once

#include "shell/shell_screens.hpp"

namespace velmora {

// The screens of the other layers as the program shows them: the one place the program names
// them and hands them the desktop's services.
ShellScreens installedScreens();

}  // namespace velmora
