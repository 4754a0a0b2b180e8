#include "onboarding/assistant_controller.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace velmora {
namespace {

// Plays the model and the main window: the gate's held-back scan, the scans started, and the
// sheet's owner dropping the held-back scan whenever the sheet closes.
struct FakeHost : AssistantHost {
    bool grantedOnRefresh = false;  // what the next refresh finds
    bool granted = false;
    std::optional<std::string> pendingScan;
    bool scanWithoutAccess = false;
    std::vector<std::string> started;
    int refreshes = 0;
    bool open = true;

    AssistantFacts facts() const override {
        return {.accessGranted = granted,
                .hasPendingScan = pendingScan.has_value(),
                .hasStartupVolume = true};
    }
    void refreshDiskAccess() override {
        ++refreshes;
        granted = grantedOnRefresh;
    }
    void scanAnyway() override {
        scanWithoutAccess = true;
        if (pendingScan) {
            started.push_back(*pendingScan);
            pendingScan.reset();
        }
    }
    void resumePendingScan() override {
        if (pendingScan) {
            started.push_back(*pendingScan);
            pendingScan.reset();
        } else if (granted || scanWithoutAccess) {
            started.push_back("/");
        } else {
            pendingScan = "/";  // the gate holds it back again
        }
    }
    void dismiss() override {
        open = false;
        pendingScan.reset();
    }
};

TEST(AssistantController, OpensAtTheEndWhenAccessIsAlreadyGranted) {
    FakeHost host;
    host.grantedOnRefresh = true;
    AssistantController assistant(host);
    const auto change = assistant.appear();
    ASSERT_TRUE(change);
    EXPECT_EQ(*change, (AssistantStepChange{2, false}));
    EXPECT_EQ(host.refreshes, 1);
    const auto layout = assistant.layout();
    EXPECT_TRUE(layout.showsBack);
    EXPECT_EQ(layout.proceedTitle, "Done");
    EXPECT_FALSE(layout.footerScanWithoutAccess);
}

TEST(AssistantController, BackFromTheEndWithAccessReturnsThroughContinue) {
    FakeHost host;
    host.grantedOnRefresh = true;
    AssistantController assistant(host, 0);
    assistant.appear();
    EXPECT_EQ(assistant.press(AssistantButton::back), (AssistantStepChange{1, true}));
    EXPECT_EQ(assistant.press(AssistantButton::proceed), (AssistantStepChange{2, true}));
}

// Access cannot come while the program runs: without it, "Done" at the access step closes the
// assistant; there is no step to wait on.
TEST(AssistantController, WithoutAccessDoneAtTheAccessStepCloses) {
    FakeHost host;
    AssistantController assistant(host);
    assistant.appear();
    ASSERT_EQ(assistant.step(), 1);
    EXPECT_FALSE(assistant.press(AssistantButton::proceed));
    EXPECT_EQ(assistant.step(), 1);
    EXPECT_FALSE(host.open);
    EXPECT_TRUE(host.started.empty());
}

TEST(AssistantController, CheckAgainReprobesAtTheAccessStep) {
    FakeHost host;
    AssistantController assistant(host);
    assistant.appear();
    ASSERT_EQ(assistant.step(), 1);
    EXPECT_FALSE(assistant.press(AssistantButton::checkAgain));
    host.grantedOnRefresh = true;
    EXPECT_EQ(assistant.press(AssistantButton::checkAgain), (AssistantStepChange{2, true}));
    EXPECT_EQ(host.refreshes, 3);
}

TEST(AssistantController, HeldBackScanStartsOnlyThroughTheTwoScanButtons) {
    struct Case {
        const char* what;
        bool granted;
        int stepsForward;  // Continue presses after appearing
        AssistantButton button;
        std::vector<std::string> started;
    };
    const Case cases[] = {
        {"not now drops it", false, 0, AssistantButton::notNow, {}},
        {"done drops it", false, 1, AssistantButton::proceed, {}},
        {"scan without access starts it",
         false,
         0,
         AssistantButton::scanWithoutAccess,
         {"/home/ada"}},
        {"scan startup disk starts the held-back folder, not the disk",
         true,
         0,
         AssistantButton::scanStartupDisk,
         {"/home/ada"}},
    };
    for (const Case& c : cases) {
        FakeHost host;
        host.grantedOnRefresh = c.granted;
        host.pendingScan = "/home/ada";
        AssistantController assistant(host);
        assistant.appear();
        for (int i = 0; i < c.stepsForward; ++i) {
            assistant.press(AssistantButton::proceed);
        }
        assistant.press(c.button);
        // Escape or any other close drops what is still held back.
        host.dismiss();
        EXPECT_EQ(host.started, c.started) << c.what;
        EXPECT_FALSE(host.pendingScan) << c.what;
    }
}

// Opened from "Set Up Access…" with nothing held back: with access, "Scan Startup Disk" scans
// the startup disk; without it, nothing starts.
TEST(AssistantController, WithNothingHeldBackOnlyTheFinishedStepScansTheStartupDisk) {
    for (const bool granted : {false, true}) {
        FakeHost host;
        host.grantedOnRefresh = granted;
        AssistantController assistant(host);
        assistant.appear();
        assistant.press(granted ? AssistantButton::scanStartupDisk
                                : AssistantButton::scanWithoutAccess);
        EXPECT_EQ(host.started,
                  granted ? std::vector<std::string>{"/"} : std::vector<std::string>{})
            << granted;
        EXPECT_FALSE(host.open);
    }
}

}  // namespace
}  // namespace velmora
