#pragma once

#include <optional>

#include "onboarding/assistant_flow.hpp"

namespace velmora {

// What the permission assistant needs of the program: the model's disk-access state and
// operations, and closing the sheet. The sheet's owner drops the held-back scan
// whenever the sheet closes, so `dismiss` needs to do nothing about it.
class AssistantHost {
  public:
    virtual ~AssistantHost() = default;

    virtual AssistantFacts facts() const = 0;
    virtual void refreshDiskAccess() = 0;
    // Remember that scans may go ahead without full access, and start the held-back scan.
    virtual void scanAnyway() = 0;
    // Start the held-back scan, or else request a scan of the startup volume.
    virtual void resumePendingScan() = 0;
    virtual void dismiss() = 0;
};

// The permission assistant's behaviour without a window: it keeps the step, asks the host to
// refresh where the rules say so, and turns presses and ticks into model calls and step changes.
// Main thread only, like the host.
class AssistantController {
  public:
    explicit AssistantController(AssistantHost& host, int initialStep = 0);

    int step() const { return step_; }
    AssistantLayout layout() const;

    // Each returns the step change when the step moved (with whether to animate it).
    std::optional<AssistantStepChange> appear();
    std::optional<AssistantStepChange> press(AssistantButton button);

  private:
    std::optional<AssistantStepChange> handle(AssistantEvent event);

    AssistantHost& host_;
    int step_;
};

}  // namespace velmora
