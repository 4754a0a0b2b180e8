/*
 * Pins down the numbers and rules behind the shared components: colours, lengths, angles, texts,
 * symbols and focus. Many tests run a table of inputs through a static function that needs no
 * window, with values below, at and beyond the limits. The picture tests paint into a QImage and
 * compare its pixels with a computed colour or a freshly made picture. The tests of live widgets
 * show them, drive them with keys, clicks or sent events, and process the event queue before
 * reading a result that depends on layout or focus.
 */
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>

#include <gtest/gtest.h>
#include <QApplication>
#include <QExposeEvent>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include "engine/system/byte_formatter.hpp"
#include "kit/backdrop_image.hpp"
#include "kit/backdrop_picture.hpp"
#include "kit/badge.hpp"
#include "kit/focus_outline.hpp"
#include "kit/frame_ticker.hpp"
#include "kit/item_symbol.hpp"
#include "kit/kept_focus.hpp"
#include "kit/ring_gauge.hpp"
#include "kit/screen_header.hpp"
#include "kit/screen_widgets.hpp"
#include "kit/spinner.hpp"
#include "kit/text_style.hpp"
#include "kit/theme.hpp"
#include "kit/usage_bar.hpp"
#include "kit/verdict_bar.hpp"
#include "kit/verdict_style.hpp"

namespace velmora {
namespace {

// NaN compares false with every number, so a clamp or threshold written without care lets it
// through. The tables below expect it to count as the lowest value.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

enum class Band { blue, orange, red };

// Tells the band by the first of the two colours. Blue is checked and not assumed, so a colour of
// no known band fails the test even though blue is returned.
Band bandOf(double fraction) {
    const auto colors = Theme::usageColors(fraction);
    if (colors[0] == Theme::hsb(0.04, 0.75, 0.98)) {
        return Band::red;
    }
    if (colors[0] == Theme::hsb(0.12, 0.75, 0.99)) {
        return Band::orange;
    }
    EXPECT_EQ(colors[0], Theme::hsb(0.56, 0.65, 0.97));
    return Band::blue;
}

// A fraction exactly on a threshold stays in the lower band: 0.75 is still blue and 0.9 still
// orange, while 0.7500001 and 0.9000001 are one band up.
TEST(Theme, UsageColorsSwitchStrictlyAboveTheirThresholds) {
    const struct {
        double fraction;
        Band band;
    } cases[] = {
        {-0.5, Band::blue},  {0, Band::blue},        {0.75, Band::blue}, {0.7500001, Band::orange},
        {0.9, Band::orange}, {0.9000001, Band::red}, {1.3, Band::red},   {nan, Band::blue},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bandOf(c.fraction), c.band) << c.fraction;
    }
    // bandOf looks only at the first colour, so the second is checked here with one fraction from
    // each band.
    EXPECT_EQ(Theme::usageColors(0.95)[1], Theme::hsb(0.98, 0.75, 0.92));
    EXPECT_EQ(Theme::usageColors(0.8)[1], Theme::hsb(0.07, 0.75, 0.97));
    EXPECT_EQ(Theme::usageColors(0.1)[1], Theme::hsb(0.68, 0.60, 0.98));
}

TEST(Theme, DarkAppearanceIsAWindowDarkerThanHalf) {
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x1e, 0x1f, 0x22));
    EXPECT_TRUE(Theme::isDarkAppearance(palette));
    palette.setColor(QPalette::Window, QColor(0xf4, 0xf4, 0xf6));
    EXPECT_FALSE(Theme::isDarkAppearance(palette));
}

