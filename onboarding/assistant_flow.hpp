#pragma once

#include <array>
#include <string>

namespace velmora {

// What the permission assistant reads of the model at one moment.
struct AssistantFacts {
    bool accessGranted = false;       // the disk-access probe answered granted
    bool hasPendingScan = false;      // the model holds a scan back for access
    bool hasStartupVolume = false;    // a startup volume (or any volume) is known
    std::string startupVolumeName{};  // shown where the texts name the startup disk
};

// The assistant's steps: 0 the startup disk (always readable here, so it only says so and is
// passed on opening), 1 full disk access, 2 finished (reached only with
// access granted: access cannot change while the program runs, so there is nothing to wait
// for and nothing to reopen). Any other value shows the last step.
inline constexpr int assistantStepCount = 3;

// Whether a step shows the last step's content.
constexpr bool showsFinalStep(int step) {
    return step != 0 && step != 1;
}

// Everything that may move the assistant from one step to another.
enum class AssistantEvent {
    appeared,           // the sheet came up (the disk access was refreshed just before)
    checkAgainPressed,  // the access step's re-probe button
    continuePressed,
    backPressed,
};

struct AssistantStepChange {
    int step = 0;
    bool animated = false;

    friend bool operator==(const AssistantStepChange&, const AssistantStepChange&) = default;
};

// Whether the caller must refresh the disk access before handing `event` to
// `nextAssistantStep`: on appearance, and on "Check Again" at the access step.
bool refreshesDiskAccess(int step, AssistantEvent event);

// The step after `event` at `step`, given the facts as they are after any refresh. Appearance
// sets the step without animation; every other move is animated. The result stays within
// 0...2 for every input at 0...2.
AssistantStepChange nextAssistantStep(int step, AssistantEvent event, const AssistantFacts& facts);

// How one item of the step indicator looks.
enum class IndicatorLook { complete, current, upcoming };

// The indicator: an item is complete when its condition holds and the user has passed it (the
// startup disk's always holds), or, for the last item, as soon as access is granted; else current
// when it is the step.
std::array<IndicatorLook, assistantStepCount> indicatorLooks(int step, const AssistantFacts& facts);

// The buttons of the assistant. `scanWithoutAccess` is both the footer link and the access
// step's main action.
enum class AssistantButton {
    notNow,
    scanWithoutAccess,
    back,
    proceed,  // "Continue" or "Done"
    checkAgain,
    scanStartupDisk,
};

// What is on screen for a step and the facts, apart from fixed texts.
struct AssistantLayout {
    std::string subtitle;
    std::array<IndicatorLook, assistantStepCount> indicator{};
    int shownStep = 0;                     // 0, 1 or 2
    std::string diskStepText;              // step 0's explanation, naming the startup volume
    bool accessOn = false;                 // the access step confirms access
    bool offersScanWithoutAccess = false;  // the access step's main action, for a held-back scan
    bool offersScanStartupDisk = false;    // step 2's button, with access: the held-back scan,
                                           // else the startup disk
    bool footerScanWithoutAccess = false;
    bool showsBack = false;
    std::string proceedTitle;    // "Continue" while a later step can be reached, else "Done"
    bool proceedCloses = false;  // "Done": the proceed button closes the assistant
    // The last step's confirmation, only when the probe answered granted; empty otherwise.
    std::string finishedTitle;
    std::string finishedText;
};

AssistantLayout assistantLayout(int step, const AssistantFacts& facts);

}  // namespace velmora
