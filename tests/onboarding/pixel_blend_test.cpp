/*
 * Holds the hand-written pixel routines to what QPainter draws for the same input. Each comparison
 * starts from two equal pictures, lets the painter change one and the routine under test the
 * other, and then measures the largest channel difference. The plain blends may be one level off,
 * while lit bodies get a looser limit along their edge. The last test compares the pixel code with
 * itself instead, so there the pictures must be identical.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "onboarding/mark_painters.hpp"
#include "onboarding/pixel_blend.hpp"
#include "onboarding/solar_system_scene.hpp"

namespace velmora {
namespace {

// A picture with every kind of pixel: opaque, translucent and clear, in changing colours.
QImage pattern(QSize size, int seed) {
    // setPixel stores the value as given in this format, so the colour has to be premultiplied by
    // hand before it is written.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // The first term runs through all remainders of 4 along a row, so one pixel in four is
            // clear whatever the seed; the seed only shifts which ones.
            const int alpha =
                (x * 37 + y * 11 + seed * 53) % 4 == 0 ? 0 : (x * 7 + y * 13 + seed) % 256;
            image.setPixel(x, y,
                           qPremultiply(qRgba((x * 5 + seed) % 256, (y * 9) % 256,
                                              (x + y + seed * 3) % 256, alpha)));
        }
    }
    return image;
}

// The largest difference of any channel of any pixel.
int largestDifference(const QImage& a, const QImage& b) {
    // Loops over the size of a, so b must be at least as large. Both pictures are premultiplied
    // and pixel() returns the stored values, so two clear pixels count as equal.
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest =
                std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return largest;
}

TEST(PixelBlend, LaysASpriteOverAsThePainterDoesOnlyInsideTheGivenRect) {
    const struct {
        QPoint at;
        QRect within;
    } cases[] = {
        {{10, 12}, {0, 0, 80, 60}},    // wholly inside
        {{-15, 40}, {0, 0, 80, 60}},   // hanging over the left and bottom edges
        {{20, 5}, {30, 10, 12, 40}},   // cut to a narrow strip
        {{100, 100}, {0, 0, 80, 60}},  // outside altogether
    };
    const QImage sprite = pattern(QSize(40, 30), 2);
    for (const auto& c : cases) {
        QImage expected = pattern(QSize(80, 60), 1);
        // The copy shares its pixels with expected until the painter writes, which detaches
        // expected and leaves found with the untouched background.
        QImage found = expected;
        {
            // The painter lives in its own block because it has to end before the picture is read.
            QPainter painter(&expected);
            painter.setClipRect(c.within);
            painter.drawImage(c.at, sprite);
        }
        blendOver(found, sprite, c.at, c.within);
        // One level is left for the rounding when colours are multiplied by alpha. For the sprite
        // at (-15, 40), only its last 25 columns and first 20 rows land in the picture.
        EXPECT_LE(largestDifference(found, expected), 1) << c.at.x() << "," << c.at.y();
    }
}

TEST(PixelBlend, MasksAndCopiesOnlyInsideTheRect) {
    const QRect rect(5, 7, 50, 30);
    const QImage source = pattern(QSize(80, 60), 4);
    QImage mask(80, 60, QImage::Format_Alpha8);
    QImage maskColors(80, 60, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 80; ++x) {
            const int alpha = (x * 3 + y * 5) % 256;
            // The same alpha goes into both masks: as a bare byte for applyMask, and as black with
            // that alpha for the painter, which has no use for the colour.
            mask.scanLine(y)[x] = static_cast<uchar>(alpha);
            maskColors.setPixel(x, y, qRgba(0, 0, 0, alpha));
        }
    }
    QImage expected = pattern(QSize(80, 60), 3);
    QImage found = expected;
    {
        QPainter painter(&expected);
        painter.setClipRect(rect);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, source);
        // DestinationIn multiplies what is already there by the source's alpha, so it must follow
        // the copy. The clip confines both steps, and pixels outside the rect keep pattern 3.
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.drawImage(0, 0, maskColors);
    }
    copyPixels(found, source, rect);
    applyMask(found, mask, rect);
    EXPECT_LE(largestDifference(found, expected), 1);
}

// A lit body drawn pixel by pixel looks like the painter's gradients: the same colours inside,
// the edge smoothed the same way up to rounding.
TEST(HeroBodyPixels, MatchThePaintersGradientsAtEveryPixelRatio) {
    const HeroScene scene = heroScene(980, 300, 1234.5);
    for (const qreal ratio : {1.0, 2.0}) {
        for (const auto* group : {&scene.behind, &scene.front}) {
            for (const HeroPlacedPlanet& planet : *group) {
                // A planet with moons is represented by its first moon, so that small bodies are
                // compared as well as large ones.
                const HeroBody& body = planet.moons.empty() ? planet.body : planet.moons.front();
                QImage expected(QSize(980, 300) * ratio, QImage::Format_ARGB32_Premultiplied);
                // With the ratio set, the painter takes coordinates in points and scales them
                // itself. blendHeroBody gets no ratio of its own and has to read it from the
                // picture, which found inherits by being copied afterwards.
                expected.setDevicePixelRatio(ratio);
                expected.fill(Qt::transparent);
                QImage found = expected;
                {
                    QPainter painter(&expected);
                    paintHeroBody(painter, body);
                }
                blendHeroBody(found, body);
                int far = 0;  // pixels more than 3 levels off
                // The box is in device pixels, hence the factor ratio. It reaches 1.4 radii from
                // the centre, is rounded outwards to whole pixels and is cut to the picture so
                // that pixel() stays in range.
                const QRect box = QRectF((body.centre.x - 1.4 * body.radius) * ratio,
                                         (body.centre.y - 1.4 * body.radius) * ratio,
                                         2.8 * body.radius * ratio, 2.8 * body.radius * ratio)
                                      .toAlignedRect()
                                      .intersected(found.rect());
                // QRect's bottom and right are the last row and column inside it, so the loops
                // include them.
                for (int y = box.top(); y <= box.bottom(); ++y) {
                    for (int x = box.left(); x <= box.right(); ++x) {
                        const QRgb p = found.pixel(x, y);
                        const QRgb q = expected.pixel(x, y);
                        const int d = std::max(
                            {std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
                        // The limit on this count is one and a half times the circumference in
                        // device pixels: a radius of 10 at ratio 2 allows 188.
                        far += d > 3 ? 1 : 0;
                        EXPECT_LE(d, 40) << planet.index << " at " << x << "," << y;
                    }
                }
                // Only along the body's edge may the smoothing differ by more.
                EXPECT_LE(far, static_cast<int>(2 * 3.1416 * body.radius * ratio * 1.5))
                    << planet.index << " ratio " << ratio;
            }
        }
    }
}

// A frame lays a body over each repainted rectangle on its own: the pieces add up to the body
// laid over the whole picture, wherever the rectangles cut it, over any pixels beneath.
TEST(HeroBodyPixels, LaidOverPiecesMatchesLaidOverTheWhole) {
    const HeroScene scene = heroScene(980, 300, 1234.5);
    const HeroPlacedPlanet& planet = scene.front.front();
    for (const qreal ratio : {1.0, 2.0}) {
        for (const HeroBody& body :
             {planet.body, planet.moons.empty() ? planet.body : planet.moons.front()}) {
            // One prepared body serves both pictures; only the rectangle passed to blend differs.
            const HeroBodyPixels pixels(body, ratio);
            const QRect reach = pixels.reach();
            QImage whole = pattern(QSize(980, 300) * ratio, 5);
            whole.setDevicePixelRatio(ratio);
            QImage pieces = whole;
            pixels.blend(whole, whole.rect());
            // Cuts through the middle, along the edges and a single pixel, in every quarter.
            const QPoint c = reach.center();
            // Inside the reach the cuts must not overlap, because a translucent pixel blended
            // twice would come out denser. With a reach from 100 to 140 the centre is 120: the
            // first cut covers columns 97 to 119 and the third 120 to 143. The single pixel lies
            // three columns left of the reach.
            const QRect cuts[] = {
                {reach.left() - 3, reach.top() - 3, c.x() - reach.left() + 3, 5},
                {reach.left() - 3, reach.top() + 2, c.x() - reach.left() + 3,
                 c.y() - reach.top() - 2},
                {c.x(), reach.top() - 3, reach.right() - c.x() + 4, c.y() - reach.top() + 3},
                {reach.left() - 3, c.y(), 1, 1},
                {reach.left() - 2, c.y(), c.x() - reach.left() + 2, reach.bottom() - c.y() + 4},
                {c.x(), c.y(), reach.right() - c.x() + 4, reach.bottom() - c.y() + 4},
            };
            QRegion covered;
            for (const QRect& cut : cuts) {
                pixels.blend(pieces, cut);
                covered += cut;
            }
            // Without full cover the comparison below could fail because of a gap in the cuts and
            // not because of the blending.
            ASSERT_TRUE((QRegion(reach) - covered).isEmpty()) << "ratio " << ratio;
            // No tolerance here: a pixel's result may not depend on which rectangle it was drawn
            // through.
            EXPECT_EQ(pieces, whole) << "ratio " << ratio;
        }
    }
}

}  // namespace
}  // namespace velmora
