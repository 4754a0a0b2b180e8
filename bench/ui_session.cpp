/*
 * Sets up the program's window for a measurement and times it by running the event loop on the
 * calling thread. A PaintWatch counts paints as events pass through the application, and the
 * timing functions read that count between loop passes, so a time is only as fine as one pass. A
 * watch must exist before the change it measures, and a QApplication before the watch.
 */
#include "bench/ui_session.hpp"

#include <QApplication>
#include <QTimer>

#include <algorithm>

#include "platform/preferences.hpp"
#include "shell/installed_screens.hpp"

namespace velmora::bench {

using Clock = std::chrono::steady_clock;

UiSession::UiSession() {
    ModelEnvironment environment = ModelEnvironment::system();
    // The stores are redirected before the model is built, since the environment is moved into it.
    environment.preferences = std::make_shared<Preferences>(
        (folder_.path() + QStringLiteral("/preferences.json")).toStdString());
    environment.historyFile = (folder_.path() + QStringLiteral("/history.json")).toStdString();
    model_ = std::make_unique<AppModel>(std::move(environment));
    screens_ = installedScreens();
    window_ = std::make_unique<MainWindow>(ModelCommands(*model_), screens_, windows_);
}

// Members go in reverse order of declaration: the window first, the model it works on later, and
// the temporary folder last.
UiSession::~UiSession() = default;

void UiSession::show(int width, int height) {
    PaintWatch watch([this](const QWidget& widget) { return widget.window() == window_.get(); });
    window_->resize(width, height);
    window_->show();
    runUntil([&] { return watch.paints() > 0; }, Milliseconds(10'000));
    timeToLastPaint(watch, Milliseconds(300), Milliseconds(10'000));
}

bool UiSession::scan(const char* path) {
    model_->startScan(path);
    return runUntil(
        [this] { return model_->phase() == AppModel::Phase::done && !model_->overview().empty(); },
        Milliseconds(120'000));
}

PaintWatch::PaintWatch(std::function<bool(const QWidget&)> watched) : watched_(std::move(watched)) {
    QApplication::instance()->installEventFilter(this);
}

PaintWatch::~PaintWatch() {
    QApplication::instance()->removeEventFilter(this);
}

bool PaintWatch::eventFilter(QObject* receiver, QEvent* event) {
    if (event->type() == QEvent::Paint && receiver->isWidgetType() &&
        watched_(*static_cast<QWidget*>(receiver))) {
        // The filter runs ahead of the widget, so the count rises before the painting itself is
        // done.
        ++paints_;
    }
    return QObject::eventFilter(receiver, event);
}

bool runUntil(const std::function<bool()>& done, Milliseconds limit) {
    // A heartbeat so that waiting for events never blocks past the limit.
    QTimer heartbeat;
    heartbeat.start(2);
    const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(limit);
    // The condition is tested before the clock, so one that already holds succeeds without running
    // an event.
    while (!done()) {
        if (Clock::now() >= end) {
            return false;
        }
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

Milliseconds timeToLastPaint(const PaintWatch& watch, Milliseconds quiet, Milliseconds limit) {
    QTimer heartbeat;
    heartbeat.start(2);
    const auto start = Clock::now();
    auto lastPaint = start;
    bool painted = false;
    int seen = watch.paints();
    for (;;) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const auto now = Clock::now();
        if (watch.paints() != seen) {
            seen = watch.paints();
            lastPaint = now;
            painted = true;
        }
        // With a quiet time of 40 ms and a last paint at 25 ms, the loop ends at about 65 ms and
        // the result is 25.
        if (now - lastPaint >= quiet || now - start >= limit) {
            break;
        }
    }
    return painted ? Milliseconds(lastPaint - start) : Milliseconds(0);
}

Milliseconds longestLoopPass(Milliseconds span) {
    // The heartbeat wakes the loop every 2 ms, so a longer gap is work that held it.
    QTimer heartbeat;
    heartbeat.start(2);
    const auto start = Clock::now();
    auto last = start;
    Milliseconds longest(0);
    // The span is checked between passes, so a pass that begins inside it counts in full.
    while (last - start < span) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const auto now = Clock::now();
        longest = std::max(longest, Milliseconds(now - last));
        last = now;
    }
    return longest;
}

}  // namespace velmora::bench
