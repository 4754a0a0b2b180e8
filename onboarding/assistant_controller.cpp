/*
 * Turns the sheet's appearance and its button presses into host calls and step changes. Whatever
 * may move the step goes through `handle`, which refreshes the disk access where the flow's rules
 * ask for it, works out the next step from the host's facts and stores it. Presses that close the
 * sheet call the host directly and return no change.
 */
#include "onboarding/assistant_controller.hpp"

namespace velmora {

AssistantController::AssistantController(AssistantHost& host, int initialStep)
    : host_(host), step_(initialStep) {}

AssistantLayout AssistantController::layout() const {
    return assistantLayout(step_, host_.facts());
}

std::optional<AssistantStepChange> AssistantController::handle(AssistantEvent event) {
    // The refresh has to precede the `facts()` call below, or the step would be chosen from the
    // earlier access state.
    if (refreshesDiskAccess(step_, event)) {
        host_.refreshDiskAccess();
    }
    const AssistantStepChange change = nextAssistantStep(step_, event, host_.facts());
    if (change.step == step_) {
        return std::nullopt;
    }
    step_ = change.step;
    return change;
}

std::optional<AssistantStepChange> AssistantController::appear() {
    return handle(AssistantEvent::appeared);
}

std::optional<AssistantStepChange> AssistantController::press(AssistantButton button) {
    switch (button) {
        case AssistantButton::notNow:
            host_.dismiss();
            return std::nullopt;
        case AssistantButton::proceed:
            // The layout is rebuilt from the current facts, so at step 1 the same button closes
            // the sheet without access and moves on with it.
            if (layout().proceedCloses) {
                host_.dismiss();
                return std::nullopt;
            }
            return handle(AssistantEvent::continuePressed);
        case AssistantButton::back:
            return handle(AssistantEvent::backPressed);
        case AssistantButton::checkAgain:
            return handle(AssistantEvent::checkAgainPressed);
        case AssistantButton::scanWithoutAccess:
            // The choice is remembered, and the held-back scan (the only one offered) starts.
            host_.scanAnyway();
            host_.dismiss();
            return std::nullopt;
        case AssistantButton::scanStartupDisk:
            // The held-back scan when there is one, else the startup disk.
            host_.resumePendingScan();
            host_.dismiss();
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace velmora
