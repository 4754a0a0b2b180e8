/*
 * Provides one-shot delays, background work and posted calls on top of the environment and Qt's
 * event queue. A delay stays in pending_ until a posted call erases it after it fired; destroying
 * the scheduler drops the delays still waiting.
 */
#include "model/environment_scheduler.hpp"

#include <QCoreApplication>
#include <QMetaObject>

namespace velmora {

void EnvironmentScheduler::after(std::chrono::milliseconds delay, std::function<void()> action) {
    auto pending = std::make_shared<Pending>();
    // The entry owns the timer that carries this callback, so a strong pointer here would keep the
    // entry alive through itself.
    std::weak_ptr<Pending> weak = pending;
    pending->timer = environment_.startTimer(delay, [this, weak, action = std::move(action)] {
        const auto alive = weak.lock();
        if (!alive || alive->fired) {
            return;
        }
        // Set before the action runs, so a further tick ahead of the posted erase does nothing.
        alive->fired = true;
        // A timer is not destroyed inside its own tick: it goes on a later pass of the loop.
        poster()([this, alive] { pending_.erase(alive); });
        action();
    });
    pending_.insert(std::move(pending));
}

void EnvironmentScheduler::inBackground(std::function<void()> work) {
    environment_.runInBackground(std::move(work));
}

TaskScheduler::Poster EnvironmentScheduler::poster() {
    return [alive = alive_](std::function<void()> action) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [alive, action = std::move(action)] {
                if (*alive) {
                    action();
                }
            },
            Qt::QueuedConnection);
    };
}

}  // namespace velmora
