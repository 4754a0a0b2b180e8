#include "shell/installed_screens.hpp"

#include "onboarding/model_bindings.hpp"

namespace velmora {

ShellScreens installedScreens() {
    ShellScreens screens;
    screens.screens[DetailScreen::welcome] = [](AppModel& model, QWidget* parent) {
        return makeWelcomeScreen(model, parent);
    };
    screens.permissionAssistant = [](AppModel& model, std::function<void()> dismiss,
                                     QWidget* parent) {
        return makePermissionAssistant(model, std::move(dismiss), parent);
    };
    return screens;
}

}  // namespace velmora
