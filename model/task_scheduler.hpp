#pragma once

#include <chrono>
#include <functional>

namespace velmora {

// Where the model's timed and background work runs. The program's implementation uses the Qt
// event loop and thread pool; tests hold the work in queues and run it when they choose, so no
// test sleeps or races.
class TaskScheduler {
  public:
    virtual ~TaskScheduler() = default;

    // Runs `action` on the main thread once `delay` has passed. Main thread only.
    virtual void after(std::chrono::milliseconds delay, std::function<void()> action) = 0;

    // Runs `work` on a background thread. Main thread only.
    virtual void inBackground(std::function<void()> work) = 0;

    // Hands an action to the main thread, to run at a later pass of its event loop.
    using Poster = std::function<void(std::function<void()> action)>;

    // A poster that background work keeps and calls from any thread. It holds nothing of the
    // scheduler, so it may outlive it: what it posts once the scheduler is gone is dropped.
    virtual Poster poster() = 0;
};

}  // namespace velmora