// The backdrop of a 1600 × 1000 area: the glow around (608, 450), flat out to 20 points and gone
// at 620; the blue light from the top-right corner, flat out to 10 and gone at 520.
TEST(Theme, BackdropLaysItsTwoLightsOverTheWindowColorAtEveryPixelRatio) {
    QPalette palette;
    const QColor window(0xf4, 0xf4, 0xf6);
    palette.setColor(QPalette::Window, window);
    const QColor glow(255, 0, 0);
    const QColor corner = Theme::hsb(0.62, 0.50, 1.0);
    // The colour expected where a light of the given strength lies on the window colour, mixed per
    // channel. For the red glow at 0.16, red goes from 244 to 246 (245.76 rounded), green from 244
    // to 205 and blue from 246 to 207.
    const auto over = [&](const QColor& light, double strength) {
        const auto mix = [&](int from, int to) {
            return static_cast<int>(std::lround(from + (to - from) * strength));
        };
        return QColor(mix(window.red(), light.red()), mix(window.green(), light.green()),
                      mix(window.blue(), light.blue()));
    };
    // The glow fades from 20 to 620 points, so 320 is the middle of the fade and leaves half of
    // 0.16. Each point is within reach of one light at most, so the expected colour never has to
    // mix both.
    const struct {
        QPointF point;
        QColor color;
    } cases[] = {
        {{608, 450}, over(glow, 0.16)},        // inside the glow's flat middle
        {{608 + 320, 450}, over(glow, 0.08)},  // halfway out
        {{0, 999}, window},                    // out of both lights' reach
        {{1599, 0}, over(corner, 0.07)},       // the corner
    };
    for (const qreal ratio : {1.0, 2.0}) {
        const QImage image = Theme::backdropImage(QSize(1600, 1000), ratio, glow, palette);
        ASSERT_EQ(image.size(), QSize(1600, 1000) * ratio);
        EXPECT_EQ(image.devicePixelRatio(), ratio);
        for (const auto& c : cases) {
            // The points are in logical units and the image is read in device pixels: at ratio 2
            // the point 928 across is pixel 1856.
            const QPoint pixel = (c.point * ratio).toPoint();
            const QColor found = image.pixelColor(std::min(pixel.x(), image.width() - 1),
                                                  std::min(pixel.y(), image.height() - 1));
            // One step of slack for each channel, since the painted gradient may round differently
            // from the formula above.
            EXPECT_NEAR(found.red(), c.color.red(), 1) << c.point.x() << " " << ratio;
            EXPECT_NEAR(found.green(), c.color.green(), 1) << c.point.x() << " " << ratio;
            EXPECT_NEAR(found.blue(), c.color.blue(), 1) << c.point.x() << " " << ratio;
            EXPECT_EQ(found.alpha(), 255);
        }
    }
}

// A window dragged through sizes, a glow that changes, and a pixel ratio that changes: each
// picture equals the backdrop made afresh at that size, though the memory is kept while it fits.
TEST(BackdropPicture, KeptMemoryShowsTheSamePictureAsAFreshBackdrop) {
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x1e, 0x1f, 0x22));
    const QColor red(255, 0, 0);
    const QColor green(0, 200, 0);
    // Each step runs on the memory the step before left behind. What was made for 800 × 600 must
    // still hold 990 × 740, so it has room to spare, but not a width of 1010. Going smaller or
    // changing the glow keeps it; ratio 2 turns 700 × 500 into 1400 × 1000 pixels and needs a new
    // one.
    const struct {
        QSize size;
        qreal ratio;
        QColor glow;
        bool sameMemory;  // as the step before
    } steps[] = {
        {{800, 600}, 1, red, false},   {{860, 630}, 1, red, true},   {{990, 740}, 1, red, true},
        {{1010, 700}, 1, red, false},  {{700, 500}, 1, red, true},   {{700, 500}, 1, green, true},
        {{700, 500}, 2, green, false}, {{703, 499}, 2, green, true},
    };
    // One picture serves all the steps; a fresh one for each step could not show stale pixels from
    // an earlier size or glow.
    BackdropPicture picture;
    // A default QSize is invalid, so the first step counts as new memory.
    QSize capacity;
    for (const auto& step : steps) {
        QImage shown(step.size * step.ratio, QImage::Format_RGB32);
        shown.setDevicePixelRatio(step.ratio);
        // White is far from the dark window colour, so a pixel that draw leaves out shows up in
        // the comparison.
        shown.fill(Qt::white);
        {
            QPainter painter(&shown);
            picture.draw(painter, QRect(QPoint(0, 0), step.size), step.size, step.ratio, step.glow,
                         palette);
        }
        const QImage fresh = Theme::backdropImage(step.size, step.ratio, step.glow, palette);
        EXPECT_EQ(shown, fresh) << step.size.width() << " at " << step.ratio;
        // The reported capacity stands for the memory: unchanged means that it was kept.
        EXPECT_EQ(picture.capacity() == capacity, step.sameMemory) << step.size.width();
        capacity = picture.capacity();
    }
    // A part of the area, as a repaint of a small region asks for it.
    QImage part(QSize(100, 50), QImage::Format_RGB32);
    {
        QPainter painter(&part);
        // Moves the point (200, 300) of the area to the corner of the small image. The picture
        // still holds the green backdrop of 703 × 499 at ratio 2, so this draw also has to notice
        // a new size, ratio and glow.
        painter.translate(-200, -300);
        picture.draw(painter, QRect(200, 300, 100, 50), QSize(800, 600), 1, red, palette);
    }
    EXPECT_EQ(part, Theme::backdropImage(QSize(800, 600), 1, red, palette).copy(200, 300, 100, 50));
}

