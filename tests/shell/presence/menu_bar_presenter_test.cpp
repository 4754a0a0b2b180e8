// The tray panel's rows and where the panel opens.
#include <gtest/gtest.h>

#include "shell/presence/menu_bar_presenter.hpp"

namespace velmora {
namespace {

// Feeds fixed volumes and screen geometry to the panel's row and placement functions and compares
// the exact results, with no window or tray involved.
VolumeInfo volume(std::int64_t total, std::int64_t available, std::string name = "Data") {
    // The initialisers run from left to right, so the path copies the name before it is moved
    // from.
    return {"/media/ann/" + name, std::move(name), total, available, false};
}

TEST(MenuBarPanel, RowsShowEachVolumeWithItsUsage) {
    const MenuBarVolumeRow row = menuBarVolumeRow(volume(500'000'000'000, 125'000'000'000));
    EXPECT_EQ(row.name, QStringLiteral("Data"));
    EXPECT_EQ(row.detail, QStringLiteral("125 GB free of 500 GB"));
    // (500 - 125) / 500 GB is in use.
    EXPECT_DOUBLE_EQ(row.usedFraction, 0.75);
    // A label is shown as it is written, on one line.
    EXPECT_EQ(menuBarVolumeRow(volume(1, 0, "a\nb")).name, QStringLiteral("a\uFFFDb"));
}

TEST(MenuBarPanel, OpensAtTheIconOrElseAtThePointerAndStaysOnScreen) {
    const QRect screen(0, 0, 1920, 1080);
    const QSize panel(300, 400);
    struct Case {
        const char* name;
        QRect icon;
        QPoint pointer;
        QPoint at;
    };
    // The panel keeps inside the right edge at 1920 - 300 = 1620. Low anchors open it upwards:
    // 1056 - 400 = 656 and 1070 - 400 = 670.
    const Case cases[] = {
        {"topPanel", QRect(1800, 0, 24, 24), QPoint(5, 5), QPoint(1620, 24)},
        {"bottomPanel", QRect(100, 1056, 24, 24), QPoint(5, 5), QPoint(100, 656)},
        {"noGeometryPointerHigh", QRect(), QPoint(500, 30), QPoint(500, 30)},
        {"noGeometryPointerLow", QRect(), QPoint(1900, 1070), QPoint(1620, 670)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(trayPanelPosition(c.icon, c.pointer, panel, screen), c.at) << c.name;
    }
}

}  // namespace
}  // namespace velmora
