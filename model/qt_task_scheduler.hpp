#pragma once

#include <QObject>
#include <QThreadPool>

#include "model/task_scheduler.hpp"

namespace velmora {

// The program's scheduler: timers and posted calls on the Qt event loop of the thread that made
// it, background work on a pool of its own. Destroying it waits for the background work still
// running; what that work posts afterwards is dropped with the scheduler's context object.
class QtTaskScheduler final : public TaskScheduler {
  public:
    QtTaskScheduler();
    ~QtTaskScheduler() override;

    void after(std::chrono::milliseconds delay, std::function<void()> action) override;
    void inBackground(std::function<void()> work) override;
    void onMainThread(std::function<void()> action) override;

  private:
    QThreadPool pool_;
    QObject context_;
};

}  // namespace velmora
