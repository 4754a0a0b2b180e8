#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QPushButton>

#include <algorithm>
#include <cstdlib>

#include "kit/filled_button.hpp"
#include "kit/fixed_appearance.hpp"
#include "kit/screen_widgets.hpp"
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

// The accent as text (4.5:1) or as a symbol (3:1) reads on the window and on cards alike, in
// either appearance, whatever accent the desktop chose; one that reads already stays as it is.
TEST(ReadableAccent, ReachesItsRatioOnTheWindowAndOnCards) {
    const QColor accents[] = {
        QColor(0x1f, 0x6f, 0xeb), QColor(0x3d, 0x8b, 0xff), QColor(0x3d, 0xae, 0xe9),
        QColor(0x8a, 0xb4, 0xf8), QColor(0x1a, 0x23, 0x7e), QColor(0xff, 0xd6, 0x00),
    };
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        for (const QColor& accent : accents) {
            QPalette palette = fixedPalette(appearance);
            palette.setColor(QPalette::Highlight, accent);
            for (const double ratio : {4.5, 3.0}) {
                const QColor readable = Theme::readableAccent(palette, ratio);
                for (const QColor& background :
                     {Theme::windowBackground(palette), Theme::controlBackground(palette)}) {
                    EXPECT_GE(contrastRatio(readable, background), ratio)
                        << accent.name().toStdString() << " on " << background.name().toStdString();
                }
            }
        }
    }
    EXPECT_EQ(readableOn(QColor(0x0b, 0x4f, 0xbf), Qt::white, 4.5), QColor(0x0b, 0x4f, 0xbf));
    // Toward black on a light background, toward white on a dark one, keeping the hue.
    const QColor darker = readableOn(QColor(0x3d, 0xae, 0xe9), Qt::white, 4.5);
    EXPECT_LT(darker.valueF(), QColor(0x3d, 0xae, 0xe9).valueF());
    EXPECT_NEAR(darker.hueF(), QColor(0x3d, 0xae, 0xe9).hueF(), 0.01);
    const QColor lighter = readableOn(QColor(0x1a, 0x23, 0x7e), QColor(0x1e, 0x1f, 0x22), 4.5);
    EXPECT_GT(relativeLuminance(lighter), relativeLuminance(QColor(0x1a, 0x23, 0x7e)));
}

// A link button as painted: its inkiest pixel stands out from the window and from a card by at
// least 4.5:1 in both appearances.
TEST(ReadableAccent, LinkButtonsReadAsText) {
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        const QPalette palette = fixedPalette(appearance);
        for (const QPalette::ColorRole under : {QPalette::Window, QPalette::Base}) {
            QWidget host;
            host.setPalette(palette);
            QPushButton* link =
                linkButton(QStringLiteral("Show More"), QApplication::font(), &host);
            // The button was styled from the window's palette; it sits on `under`.
            QPalette onCard = link->palette();
            onCard.setColor(QPalette::Window, palette.color(under));
            link->setPalette(onCard);
            link->resize(link->sizeHint());
            const QImage image = link->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QColor background = palette.color(under);
            double best = 1;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    best = std::max(best, contrastRatio(image.pixelColor(x, y), background));
                }
            }
            EXPECT_GE(best, 4.5) << static_cast<int>(appearance) << " " << static_cast<int>(under);
        }
    }
}

}  // namespace
}  // namespace velmora
