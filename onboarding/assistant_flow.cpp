/*
 * Holds the assistant's rules as functions of the step, the event and the facts, without any state
 * of their own. `nextAssistantStep` decides where an event leads, and `assistantLayout` derives
 * the texts, buttons and indicator for the resulting step. The two share the condition for moving
 * forward, so the proceed button's title and effect must be changed together with the transition
 * rules.
 */
#include "onboarding/assistant_flow.hpp"

#include "platform/localized.hpp"

namespace velmora {

bool refreshesDiskAccess(int step, AssistantEvent event) {
    switch (event) {
        case AssistantEvent::appeared:
            return true;
        case AssistantEvent::checkAgainPressed:
            // At any other step the event leaves the step alone, so a fresh probe would change
            // nothing there.
            return step == 1;
        default:
            return false;
    }
}

AssistantStepChange nextAssistantStep(int step, AssistantEvent event, const AssistantFacts& facts) {
    switch (event) {
        case AssistantEvent::appeared:
            // The incoming step is ignored: a sheet opening at step 0 lands on 1 or 2, and step 0
            // is then reached through Back.
            if (facts.accessGranted) {
                return {2, false};
            }
            return {1, false};
        case AssistantEvent::checkAgainPressed:
            // Without access the step is returned unchanged, which the controller reports as no
            // move.
            if (step == 1 && facts.accessGranted) {
                return {2, true};
            }
            return {step, false};
        case AssistantEvent::continuePressed:
            // Past the disk step without a condition; past the access step only with access,
            // since the last step confirms it.
            if (step == 0 || (step == 1 && facts.accessGranted)) {
                return {step + 1, true};
            }
            // Step 2 ends up here too and stays, which keeps the result from passing the last
            // step.
            return {step, false};
        case AssistantEvent::backPressed:
            return step >= 1 ? AssistantStepChange{step - 1, true}
                             : AssistantStepChange{step, false};
    }
    return {step, false};
}

std::array<IndicatorLook, assistantStepCount> indicatorLooks(int step,
                                                             const AssistantFacts& facts) {
    // One entry for each step, in step order; a new step needs its condition added here.
    const std::array<bool, assistantStepCount> done = {
        true,
        facts.accessGranted,
        facts.accessGranted,
    };
    std::array<IndicatorLook, assistantStepCount> looks{};
    for (int index = 0; index < assistantStepCount; ++index) {
        // At step 1 with access, item 0 is complete, item 1 is current because it isn't passed
        // yet, and item 2 is already complete. At step 2 without access, item 0 is complete, item
        // 1 upcoming and item 2 current.
        const bool complete = done[index] && (index < step || index == assistantStepCount - 1);
        looks[index] = complete        ? IndicatorLook::complete
                       : index == step ? IndicatorLook::current
                                       : IndicatorLook::upcoming;
    }
    return looks;
}

AssistantLayout assistantLayout(int step, const AssistantFacts& facts) {
    AssistantLayout layout;
    // No step can give access on this system, so no text promises that steps will.
    if (facts.accessGranted) {
        layout.subtitle = localized(
            "Velmora runs as the administrator, so it can read every folder. Your files never "
            "leave this computer.");
        layout.finishedTitle = localized("You’re all set!");
        layout.finishedText = localized("Velmora can now see every folder on your disk.");
    } else if (facts.hasPendingScan) {
        layout.subtitle = localized(
            "Without it, folders of the system and of other users can't be read and are counted "
            "as unreadable. With full access, nothing is left out.");
    } else {
        layout.subtitle = localized(
            "Only an administrator can read the system's protected folders and other users' "
            "folders. Velmora reads everything your account can open. Your files never leave "
            "this computer.");
    }
    layout.indicator = indicatorLooks(step, facts);
    layout.shownStep = showsFinalStep(step) ? 2 : step;

    // An empty volume name gives way to a general wording, so the sentence below still names a
    // disk.
    const std::string_view volume =
        facts.startupVolumeName.empty() ? localized("the startup disk") : facts.startupVolumeName;
    layout.diskStepText =
        fillPlaceholders(localized("The system lets Velmora read every folder your account can "
                                   "open, so it can measure %1 without choosing it first."),
                         {volume});

    layout.accessOn = facts.accessGranted;
    // This offer needs access to be missing and the next one needs it granted, so the two are
    // never both set. Neither looks at the step.
    layout.offersScanWithoutAccess = !facts.accessGranted && facts.hasPendingScan;
    // With access, the finished step offers the held-back scan, or else the startup disk.
    layout.offersScanStartupDisk =
        facts.accessGranted && (facts.hasPendingScan || facts.hasStartupVolume);

    layout.footerScanWithoutAccess = facts.hasPendingScan && !facts.accessGranted;
    layout.showsBack = step >= 1;
    // Must match the `continuePressed` condition in `nextAssistantStep`: if it were wider, the
    // button would say "Continue" and do nothing; if narrower, it would close the sheet too early.
    const bool leadsOn = step == 0 || (step == 1 && facts.accessGranted);
    layout.proceedCloses = !leadsOn;
    layout.proceedTitle = leadsOn ? localized("Continue") : localized("Done");
    return layout;
}

}  // namespace velmora
