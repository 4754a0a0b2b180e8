// The tray icon's colour and pie, the panel's rows and actions, and where the panel opens.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <cmath>

#include "kit/ring_gauge.hpp"
#include "shell/presence/menu_bar_view.hpp"
#include "shell/presence/status_tray.hpp"
#include "shell/presence/tray_icon.hpp"

namespace velmora {
namespace {

VolumeInfo volume(std::int64_t total, std::int64_t available, std::string name = "Data") {
    return {"/media/ann/" + name, std::move(name), total, available, false};
}

TEST(TrayIcon, TintChangesAtTenAndTwentyPercentFree) {
    struct Case {
        std::optional<VolumeInfo> startup;
        TrayIconTint tint;
    };
    const Case cases[] = {
        {std::nullopt, TrayIconTint::neutral},
        {volume(1000, 50), TrayIconTint::red},       // 5 % free
        {volume(1000, 101), TrayIconTint::amber},    // 10.1 %
        {volume(1000, 150), TrayIconTint::amber},    // 15 %
        {volume(1000, 201), TrayIconTint::neutral},  // 20.1 %
        {volume(1000, 250), TrayIconTint::neutral},  // 25 %
        // The free share is 1 − used: 1 − 0.9 and 1 − 0.8 fall a hair below 0.1 and 0.2, so
        // exactly 10 % and 20 % free count as below.
        {volume(1000, 100), TrayIconTint::red},
        {volume(1000, 200), TrayIconTint::amber},
        {volume(4, 1), TrayIconTint::neutral},        // 1 − 0.75 is exact
        {volume(0, 0), TrayIconTint::neutral},        // no capacity: all free
        {volume(1000, 2000), TrayIconTint::neutral},  // more available than total
    };
    for (const Case& c : cases) {
        EXPECT_EQ(trayIconTint(c.startup), c.tint) << (c.startup ? c.startup->available : -1) << "/"
                                                   << (c.startup ? c.startup->total : -1);
    }
}

TEST(TrayIcon, PaintsTheUsedShareAsAWedgeInTheTintsColor) {
    const QPalette palette = QApplication::palette();
    const QImage red = trayIconImage(volume(1000, 50), 64, palette);
    const QColor wedge = red.pixelColor(40, 20);  // right of 12 o'clock: inside the used share
    EXPECT_GT(wedge.red(), 200);
    EXPECT_LT(wedge.green(), 100);
    EXPECT_EQ(wedge.alpha(), 255);
    EXPECT_EQ(red.pixelColor(0, 0).alpha(), 0);  // the corner stays clear

    // A quarter used: the lower left is the faint disc, the upper right the solid wedge.
    const QImage amber = trayIconImage(volume(1000, 150), 64, palette);
    EXPECT_EQ(amber.pixelColor(44, 20).alpha(), 255);
    const QImage quarter = trayIconImage(volume(1000, 750), 64, palette);
    EXPECT_EQ(quarter.pixelColor(44, 20).alpha(), 255);
    EXPECT_LT(quarter.pixelColor(20, 44).alpha(), 255);
    EXPECT_GT(quarter.pixelColor(20, 44).alpha(), 0);
}

// The neutral pie over a light and a dark panel, each under a light and a dark palette: some of
// it stands out from the panel.
TEST(TrayIcon, TheNeutralPieReadsOnLightAndDarkPanels) {
    for (const QColor text : {QColor(Qt::black), QColor(230, 230, 230)}) {
        QPalette palette;
        palette.setColor(QPalette::WindowText, text);
        const QImage icon = trayIconImage(volume(1000, 500), 22, palette);
        for (const QColor panel : {QColor(Qt::white), QColor(40, 40, 40)}) {
            QImage onPanel(icon.size(), QImage::Format_ARGB32_Premultiplied);
            onPanel.fill(panel);
            QPainter(&onPanel).drawImage(0, 0, icon);
            double contrast = 0;
            for (int y = 0; y < onPanel.height(); ++y) {
                for (int x = 0; x < onPanel.width(); ++x) {
                    contrast = std::max(
                        contrast,
                        std::abs(static_cast<double>(onPanel.pixelColor(x, y).lightnessF()) -
                                 panel.lightnessF()));
                }
            }
            EXPECT_GT(contrast, 0.6)
                << text.name().toStdString() << " on " << panel.name().toStdString();
        }
    }
}

TEST(MenuBarPanel, RowsShowEachVolumeWithItsUsage) {
    const MenuBarVolumeRow row = menuBarVolumeRow(volume(500'000'000'000, 125'000'000'000));
    EXPECT_EQ(row.name, QStringLiteral("Data"));
    EXPECT_EQ(row.detail, QStringLiteral("125 GB free of 500 GB"));
    EXPECT_DOUBLE_EQ(row.usedFraction, 0.75);
    // A label is shown as it is written, on one line.
    EXPECT_EQ(menuBarVolumeRow(volume(1, 0, "a\nb")).name, QStringLiteral("a\uFFFDb"));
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
                     true, run.actions(), QIcon());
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
    MenuBarView view({}, false, run.actions(), QIcon());
    EXPECT_TRUE(view.findChildren<QWidget*>("volumeRow").isEmpty());
    EXPECT_EQ(view.findChild<QAbstractButton*>("scanStartupDisk"), nullptr);
    EXPECT_NE(view.findChild<QAbstractButton*>("openVelmora"), nullptr);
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
