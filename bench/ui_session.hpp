#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include <QObject>
#include <QTemporaryDir>

#include "model/app_model.hpp"
#include "shell/main_window.hpp"
#include "shell/shell_screens.hpp"
#include "shell/window_list.hpp"

namespace velmora::bench {

// The program's main window over a model of its own whose stores live in a temporary folder, as
// the program builds it (the installed screens, the system's services).
class UiSession {
  public:
    UiSession();
    ~UiSession();

    AppModel& model() { return *model_; }
    MainWindow& window() { return *window_; }
    // Shows the window at `width` × `height` and waits until it has been painted.
    void show(int width, int height);
    // Scans `path` and waits until the result and its overview are in; false after two minutes.
    bool scan(const char* path);

  private:
    QTemporaryDir folder_;
    std::unique_ptr<AppModel> model_;
    ShellScreens screens_;
    WindowList windows_;
    std::unique_ptr<MainWindow> window_;
};

// Counts the paint events that reach a widget for which `watched` is true, application-wide.
class PaintWatch : public QObject {
  public:
    explicit PaintWatch(std::function<bool(const QWidget&)> watched);
    ~PaintWatch() override;

    int paints() const { return paints_; }

  protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

  private:
    std::function<bool(const QWidget&)> watched_;
    int paints_ = 0;
};

using Milliseconds = std::chrono::duration<double, std::milli>;

// Runs the event loop until `done` holds or `limit` has passed; whether `done` held.
bool runUntil(const std::function<bool()>& done, Milliseconds limit);

// Runs the event loop until `watch` has seen no paint for `quiet`; the time from now to the end
// of the last event-loop pass that painted (zero when none did), at most `limit`.
Milliseconds timeToLastPaint(const PaintWatch& watch, Milliseconds quiet, Milliseconds limit);
// The longest single pass of the event loop over `span`: how long input would have waited.
Milliseconds longestLoopPass(Milliseconds span);

}  // namespace velmora::bench