// A screen that scrolls by keyboard shows its ring when Tab brings the focus, over everything
// it shows, and none when a click gives it the focus or the focus has gone on.
TEST(FocusOutline, RingsTheAreaTheKeyboardReached) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* before = new QPushButton(QStringLiteral("Before"));
    auto* area = new QScrollArea;
    // The content is a bare widget without controls, and at 900 points it is far taller than the
    // window, so the area has something to scroll and is itself the place where Tab stops.
    area->setWidget(new QWidget);
    area->widget()->resize(300, 900);
    column->addWidget(before);
    column->addWidget(area);
    auto* outline = new FocusOutline(*area);
    window.resize(320, 240);
    window.show();
    // hasFocus() is true only in the active window, so the checks below need this window to be
    // active.
    QApplication::setActiveWindow(&window);
    before->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(outline->isVisible());

    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(area->hasFocus());
    EXPECT_TRUE(outline->isVisible());
    // The outline covers the whole area, not just its viewport or content.
    EXPECT_EQ(outline->geometry(), area->rect());

    QTest::keyClick(area, Qt::Key_Backtab);
    ASSERT_TRUE(before->hasFocus());
    EXPECT_FALSE(outline->isVisible());

    // The click goes to the viewport, the widget that really lies under the mouse, and the area is
    // what gets the focus.
    QTest::mouseClick(area->viewport(), Qt::LeftButton);
    ASSERT_TRUE(area->hasFocus());
    EXPECT_FALSE(outline->isVisible()) << "the focus came from a click";
}

// A screen that scrolls and holds controls is no stop of its own: Tab goes on into its first
// control, Shift+Tab from there to the control before it, and a change that hands the focus to
// the screen hands it to that first control.
TEST(FocusOutline, AnAreaThatHoldsControlsIsNoStop) {
    // Two controls are placed in the area so that the test can tell the first from just any
    // control inside it.
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* before = new QPushButton(QStringLiteral("Before"));
    auto* area = new QScrollArea;
    auto* content = new QWidget;
    auto* rows = new QVBoxLayout(content);
    auto* first = new QPushButton(QStringLiteral("First"));
    auto* second = new QPushButton(QStringLiteral("Second"));
    rows->addWidget(first);
    rows->addWidget(second);
    area->setWidget(content);
    column->addWidget(before);
    column->addWidget(area);
    auto* outline = new FocusOutline(*area);
    window.resize(320, 240);
    window.show();
    QApplication::setActiveWindow(&window);
    before->setFocus();
    QCoreApplication::processEvents();

    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_TRUE(first->hasFocus());
    EXPECT_FALSE(outline->isVisible());
    QTest::keyClick(first, Qt::Key_Backtab);
    EXPECT_TRUE(before->hasFocus());

    // Shift+Tab has left the focus on the button before the area, so this call really has to move
    // it.
    focusFirstStop(*area);
    EXPECT_TRUE(first->hasFocus());
    // Asks for the area itself, by a reason that is neither Tab nor a click; the focus must still
    // end on its first control.
    area->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(first->hasFocus()) << "a kept place on the area itself";
}

