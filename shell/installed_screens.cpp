#include "shell/installed_screens.hpp"

namespace velmora {

ShellScreens installedScreens() {
    ShellScreens screens;
    return screens;
}

}  // namespace velmora
