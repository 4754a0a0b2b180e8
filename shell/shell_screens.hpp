#pragma once

#include <chrono>
#include <functional>
#include <map>

#include <QWidget>

#include "platform/clock.hpp"
#include "shell/main_window_presenter.hpp"

namespace velmora {

class AppModel;

// The screens other layers give the main window, and the services it injects. A screen that
// is not given shows an empty view with its title (tests give only the screens they need).
struct ShellScreens {
    // Makes a detail screen, parented to `parent`. The detail area keeps what it made while the
    // phase lasts.
    using ScreenFactory = std::function<QWidget*(AppModel& model, QWidget* parent)>;
    // Makes the permission assistant's content; `dismiss` closes its sheet.
    using AssistantFactory =
        std::function<QWidget*(AppModel& model, std::function<void()> dismiss, QWidget* parent)>;

    std::map<DetailScreen, ScreenFactory> screens;
    ScreenFactory cleanupTray;  // the sidebar's foot once a scan is done; none when null
    AssistantFactory permissionAssistant;
    // The program's mark, still, for the tray panel's header; an empty space when null.
    std::function<QWidget*(QWidget* parent)> programMark;

    Clock clock = systemClock();  // drives the scanning spinner
};

// The title an empty view shows for a screen not built yet.
QString detailScreenTitle(DetailScreen screen);

// A placeholder for a screen another layer provides: its title and symbol, centred.
QWidget* makeEmptyView(const QString& title, const char* symbol, QWidget* parent);

}  // namespace velmora
