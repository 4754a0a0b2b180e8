#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace velmora {

// A handle on one of the model's tasks (a scan, a debounced search, a duplicate search), kept
// only to cancel it or to run something once it has ended. Copies share the task; two handles are
// equal when they are the same task. Main thread only: the background work never sees a handle,
// the main-thread continuation that publishes its result checks `isCancelled` first.
class TaskHandle {
  public:
    // A new, running task.
    TaskHandle() : state_(std::make_shared<State>()) {}

    // The task's continuation will publish nothing. Never undone; does nothing after it ended.
    void cancel() const { state_->cancelled = true; }
    bool isCancelled() const { return state_->cancelled; }

    // Called once by the task when its continuation has run (published or dropped its result);
    // runs the callbacks registered with `whenFinished`, in order.
    void finish() const {
        if (state_->finished) {
            return;
        }
        state_->finished = true;
        auto callbacks = std::move(state_->callbacks);
        for (auto& callback : callbacks) {
            callback();
        }
    }
    bool isFinished() const { return state_->finished; }

    // Runs `callback` when the task finishes, at once when it already has.
    void whenFinished(std::function<void()> callback) const {
        if (state_->finished) {
            callback();
        } else {
            state_->callbacks.push_back(std::move(callback));
        }
    }

    friend bool operator==(const TaskHandle&, const TaskHandle&) = default;

  private:
    struct State {
        bool cancelled = false;
        bool finished = false;
        std::vector<std::function<void()>> callbacks;
    };
    std::shared_ptr<State> state_;
};

}  // namespace velmora
