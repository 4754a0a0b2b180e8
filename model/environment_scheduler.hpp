#pragma once

#include <memory>
#include <set>

#include "model/model_environment.hpp"
#include "model/task_scheduler.hpp"

namespace velmora {

// The model's scheduler on its environment: delays through the environment's timers (stopped
// after their first tick), background work through its runner, and posted calls through the
// application's event queue. Calls posted after the scheduler is gone are dropped, so work that
// ends after the model was destroyed touches nothing.
class EnvironmentScheduler final : public TaskScheduler {
  public:
    explicit EnvironmentScheduler(const ModelEnvironment& environment)
        : environment_(environment), alive_(std::make_shared<bool>(true)) {}
    ~EnvironmentScheduler() override { *alive_ = false; }
    EnvironmentScheduler(const EnvironmentScheduler&) = delete;
    EnvironmentScheduler& operator=(const EnvironmentScheduler&) = delete;

    void after(std::chrono::milliseconds delay, std::function<void()> action) override;
    void inBackground(std::function<void()> work) override;
    Poster poster() override;

  private:
    struct Pending {
        std::unique_ptr<RepeatingTimer> timer;
        bool fired = false;
    };

    const ModelEnvironment& environment_;
    // Read and written on the main thread only; the posters carry it to the posted calls.
    std::shared_ptr<bool> alive_;
    std::set<std::shared_ptr<Pending>> pending_;
};

}  // namespace velmora
