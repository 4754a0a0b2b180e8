/*
 * Runs delayed and posted calls on the event loop through `context_`, and background work on a
 * separate pool.
 */
#include "model/qt_task_scheduler.hpp"

#include <QMetaObject>
#include <QTimer>

namespace velmora {

QtTaskScheduler::QtTaskScheduler() = default;

QtTaskScheduler::~QtTaskScheduler() {
    // `context_` is destroyed before `pool_`, so without this wait running work could post to a
    // dead object.
    pool_.waitForDone();
}

void QtTaskScheduler::after(std::chrono::milliseconds delay, std::function<void()> action) {
    QTimer::singleShot(delay, &context_, std::move(action));
}

void QtTaskScheduler::inBackground(std::function<void()> work) {
    pool_.start(std::move(work));
}

void QtTaskScheduler::onMainThread(std::function<void()> action) {
    QMetaObject::invokeMethod(&context_, std::move(action), Qt::QueuedConnection);
}

}  // namespace velmora
