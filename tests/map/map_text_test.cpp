#include "map/map_text.hpp"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QGuiApplication>

namespace velmora {
namespace {

TEST(MapText, TheWidestWordIsTheLeastWidthThatBreaksNoWord) {
    const QFont font = QGuiApplication::font();
    const QFontMetricsF metrics(font);
    EXPECT_DOUBLE_EQ(widestWordWidth(QStringLiteral("home"), font),
                     metrics.horizontalAdvance(QStringLiteral("home")));
    EXPECT_DOUBLE_EQ(widestWordWidth(QStringLiteral("a Téléchargements b"), font),
                     metrics.horizontalAdvance(QStringLiteral("Téléchargements")));
    EXPECT_DOUBLE_EQ(widestWordWidth({}, font), 0);
}

TEST(MapText, ALabelShrinksToFitButNoFurtherThanItsLeast) {
    struct Case {
        double first;
        double second;
        double width;
        double least;
        double scale;
    };
    const Case cases[] = {
        {80, 60, 100, 0.7, 1},  // both fit: full size
        {120, 60, 100, 0.7, 100.0 / 120},
        {60, 125, 100, 0.7, 0.8},  // the wider one decides
        {200, 60, 100, 0.7, 0.7},  // no further than its least
        {200, 60, 100, 1, 1},      // a least of 1: nothing shrinks
        {200, 60, 100, 1.2, 1},    // and nothing grows
        {0, 0, 0, 0.5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.first << ", " << c.second << " in " << c.width);
        EXPECT_DOUBLE_EQ(shrinkToFit({c.first, c.second}, c.width, c.least), c.scale);
    }
}

}  // namespace
}  // namespace velmora
