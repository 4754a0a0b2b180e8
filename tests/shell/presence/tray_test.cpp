// The tray panel: a row per volume and its actions.
#include <cstdlib>

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QTest>

#include "kit/ring_gauge.hpp"
#include "kit/theme.hpp"
#include "shell/presence/menu_bar_view.hpp"

namespace velmora {
namespace {

// Builds the tray panel from made-up volumes and works it the way a user would, with clicks, focus
// and keys. The tests find rows, gauges and buttons by object name, so those names are part of
// what is checked. PanelRun supplies the callbacks the panel calls, and each test that presses
// something reads its counters afterwards.
VolumeInfo volume(std::int64_t total, std::int64_t available, std::string name = "Data") {
    // Braced initialisers run left to right, so the path reads the name before it is moved from.
    return {"/media/ann/" + name, std::move(name), total, available, false};
}

struct PanelRun {
    int opened = 0;
    int scanned = 0;
    int settings = 0;
    int quit = 0;
    // The callbacks capture this object's address, so it must outlive the view; the tests declare
    // it first, which destroys it last.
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
    // The gauge shows the used share: 50 of 1000 available leaves 950 used, 0.95. The reference
    // cast throws if the widget is no RingGauge.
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

// The panel's rows show where the keyboard is (its grey hover fill alone fell far below 3:1), and
// Return chooses the focused row as Space does.
TEST(MenuBarPanel, TheKeyboardsRowShowsItsRingAndReturnChoosesIt) {
    PanelRun run;
    MenuBarView view({volume(1000, 50, "System")}, true, run.actions(), {});
    // Focus takes effect only in an active window, so the view is shown and activated before any
    // picture is taken.
    view.show();
    view.activateWindow();
    QApplication::processEvents();
    auto* open = view.findChild<QAbstractButton*>("openVelmora");
    auto* scan = view.findChild<QAbstractButton*>("scanStartupDisk");
    ASSERT_NE(open, nullptr);
    ASSERT_NE(scan, nullptr);
    for (auto [button, other] : {std::pair{open, scan}, std::pair{scan, open}}) {
        // Moving focus to the other row first makes this picture truly unfocused, whichever row
        // held it before.
        other->setFocus();
        const QImage without = button->grab().toImage();
        button->setFocus();
        const QImage with = button->grab().toImage();
        EXPECT_NE(with, without) << button->objectName().toStdString();
        // The ring itself, not a faint fill: pixels of the focus ring's colour.
        const QColor ring = Theme::focusRingColor(button->palette());
        int ringPixels = 0;
        for (int y = 0; y < with.height(); ++y) {
            for (int x = 0; x < with.width(); ++x) {
                const QColor c = with.pixelColor(x, y);
                // Adds one when the channel differences sum to under 24: 8 + 8 + 7 counts, 8 + 8 +
                // 8 does not.
                ringPixels += std::abs(c.red() - ring.red()) + std::abs(c.green() - ring.green()) +
                                  std::abs(c.blue() - ring.blue()) <
                              24;
            }
        }
        // A single line one pixel high could never exceed the width.
        EXPECT_GT(ringPixels, with.width()) << button->objectName().toStdString();
    }
    QTest::keyClick(scan, Qt::Key_Return);
    QTest::keyClick(open, Qt::Key_Enter);
    QTest::keyClick(open, Qt::Key_Space);
    EXPECT_EQ(run.scanned, 1);
    EXPECT_EQ(run.opened, 2);
}

}  // namespace
}  // namespace velmora