// The length is the fraction of the width, held between the thickness and the full width. On 200
// points 0.01 would give 2 and is raised to 6, while 0.02 of 400 gives 8 and stays; 1.5 stops at
// 200.
TEST(UsageBar, FillNeverShrinksBelowTheBarsThickness) {
    const struct {
        double fraction, width, height, length;
    } cases[] = {
        {0, 200, 6, 6},   {-1, 200, 6, 6},    {nan, 200, 6, 6},  {0.5, 200, 6, 100},
        {1, 200, 6, 200}, {1.5, 200, 6, 200}, {0.01, 200, 6, 6}, {0.02, 400, 6, 8},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(UsageBar::fillLength(c.fraction, c.width, c.height), c.length)
            << c.fraction << " on " << c.width;
    }
}

// The drawn part of the circle is held between 0.001 and 1, so 0.0005 is raised to 0.001 and an
// empty gauge still has an arc to draw.
TEST(RingGauge, ArcIsClampedToADotAndAFullCircle) {
    const struct {
        double fraction, trim;
    } cases[] = {{0, 0.001}, {-2, 0.001}, {nan, 0.001}, {0.0005, 0.001},
                 {0.5, 0.5}, {1, 1},      {1.3, 1}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(RingGauge::trim(c.fraction), c.trim) << c.fraction;
    }
}

// Only the arc is clamped: at 1.3 the ring is a full circle while the label reads 130%.
TEST(RingGauge, LabelShowsTheUnclampedWholePercentage) {
    EXPECT_EQ(RingGauge::labelText(0.734), QStringLiteral("73%"));
    EXPECT_EQ(RingGauge::labelText(1.3), QStringLiteral("130%"));
    EXPECT_EQ(RingGauge::labelText(0), QStringLiteral("0%"));
}

TEST(RingGauge, EmptyGaugeStillPaintsADotAtTwelveOClock) {
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    RingGauge::paint(painter, QRectF(0, 0, 100, 100), 0, 10, false, QPalette(), Qt::black);
    painter.end();
    // The round cap of the 0.001 arc sits on the circle at the top centre; the bottom of the
    // ring shows only the faint track.
    const QColor top = image.pixelColor(50, 5);
    const QColor bottom = image.pixelColor(50, 95);
    EXPECT_LT(top.saturationF(), 1.0f);
    EXPECT_GT(top.saturationF(), 0.3f);
    EXPECT_LT(bottom.saturationF(), 0.1f);
}

TEST(VerdictStyle, EveryVerdictAndSafetyHasItsTitleSymbolAndColor) {
    using V = Insight::Verdict;
    EXPECT_EQ(verdictStyle(V::safe).title, QStringLiteral("Safe to delete"));
    EXPECT_STREQ(verdictStyle(V::safe).symbol, "checkmark.shield.fill");
    EXPECT_EQ(verdictStyle(V::review).title, QStringLiteral("Check first"));
    EXPECT_EQ(verdictStyle(V::personal).title, QStringLiteral("Your files"));
    EXPECT_STREQ(verdictStyle(V::personal).symbol, "person.crop.circle.fill");
    EXPECT_EQ(verdictStyle(V::system).title, QStringLiteral("Don't delete"));
    EXPECT_EQ(verdictStyle(V::system).color, Theme::hsb(0.01, 0.70, 0.90));

    using S = Suggestion::Safety;
    EXPECT_EQ(safetyStyle(S::safe).title, QStringLiteral("Safe to remove"));
    EXPECT_STREQ(safetyStyle(S::safe).symbol, "checkmark.seal.fill");
    EXPECT_EQ(safetyStyle(S::review).title, QStringLiteral("Review first"));
    // This style is read through a badge, so the test also covers that the widget takes its style
    // from the safety it was given.
    const SafetyBadge caution(S::caution);
    EXPECT_EQ(caution.style().title, QStringLiteral("Use the app"));
    EXPECT_STREQ(caution.style().symbol, "exclamationmark.triangle.fill");
    EXPECT_EQ(caution.style().color, Theme::hsb(0.02, 0.70, 0.90));
}

