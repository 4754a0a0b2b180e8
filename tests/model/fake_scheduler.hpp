#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "model/task_scheduler.hpp"

namespace velmora::testing {

// Holds timers, background work and posted calls until the test runs them: time passes only
// through `advance`, background work runs only in `runBackground`, so every interleaving a test
// wants is spelled out and nothing sleeps.
class FakeScheduler final : public TaskScheduler {
  public:
    void after(std::chrono::milliseconds delay, std::function<void()> action) override {
        timers_.push_back({now_ + delay, std::move(action)});
    }
    void inBackground(std::function<void()> work) override {
        background_.push_back(std::move(work));
    }
    Poster poster() override {
        return [this](std::function<void()> action) {
            std::lock_guard guard(mutex_);
            posted_.push_back(std::move(action));
        };
    }

    // Moves the clock on and fires the timers that fall due, in the order they were set.
    void advance(std::chrono::milliseconds by) {
        now_ += by;
        for (std::size_t i = 0; i < timers_.size();) {
            if (timers_[i].due <= now_) {
                auto action = std::move(timers_[i].action);
                timers_.erase(timers_.begin() + static_cast<std::ptrdiff_t>(i));
                action();
            } else {
                ++i;
            }
        }
    }

    std::size_t timerCount() const { return timers_.size(); }
    std::size_t backgroundCount() const { return background_.size(); }

    // Runs the oldest background job (on this thread), or all of them.
    void runOneBackground() {
        auto work = std::move(background_.front());
        background_.pop_front();
        work();
    }
    void runBackground() {
        while (!background_.empty()) {
            runOneBackground();
        }
    }

    // Runs the calls posted to the main thread, and those they post in turn.
    void runPosted() {
        for (;;) {
            std::function<void()> action;
            {
                std::lock_guard guard(mutex_);
                if (posted_.empty()) {
                    return;
                }
                action = std::move(posted_.front());
                posted_.pop_front();
            }
            action();
        }
    }

    // Everything, until nothing is left.
    void drain() {
        while (!background_.empty() || !posted_.empty() || !timers_.empty()) {
            advance(std::chrono::hours(1));
            runBackground();
            runPosted();
        }
    }

  private:
    struct Timer {
        std::chrono::milliseconds due;
        std::function<void()> action;
    };
    std::chrono::milliseconds now_{0};
    std::vector<Timer> timers_;
    std::deque<std::function<void()>> background_;
    std::mutex mutex_;
    std::deque<std::function<void()>> posted_;
};

}  // namespace velmora::testing
