// The tray panel: a row per volume and its actions.
#include <gtest/gtest.h>
#include <QAbstractButton>

#include "kit/ring_gauge.hpp"
#include "shell/presence/menu_bar_view.hpp"

namespace velmora {
namespace {

VolumeInfo volume(std::int64_t total, std::int64_t available, std::string name = "Data") {
    return {"/media/ann/" + name, std::move(name), total, available, false};
}

struct PanelRun {
    int opened = 0;
    int scanned = 0;
    int settings = 0;
    int quit = 0;
    MenuBarActions actions() {
        return {[this] { ++opened; }, [this] { ++scanned; }, [this] { ++settings; },
                [this] { ++quit; }};
    }
};

TEST(MenuBarPanel, HasOneRowPerVolumeAndTheFourActions) {
    PanelRun run;
    MenuBarView view({volume(1000, 50, "System"), volume(1000, 150), volume(1000, 250, "Backup")},
                     true, run.actions(), {});
    EXPECT_EQ(view.findChildren<QWidget*>("volumeRow").size(), 3);
    const auto gauges = view.findChildren<QWidget*>("volumeGauge");
    ASSERT_EQ(gauges.size(), 3);
    EXPECT_DOUBLE_EQ(dynamic_cast<RingGauge&>(*gauges[0]).fraction(), 0.95);

    const char* names[] = {"openVelmora", "scanStartupDisk", "settings", "quit"};
    for (const char* name : names) {
        auto* button = view.findChild<QAbstractButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }
    EXPECT_EQ(run.opened, 1);
    EXPECT_EQ(run.scanned, 1);
    EXPECT_EQ(run.settings, 1);
    EXPECT_EQ(run.quit, 1);
}

TEST(MenuBarPanel, WithoutAStartupVolumeThereIsNoScanAndNoRow) {
    PanelRun run;
    MenuBarView view({}, false, run.actions(), {});
    EXPECT_TRUE(view.findChildren<QWidget*>("volumeRow").isEmpty());
    EXPECT_EQ(view.findChild<QAbstractButton*>("scanStartupDisk"), nullptr);
    EXPECT_NE(view.findChild<QAbstractButton*>("openVelmora"), nullptr);
}

}  // namespace
}  // namespace velmora