TEST(CapsuleBadge, KeepsItsIdealSize) {
    VerdictBadge badge(Insight::Verdict::review);
    // With equal hints and a fixed horizontal policy, a layout can neither squeeze the badge's
    // text nor stretch its capsule.
    EXPECT_EQ(badge.minimumSizeHint(), badge.sizeHint());
    EXPECT_EQ(badge.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    EXPECT_GT(badge.sizeHint().width(), 16 + 20);
}

// The first row gives a plain folder the kind video, which must be ignored. A package is a
// directory too, but it is shown by its kind, as a file is.
TEST(ItemSymbol, FoldersThatAreNotPackagesShowAFolder) {
    const struct {
        bool isDirectory, isPackage;
        FileKind kind;
        const char* symbol;
    } cases[] = {
        {true, false, FileKind::video, "folder.fill"},
        {true, true, FileKind::app, "app.dashed"},
        {false, false, FileKind::video, "film.fill"},
        {false, false, FileKind::image, "photo.fill"},
        {false, false, FileKind::audio, "waveform"},
        {false, false, FileKind::archive, "archivebox.fill"},
        {false, false, FileKind::code, "chevron.left.forwardslash.chevron.right"},
        {false, false, FileKind::document, "doc.text.fill"},
        {false, false, FileKind::other, "doc.fill"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(itemSymbol(c.isDirectory, c.isPackage, c.kind), c.symbol);
    }
}

// No entry, zero bytes and negative bytes all give no segment; the minimum width must not bring an
// empty verdict back.
TEST(VerdictBar, EmptyBarHasNoSegments) {
    EXPECT_TRUE(VerdictBar::segments({}, 200).empty());
    EXPECT_TRUE(VerdictBar::segments({{Insight::Verdict::safe, 0}}, 200).empty());
    EXPECT_TRUE(VerdictBar::segments({{Insight::Verdict::safe, -5}}, 200).empty());
}

// Six points come off the width even when a single segment leaves no gaps to fill: 206 gives 200.
TEST(VerdictBar, SingleVerdictTakesTheWidthLessSix) {
    const auto segments = VerdictBar::segments({{Insight::Verdict::review, 1'000}}, 206);
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_DOUBLE_EQ(segments[0].x, 0);
    EXPECT_DOUBLE_EQ(segments[0].width, 200);
}

TEST(VerdictBar, SegmentsFollowVerdictOrderWithGapsAndATwoPointMinimum) {
    using V = Insight::Verdict;
    // Listed out of order on purpose. Of the 406 points 400 are shared out: each trillion gets
    // nearly half, or 200, the single byte gets almost nothing and is raised to 2, and the verdict
    // with zero bytes is dropped without leaving a gap.
    const VerdictBar::Bytes bytes = {{V::system, 1'000'000'000'000},
                                     {V::safe, 1},
                                     {V::personal, 0},
                                     {V::review, 1'000'000'000'000}};
    const auto segments = VerdictBar::segments(bytes, 406);
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(segments[0].verdict, V::safe);
    EXPECT_DOUBLE_EQ(segments[0].width, 2);
    EXPECT_EQ(segments[1].verdict, V::review);
    // Each segment starts 1.5 after the end of the one before: 2 + 1.5 = 3.5, then 3.5 + 200 + 1.5
    // = 205. The whole ends at 405, within the 406.
    EXPECT_DOUBLE_EQ(segments[1].x, 3.5);
    // The single byte takes a tiny share from the other two, so their widths are only very nearly
    // 200.
    EXPECT_NEAR(segments[1].width, 200, 1e-6);
    EXPECT_EQ(segments[2].verdict, V::system);
    EXPECT_NEAR(segments[2].x, 3.5 + 200 + 1.5, 1e-6);
}

TEST(VerdictBar, ToolTipNamesTheVerdictAndItsSize) {
    // The last two values are the segment's place and width, which leave no trace in the text.
    const VerdictBar::Segment segment{Insight::Verdict::safe, 1'500'000, 0, 10};
    EXPECT_EQ(VerdictBar::segmentToolTip(segment),
              QStringLiteral("Safe to delete · ") +
                  QString::fromStdString(byteFormatter().string(1'500'000)));
}

TEST(ScreenHeader, SubtitleStopsAtTheThirdLine) {
    const QString subtitle =
        QString(QStringLiteral("A sentence that goes on and on. ")).repeated(40);
    const QFont font = QApplication::font();
    // Forty sentences need far more than three lines at 300 points, so the third must be cut and
    // end in an ellipsis. The short text below comes back unchanged, as one line without padding.
    const QStringList lines = ClampedText::lines(subtitle, font, 300, 3);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines.last().endsWith(QChar(0x2026)));
    EXPECT_EQ(ClampedText::lines(QStringLiteral("Short."), font, 300, 3),
              QStringList{QStringLiteral("Short.")});

    ScreenHeader header("sparkles", Qt::magenta, QStringLiteral("Title"), subtitle);
    header.resize(1400, 200);
    header.show();
    QApplication::processEvents();
    EXPECT_LE(header.subtitle().width(), ScreenHeader::subtitleWidth);
    // A widget's height is a whole number, so three line spacings are rounded up; rounding down
    // would clip the last line.
    EXPECT_EQ(
        header.subtitle().heightForWidth(header.subtitle().width()),
        static_cast<int>(std::ceil(QFontMetricsF(header.subtitle().font()).lineSpacing() * 3)));
}

// Beside a wide trailing widget the texts may be too narrow for the subtitle's three lines: the
// widget then goes under the texts, where the subtitle shows whole. A subtitle cut either way
// keeps it beside, where the header is lower; a new subtitle decides again at the same width.
TEST(ScreenHeader, TrailingGoesUnderWhereBesideItTheSubtitleWouldBeCut) {
    const QFont callout = textFont(TextStyle::callout);
    const QString sentence = QStringLiteral("Places that fill up with files. ");
    QString threeLines = sentence;
    // Adds sentences until the text just reaches a third line at the full subtitle width. It then
    // fits whole in three lines there and needs more where the column is clearly narrower. The
    // limit 0 has to mean no limit, as the loop waits for the count to grow.
    while (ClampedText::lines(threeLines, callout, ScreenHeader::subtitleWidth, 0).size() < 3) {
        threeLines += sentence;
    }
    const QString endless = sentence.repeated(40);
    struct Case {
        const char* name;
        QString subtitle;
        int width;
        bool beside;
    };
    // At a width of 800 the trailing widget leaves the texts less than 500 points. That cuts the
    // three-line text, does no harm to the single sentence, and makes no difference to the endless
    // one, which is cut at full width as well.
    const Case cases[] = {
        {"wide: whole beside", threeLines, 1400, true},
        {"narrow: cut beside, whole under", threeLines, 800, false},
        {"narrow: cut either way", endless, 800, true},
        {"narrow: one line", sentence, 800, true},
    };
    // A header `width` wide with a trailing widget 300 wide, shown and laid out.
    const auto shown = [](const QString& subtitle, int width) {
        auto* trailing = new QWidget;
        trailing->setFixedSize(300, 40);
        auto header = std::make_unique<ScreenHeader>("sparkles", Qt::magenta,
                                                     QStringLiteral("Title"), subtitle, trailing);
        header->resize(width, 300);
        header->show();
        // The header decides on its arrangement when it is laid out, so the pending events are
        // processed before anything is read.
        QApplication::processEvents();
        return header;
    };
    for (const Case& c : cases) {
        const auto header = shown(c.subtitle, c.width);
        EXPECT_EQ(header->trailingBeside(), c.beside) << c.name;
        if (!c.beside) {
            // A height of three full lines shows that the subtitle got its space once the trailing
            // widget moved below.
            EXPECT_EQ(header->subtitle().heightForWidth(header->subtitle().width()),
                      static_cast<int>(std::ceil(QFontMetricsF(callout).lineSpacing() * 3)))
                << c.name;
        }
    }

    const auto header = shown(endless, 800);
    ASSERT_TRUE(header->trailingBeside());
    // The width stays at 800, so no resize comes to the rescue: the new text alone must bring
    // about the new decision.
    header->setSubtitle(threeLines);
    QApplication::processEvents();
    EXPECT_FALSE(header->trailingBeside());
}

// A picture moves only while it can be seen: a tick that finds it covered stops the frames, the
// window's expose starts them again, and an owner that stopped it is not overruled.
TEST(FrameTicker, StopsWhileUnseenAndComesBackOnExpose) {
    QWidget widget;
    widget.resize(120, 80);
    bool seen = true;
    int ticks = 0;
    // A zero interval ticks on each turn of the event loop, so the test never waits.
    FrameTicker ticker(
        widget, 0, [&] { ++ticks; }, [&](const QWidget&) { return seen; });
    EXPECT_FALSE(isWidgetSeen(widget));  // never shown
    widget.show();
    ticker.start();
    QCoreApplication::processEvents();
    EXPECT_GE(ticks, 1);

    seen = false;  // covered by another window
    const int before = ticks;
    // The first turn lets the waiting tick find the widget unseen, which stops the timer without
    // calling back; the second shows that no further tick follows.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(ticks, before);
    EXPECT_FALSE(ticker.isActive());
    // Active says that the timer runs, wanted that the owner has started it and not stopped it.
    // The wish outlives the pause, which is how an expose knows that it may start the frames
    // again.
    EXPECT_TRUE(ticker.isWanted());

    seen = true;  // uncovered: the window is exposed again
    QExposeEvent expose{QRegion(0, 0, 120, 80)};
    // Sent straight to the native window, where a real expose arrives. The handle exists only
    // because the widget has been shown.
    QCoreApplication::sendEvent(widget.windowHandle(), &expose);
    EXPECT_TRUE(ticker.isActive());
    QCoreApplication::processEvents();
    EXPECT_GT(ticks, before);

    // Stopping takes back the wish as well, so the same expose that restarted the frames a moment
    // ago now does nothing.
    ticker.stop();
    QCoreApplication::sendEvent(widget.windowHandle(), &expose);
    EXPECT_FALSE(ticker.isActive());
    widget.hide();
    EXPECT_FALSE(isWidgetSeen(widget));
}

// One turn takes 1000 ms, so 250 ms is 90 degrees and the angle starts again from 0 at each full
// second. A negative time wraps into the same range, -250 ms giving 270, and an hour and half a
// second still gives 180.
TEST(Spinner, TurnsOnceASecondFromTheTop) {
    using std::chrono::milliseconds;
    const struct {
        milliseconds elapsed;
        double degrees;
    } cases[] = {
        {milliseconds(0), 0},           {milliseconds(250), 90},   {milliseconds(999), 359.64},
        {milliseconds(1000), 0},        {milliseconds(1750), 270}, {milliseconds(-250), 270},
        {milliseconds(3'600'500), 180},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Spinner::turnDegrees(c.elapsed), c.degrees, 1e-9) << c.elapsed.count();
    }
}

}  // namespace
}  // namespace velmora
