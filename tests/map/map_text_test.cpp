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

// A name in a disc too small for its widest word: the word is cut with "…" on its own line, never
// broken over two ("hom" over "e" reads as two words).
TEST(MapText, AWrappedLabelBreaksNoWord) {
    const QFont font = QGuiApplication::font();
    const QFontMetricsF metrics(font);
    const auto width = [&](const char* text) {
        return metrics.horizontalAdvance(QString::fromUtf8(text));
    };
    struct Case {
        const char* text;
        double width;
        int lines;
        QStringList shown;
    };
    const QString ellipsis = QStringLiteral("…");
    const Case cases[] = {
        {"home", width("home") + 1, 2, {"home"}},
        {"home", width("hom"), 2, {metrics.elidedText("home", Qt::ElideRight, width("hom"))}},
        {"old photos", width("photos") + 1, 2, {"old", "photos"}},
        {"Téléchargements anciens",
         width("anciens") + 1,
         2,
         {metrics.elidedText(QString::fromUtf8("Téléchargements"), Qt::ElideRight,
                             width("anciens") + 1),
          "anciens"}},
        {"one two three",
         width("three") + 1,
         2,
         {"one", metrics.elidedText("two three", Qt::ElideRight, width("three") + 1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.text << " in " << c.width);
        const QStringList shown = wrappedLines(QString::fromUtf8(c.text), font, c.width, c.lines);
        EXPECT_EQ(shown, c.shown);
        for (const QString& line : shown) {
            EXPECT_LE(metrics.horizontalAdvance(line), c.width);
            // Each line is a whole word or ends in "…": no word's head without its tail.
            const bool whole = (' ' + QString::fromUtf8(c.text) + ' ').contains(' ' + line + ' ');
            EXPECT_TRUE(whole || line.endsWith(ellipsis)) << line.toStdString();
        }
    }
}

// At a larger desktop font a map's label may shrink to what its least is at the design's font;
// at the design's font or a smaller one its least stays.
TEST(MapText, ALabelsLeastFollowsTheDesktopsFont) {
    QFont body = QGuiApplication::font();
    body.setPixelSize(13);
    EXPECT_DOUBLE_EQ(leastLabelScale(0.6, body), 0.6);
    body.setPixelSize(12);
    EXPECT_DOUBLE_EQ(leastLabelScale(0.6, body), 0.6);
    body.setPixelSize(26);
    EXPECT_DOUBLE_EQ(leastLabelScale(0.6, body), 0.3);
}

}  // namespace
}  // namespace velmora
