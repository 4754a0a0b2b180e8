#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QPushButton>

#include <algorithm>
#include <cstdlib>

#include "kit/filled_button.hpp"
#include "kit/fixed_appearance.hpp"
#include "kit/surface_style.hpp"
#include "kit/theme.hpp"

namespace velmora {
namespace {

TEST(FilledButton, ContrastRatiosFollowTheWcagFormula) {
    EXPECT_NEAR(contrastRatio(Qt::white, Qt::black), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio(QColor(0x77, 0x77, 0x77), QColor(0x77, 0x77, 0x77)), 1.0, 1e-9);
    // #767676 on white is the lightest grey that passes AA: 4.54:1.
    EXPECT_NEAR(contrastRatio(QColor(0x76, 0x76, 0x76), Qt::white), 4.54, 0.01);
}

TEST(FilledButton, TextReachesAaContrastOnEveryFill) {
    const QColor fills[] = {
        fixedPalette(Appearance::light).color(QPalette::Highlight),
        fixedPalette(Appearance::dark).color(QPalette::Highlight),
        Theme::hsb(0.99, 0.7, 0.88),   // the destructive red
        Theme::hsb(0.38, 0.65, 0.75),  // green
        Theme::hsb(0.11, 0.8, 0.92),   // amber
        QColor(Qt::yellow),
        QColor(0x1f, 0x1f, 0x1f),
    };
    for (const QColor& fill : fills) {
        EXPECT_GE(contrastRatio(textColorOn(fill), fill), 4.5) << fill.name().toStdString();
    }
    // White wherever it is enough.
    EXPECT_EQ(textColorOn(QColor(0x1f, 0x6f, 0xeb)), QColor(Qt::white));
}

// The button as shown: its fill at a point left of the title is the tint itself (not a colour
// the style lightened), and the title's inkiest pixel stands out from it by at least 4.5:1.
TEST(FilledButton, PaintsTheTintAtFullStrengthWithReadableText) {
    const QColor red = Theme::hsb(0.99, 0.7, 0.88);
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        const QPalette palette = fixedPalette(appearance);
        for (const QColor& tint : {palette.color(QPalette::Highlight), red}) {
            QPushButton button(QStringLiteral("Move to Trash"));
            QPalette tinted = palette;
            tinted.setColor(QPalette::Highlight, tint);
            button.setPalette(tinted);
            applyGlassProminentButtonStyle(&button);
            button.resize(160, 32);
            const QImage image = button.grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QPoint inside(8, image.height() / 2);
            const QColor fill = image.pixelColor(inside);
            EXPECT_LE(std::abs(fill.red() - tint.red()), 1) << tint.name().toStdString();
            EXPECT_LE(std::abs(fill.green() - tint.green()), 1) << tint.name().toStdString();
            EXPECT_LE(std::abs(fill.blue() - tint.blue()), 1) << tint.name().toStdString();
            double best = 1;
            for (int y = 8; y < image.height() - 8; ++y) {
                for (int x = 30; x < image.width() - 30; ++x) {
                    best = std::max(best, contrastRatio(image.pixelColor(x, y), fill));
                }
            }
            EXPECT_GE(best, 4.5) << tint.name().toStdString();
        }
    }
}

}  // namespace
}  // namespace velmora
