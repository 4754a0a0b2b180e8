#include "shell/installed_screens.hpp"

#include <QStackedWidget>

#include "map/orbit_view.hpp"
#include "map/sunburst_view.hpp"
#include "map/treemap_view.hpp"
#include "model/app_model.hpp"
#include "onboarding/model_bindings.hpp"
#include "screens/overview_screen.hpp"
#include "screens/tool_screens.hpp"

namespace velmora {
namespace {

// The three maps in one stack that follows the model's choice of visualization, so the map tool
// shows rings, blocks or the orbit without rebuilding a view when the choice changes.
QWidget* makeMaps(AppModel& model, QWidget* parent) {
    auto* stack = new QStackedWidget(parent);
    stack->setObjectName("maps");
    stack->addWidget(new SunburstView(model, stack));
    stack->addWidget(new TreemapView(model, stack));
    stack->addWidget(new OrbitView(model, systemClock(), stack));
    auto follow = [stack, &model] {
        switch (model.visualization()) {
            case AppModel::Visualization::sunburst:
                stack->setCurrentIndex(0);
                break;
            case AppModel::Visualization::treemap:
                stack->setCurrentIndex(1);
                break;
            case AppModel::Visualization::orbit:
                stack->setCurrentIndex(2);
                break;
        }
    };
    QObject::connect(&model, &AppModel::visualizationChanged, stack, follow);
    follow();
    return stack;
}

}  // namespace

ShellScreens installedScreens() {
    ShellScreens screens;
    screens.screens[DetailScreen::welcome] = [](AppModel& model, QWidget* parent) {
        return makeWelcomeScreen(model, parent);
    };
    screens.screens[DetailScreen::overview] = [](AppModel& model, QWidget* parent) -> QWidget* {
        return new OverviewScreen(model, parent);
    };
    screens.screens[DetailScreen::map] = makeMaps;
    screens.screens[DetailScreen::suggestions] = [](AppModel& model, QWidget* parent) -> QWidget* {
        return new SuggestionsScreen(model, nullptr, parent);
    };
    screens.screens[DetailScreen::duplicates] = [](AppModel& model, QWidget* parent) -> QWidget* {
        return new DuplicatesScreen(model, nullptr, parent);
    };
    screens.screens[DetailScreen::changes] = [](AppModel& model, QWidget* parent) -> QWidget* {
        return new ChangesScreen(model, nullptr, parent);
    };
    screens.cleanupTray = [](AppModel& model, QWidget* parent) -> QWidget* {
        return new CleanupTrayScreen(model, nullptr, parent);
    };
    screens.permissionAssistant = [](AppModel& model, std::function<void()> dismiss,
                                     QWidget* parent) {
        return makePermissionAssistant(model, std::move(dismiss), parent);
    };
    return screens;
}

}  // namespace velmora
