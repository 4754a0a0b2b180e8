// The tray icon's tint and pie.
#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QPainter>
#include <cmath>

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
    const QPalette palette = QGuiApplication::palette();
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

// The used wedge and the free part of the neutral pie, probed on a light and a dark panel under
// a light and a dark palette: they never merge into one colour, and one of them stands out from
// the panel.
TEST(TrayIcon, UsedAndFreeAreToldApartOnLightAndDarkPanels) {
    for (const int pixels : {22, 64}) {
        for (const QColor text : {QColor(Qt::black), QColor(230, 230, 230)}) {
            QPalette palette;
            palette.setColor(QPalette::WindowText, text);
            // Half used: the right half is the wedge, the left half free.
            const QImage icon = trayIconImage(volume(1000, 500), pixels, palette);
            const int middle = pixels / 2;
            const QPoint used(middle + pixels / 5, middle);
            const QPoint free(middle - pixels / 5, middle);
            for (const QColor panel : {QColor(Qt::white), QColor(40, 40, 40)}) {
                QImage onPanel(icon.size(), QImage::Format_ARGB32_Premultiplied);
                onPanel.fill(panel);
                QPainter(&onPanel).drawImage(0, 0, icon);
                const double usedLightness = onPanel.pixelColor(used).lightnessF();
                const double freeLightness = onPanel.pixelColor(free).lightnessF();
                const std::string what = std::to_string(pixels) + " px, " +
                                         text.name().toStdString() + " on " +
                                         panel.name().toStdString();
                EXPECT_GT(std::abs(usedLightness - freeLightness), 0.6) << what;
                EXPECT_GT(std::max(std::abs(usedLightness - panel.lightnessF()),
                                   std::abs(freeLightness - panel.lightnessF())),
                          0.6)
                    << what;
            }
        }
    }
}

}  // namespace
}  // namespace velmora
