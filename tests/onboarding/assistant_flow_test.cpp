/*
 * Checks the rules that decide which of three steps, 0 to 2, the setup assistant is on and what it
 * displays there. One function turns a step, an event and the known facts into a step change;
 * others derive the indicator and the layout from a step and the same facts. The tests need no
 * host: each case builds its facts through one helper and passes them in directly. The last test
 * chains the two halves, feeding the step reached on opening into the layout.
 */
#include "onboarding/assistant_flow.hpp"

#include <gtest/gtest.h>

#include "engine/system/permissions.hpp"

namespace velmora {
namespace {

// What a case sets, by name; the startup volume "root" is known unless a case says otherwise.
struct Given {
    // Designated initializers must follow declaration order, so moving these fields breaks cases
    // such as {.granted = true, .pending = true, .volume = false}.
    bool granted = false;
    bool pending = false;
    bool volume = true;
};

// The volume name stays "root" even when volume is false, so only hasStartupVolume tells the code
// under test that there is none.
AssistantFacts facts(Given given = {}) {
    return {.accessGranted = given.granted,
            .hasPendingScan = given.pending,
            .hasStartupVolume = given.volume,
            .startupVolumeName = "root"};
}

TEST(AssistantFlow, StepChangesFollowTheRules) {
    using E = AssistantEvent;
    struct Case {
        const char* what;
        int step;
        E event;
        AssistantFacts facts;
        // The second value is true only when a button press really moves the step: 1 to 2 gives
        // {2, true}, while a press that stays put, or the jump made on opening, gives false.
        AssistantStepChange expected;
    };
    // Opening at step 0 leads to 1 without access and to 2 with it. Step 2 is entered only with
    // access, and presses at either end stay within 0 to 2.
    const Case cases[] = {
        {"granted on open jumps to the end at once",
         0,
         E::appeared,
         facts({.granted = true}),
         {2, false}},
        {"the readable startup disk is passed on open", 0, E::appeared, facts(), {1, false}},
        {"check again at step 1 without access stays",
         1,
         E::checkAgainPressed,
         facts(),
         {1, false}},
        {"check again at step 1 moves on once granted",
         1,
         E::checkAgainPressed,
         facts({.granted = true}),
         {2, true}},
        {"continue has no condition at step 0", 0, E::continuePressed, facts(), {1, true}},
        // No waiting step to go to: the last step only confirms granted access.
        {"continue at step 1 needs access", 1, E::continuePressed, facts(), {1, false}},
        {"continue at step 1 with access",
         1,
         E::continuePressed,
         facts({.granted = true}),
         {2, true}},
        {"continue never passes the last step",
         2,
         E::continuePressed,
         facts({.granted = true}),
         {2, false}},
        {"back from 2", 2, E::backPressed, facts({.granted = true}), {1, true}},
        {"back never goes below 0", 0, E::backPressed, facts({.granted = true}), {0, false}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nextAssistantStep(c.step, c.event, c.facts), c.expected) << c.what;
    }
}

TEST(AssistantFlow, OnlyAppearingAndCheckAgainRefresh) {
    EXPECT_TRUE(refreshesDiskAccess(0, AssistantEvent::appeared));
    EXPECT_TRUE(refreshesDiskAccess(1, AssistantEvent::checkAgainPressed));
    // The same button probes at step 1 but not at step 2, so the step matters as well as the
    // event.
    EXPECT_FALSE(refreshesDiskAccess(2, AssistantEvent::checkAgainPressed));
    EXPECT_FALSE(refreshesDiskAccess(1, AssistantEvent::continuePressed));
}

TEST(AssistantFlow, IndicatorItemsCompleteOnlyOncePassedExceptTheLast) {
    using L = IndicatorLook;
    struct Case {
        int step;
        AssistantFacts facts;
        std::array<L, 3> looks;
    };
    // Access outranks position for the last item: at step 2 with access it is complete, not
    // current. Without access at step 2, item 1 falls back to upcoming although the step is
    // already past it.
    const Case cases[] = {
        // Item 0 is green only once step 0 was left.
        {0, facts(), {L::current, L::upcoming, L::upcoming}},
        {1, facts(), {L::complete, L::current, L::upcoming}},
        // The last item turns green as soon as access is granted, whatever the step.
        {0, facts({.granted = true}), {L::current, L::upcoming, L::complete}},
        {1, facts({.granted = true}), {L::complete, L::current, L::complete}},
        // Item 1 only on step 2 with access granted.
        {2, facts({.granted = true}), {L::complete, L::complete, L::complete}},
        {2, facts(), {L::complete, L::upcoming, L::current}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(indicatorLooks(c.step, c.facts), c.looks) << "step " << c.step;
    }
}

TEST(AssistantFlow, FooterOffersScanningWithoutAccessOnlyForAHeldBackScan) {
    // The held-back scan brings the footer button up at step 0 as well as step 2, so the step does
    // not hide it.
    EXPECT_TRUE(assistantLayout(0, facts({.pending = true})).footerScanWithoutAccess);
    EXPECT_TRUE(assistantLayout(2, facts({.pending = true})).footerScanWithoutAccess);
    EXPECT_FALSE(assistantLayout(0, facts()).footerScanWithoutAccess);
    // Gone as soon as access is granted, whichever refresh found it.
    EXPECT_FALSE(
        assistantLayout(1, facts({.granted = true, .pending = true})).footerScanWithoutAccess);
}

TEST(AssistantFlow, FooterShowsBackFromStepOneAndDoneOnTheLastStep) {
    const auto first = assistantLayout(0, facts());
    EXPECT_FALSE(first.showsBack);
    EXPECT_EQ(first.proceedTitle, "Continue");
    EXPECT_FALSE(first.proceedCloses);
    // Without access the access step is the last one reached: "Done" closes.
    const auto second = assistantLayout(1, facts());
    EXPECT_TRUE(second.showsBack);
    EXPECT_EQ(second.proceedTitle, "Done");
    EXPECT_TRUE(second.proceedCloses);
    // Access alone changes the button at step 1: with step 2 now reachable, "Done" turns back into
    // "Continue".
    EXPECT_EQ(assistantLayout(1, facts({.granted = true})).proceedTitle, "Continue");
    const auto last = assistantLayout(2, facts({.granted = true}));
    EXPECT_TRUE(last.showsBack);
    EXPECT_EQ(last.proceedTitle, "Done");
    EXPECT_TRUE(last.proceedCloses);
}

// With access the finished step offers a scan: the held-back one, or else the startup disk.
TEST(AssistantFlow, ScanButtonsFollowAccessTheHeldBackScanAndTheStartupVolume) {
    // In these rows the startup disk button needs access plus either a held-back scan or a known
    // volume, so {granted, pending, no volume} still offers it. The other button needs a held-back
    // scan and no access, hence the two are never offered together.
    const struct {
        const char* what;
        int step;
        Given given;
        bool scanStartupDisk, scanWithoutAccess;
    } cases[] = {
        {"granted, a startup volume", 2, {.granted = true}, true, false},
        {"granted, a held-back scan, no volume",
         2,
         {.granted = true, .pending = true, .volume = false},
         true,
         false},
        {"granted, neither", 2, {.granted = true, .volume = false}, false, false},
        {"not granted, a held-back scan", 2, {.pending = true}, false, true},
        {"not granted, at the access step", 1, {.pending = true}, false, true},
        {"not granted, nothing held back", 1, {}, false, false},
        {"granted, a held-back scan, at the access step",
         1,
         {.granted = true, .pending = true},
         true,
         false},
    };
    for (const auto& c : cases) {
        const AssistantLayout layout = assistantLayout(c.step, facts(c.given));
        EXPECT_EQ(layout.offersScanStartupDisk, c.scanStartupDisk) << c.what;
        EXPECT_EQ(layout.offersScanWithoutAccess, c.scanWithoutAccess) << c.what;
    }
}

TEST(AssistantFlow, AnyStepBeyondTheAccessStepShowsTheLastOne) {
    EXPECT_EQ(assistantLayout(5, facts({.granted = true})).shownStep, 2);
    // A negative step is shown as the last one too, not clamped to 0.
    EXPECT_EQ(assistantLayout(-1, facts({.granted = true})).shownStep, 2);
    EXPECT_EQ(assistantLayout(1, facts({.granted = true})).shownStep, 1);
}

TEST(AssistantFlow, SubtitleAndDiskStepFollowTheFacts) {
    const auto held = assistantLayout(0, facts({.pending = true}));
    const auto plain = assistantLayout(0, facts());
    // Only a difference is required, which leaves the wording of both subtitles free to change.
    EXPECT_NE(held.subtitle, plain.subtitle);
    EXPECT_NE(plain.diskStepText.find("root"), std::string::npos);
}

TEST(AssistantFlow, TextsSayOnlyWhatTheProbeAnswered) {
    using Status = Permissions::Status;
    struct Case {
        Status probe;
        bool pending;
        const char* subtitleHas;
    };
    const Case cases[] = {
        {Status::granted, false, "can read every folder"},
        {Status::granted, true, "can read every folder"},
        {Status::missing, false, "Only an administrator can read"},
        {Status::missing, true, "counted as unreadable"},
        {Status::unknown, false, "Only an administrator can read"},
        {Status::unknown, true, "counted as unreadable"},
    };
    for (const Case& c : cases) {
        // Missing and unknown both count as no access, so an unanswered probe must give the same
        // texts as a refusal.
        const bool granted = c.probe == Status::granted;
        const AssistantFacts f = facts({.granted = granted, .pending = c.pending});
        // The step comes from the opening rule instead of the table: 2 when granted, 1 otherwise.
        // Each text is thus checked on the step where the assistant really lands.
        const int step = nextAssistantStep(0, AssistantEvent::appeared, f).step;
        const AssistantLayout layout = assistantLayout(step, f);
        const std::string what = std::to_string(static_cast<int>(c.probe)) + " " +
                                 (c.pending ? "pending" : "not pending");
        EXPECT_NE(layout.subtitle.find(c.subtitleHas), std::string::npos)
            << what << ": " << layout.subtitle;
        // No step can give access here: no text counts steps that would.
        EXPECT_EQ(layout.subtitle.find("steps"), std::string::npos) << what;
        // "All set" and "every folder" stand only where the probe said granted.
        EXPECT_EQ(layout.shownStep == 2, granted) << what;
        // Comparing with !granted checks both directions: the title must be present with access
        // and empty without it.
        EXPECT_EQ(layout.finishedTitle.empty(), !granted) << what;
        // The finished text is checked even when step 1 is shown, so the claim may not sit in the
        // layout unseen.
        EXPECT_EQ(layout.finishedText.find("every folder") != std::string::npos, granted) << what;
    }
}

}  // namespace
}  // namespace velmora
