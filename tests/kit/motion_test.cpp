/*
 * Checks the kit's motion from the spring curve up to the widgets that move with it. Instead of
 * waiting for real time, a test starts an animation, finds it by its owner and key, sets its clock
 * to a chosen millisecond and reads the value or widget at that moment. That works only while the
 * motion switch is on, since with it off a change lands at its end at once and leaves nothing to
 * find. The switch outlives a single test, so each test that sets it puts it back.
 */
#include <gtest/gtest.h>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QObject>
#include <QVBoxLayout>

#include <cstdint>

#include "kit/byte_counter.hpp"
#include "kit/fade_in.hpp"
#include "kit/motion.hpp"
#include "kit/slide_in_box.hpp"
#include "tests/kit/motion_on.hpp"

namespace velmora {
namespace {

TEST(Spring, StartsAtZeroAndSettlesAtOne) {
    for (const Spring spring : {Spring{0.35, 1.0}, Spring{0.5, 0.85}, Spring{0.6, 1.0}}) {
        EXPECT_DOUBLE_EQ(springProgress(spring, 0), 0);
        const double settle = springSettleSeconds(spring);
        // Bounds the settling time by the response: for 0.35 it must lie between 0.175 and 1.05
        // seconds. The next check ties that time to the curve, which must then be within 0.001 of
        // its end.
        EXPECT_GT(settle, spring.response / 2);
        EXPECT_LT(settle, 3 * spring.response);
        EXPECT_NEAR(springProgress(spring, settle), 1.0, 0.001);
    }
}

TEST(Spring, CriticalDampingNeverOvershootsButLessDampingDoes) {
    double highest = 0;
    double highestUnder = 0;
    for (double t = 0; t < 2; t += 0.005) {
        highest = std::max(highest, springProgress({0.5, 1.0}, t));
        highestUnder = std::max(highestUnder, springProgress({0.5, 0.6}, t));
    }
    EXPECT_LE(highest, 1.0);
    EXPECT_GT(highestUnder, 1.0);
}

TEST(Motion, SwitchedOffAnimationsJumpToTheirEnd) {
    // Saved and restored by hand because MotionOn can only switch motion on; leaving it off would
    // change what later tests see.
    const bool before = animationsEnabled();
    setAnimationsEnabled(false);
    QObject owner;
    QVariant seen;
    int calls = 0;
    animateSpring(&owner, "x", {0.5, 1.0}, 0.0, 10.0, [&](const QVariant& v) {
        seen = v;
        ++calls;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen.toDouble(), 10.0);
    // Looks for a child animation of the owner under whatever key, so one that was created but
    // left idle is noticed too.
    EXPECT_TRUE(owner.findChildren<QVariantAnimation*>().isEmpty());
    setAnimationsEnabled(before);
}

TEST(Motion, AnotherAnimationUnderTheSameKeyStopsTheFirstAndStopLeavesTheValue) {
    testing::MotionOn motion;
    QObject owner;
    double seen = -1;
    const auto apply = [&](const QVariant& v) { seen = v.toDouble(); };
    animateSpring(&owner, "x", {0.5, 1.0}, 0.0, 10.0, apply);
    SpringAnimation* first = runningSpring(&owner, "x");
    ASSERT_NE(first, nullptr);
    animateSpring(&owner, "x", {0.5, 1.0}, 10.0, 20.0, apply);
    EXPECT_NE(runningSpring(&owner, "x"), first);
    // A value strictly between 10 and 20 can come only from the second animation, as the first ran
    // from 0 to 10 with a damping that does not overshoot.
    ASSERT_TRUE(testing::springAt(&owner, "x", 100));
    const double midway = seen;
    EXPECT_GT(midway, 10.0);
    EXPECT_LT(midway, 20.0);
    // Stopping must neither finish the animation nor rewind it: the value stays exactly where the
    // 100 ms step left it, not at 20 or 10.
    stopSpring(&owner, "x");
    EXPECT_EQ(runningSpring(&owner, "x"), nullptr);
    EXPECT_EQ(seen, midway);
}

// A total asked again for the value it is rolling to (a refresh that changed nothing) rolls on
// as if it had not been asked, rather than starting over from the value on screen.
TEST(ByteCounter, AskedAgainForItsTargetItRollsOnUndisturbed) {
    testing::MotionOn motion;
    QObject asked;
    QObject undisturbed;
    std::int64_t askedShows = 0;
    std::int64_t undisturbedShows = 0;
    ByteCounter counter(&asked, [&](std::int64_t bytes) { askedShows = bytes; });
    // The control: it gets the same target but is never asked twice. Had the second request
    // restarted the first counter, its 200 ms would count from a new start and the two values
    // would differ.
    ByteCounter other(&undisturbed, [&](std::int64_t bytes) { undisturbedShows = bytes; });
    counter.rollTo(1'000'000);
    other.rollTo(1'000'000);
    ASSERT_TRUE(testing::springAt(&asked, ByteCounter::animationKey, 100));
    counter.rollTo(1'000'000);
    ASSERT_TRUE(testing::springAt(&asked, ByteCounter::animationKey, 200));
    ASSERT_TRUE(testing::springAt(&undisturbed, ByteCounter::animationKey, 200));
    EXPECT_GT(askedShows, 0);
    EXPECT_EQ(askedShows, undisturbedShows);
    // Asked to jump, it jumps.
    counter.rollTo(5, false);
    EXPECT_EQ(askedShows, 5);
}

TEST(SlideFrame, ShowsItsShareOfTheContentFromItsEdge) {
    struct Case {
        double fraction;
        SlideEdge edge;
        SlideFrame frame;
    };
    const Case cases[] = {
        {0.0, SlideEdge::top, {0, -80, 0.0}},
        {0.0, SlideEdge::bottom, {0, 0, 0.0}},
        {0.25, SlideEdge::top, {20, -60, 0.25}},
        {0.25, SlideEdge::bottom, {20, 0, 0.25}},
        {1.0, SlideEdge::top, {80, 0, 1.0}},
        {1.0, SlideEdge::bottom, {80, 0, 1.0}},
        // A spring that swings past either end is held there.
        {1.08, SlideEdge::top, {80, 0, 1.0}},
        {-0.05, SlideEdge::bottom, {0, 0, 0.0}},
    };
    for (const Case& c : cases) {
        // With a content height of 80, a quarter gives a frame 20 high. From the top edge the
        // content starts at 20 - 80 = -60, so its lower part shows; from the bottom edge it stays
        // at 0. A fraction of 1.08 gives 80, not 86.
        const SlideFrame frame = slideFrame(c.fraction, 80, c.edge);
        EXPECT_EQ(frame.height, c.frame.height) << c.fraction;
        EXPECT_EQ(frame.contentTop, c.frame.contentTop) << c.fraction;
        EXPECT_DOUBLE_EQ(frame.opacity, c.frame.opacity) << c.fraction;
    }
}

// A shown column with a fixed-size content in a slide box.
struct SlideColumn {
    QWidget window;
    SlideInBox* box;
    QLabel* content;
    int slidOut = 0;

    explicit SlideColumn(SlideEdge edge) {
        auto* column = new QVBoxLayout(&window);
        box = new SlideInBox(edge, &window);
        content = new QLabel(QStringLiteral("content"));
        content->setFixedHeight(60);
        box->setContent(content);
        // The callback keeps a pointer to this struct, which must therefore stay put; its QWidget
        // member already rules out copying.
        box->setSlidOut([this] { ++slidOut; });
        column->addWidget(box);
        // The stretch takes up the spare height of the window, so the layout does not hand it to
        // the box.
        column->addStretch(1);
        window.resize(300, 300);
        window.show();
    }
};

TEST(SlideInBox, SlidesInFromItsEdgeFadingAndOutToNothing) {
    testing::MotionOn motion;
    SlideColumn column(SlideEdge::top);
    EXPECT_TRUE(column.box->isHidden()) << "out at first, taking no room";
    column.box->slide(true, {0.5, 1.0});
    EXPECT_FALSE(column.box->isHidden());
    ASSERT_TRUE(testing::springAt(column.box, "slide", 120));
    EXPECT_GT(column.box->height(), 0);
    EXPECT_LT(column.box->height(), 60);
    EXPECT_EQ(column.content->y(), column.box->height() - 60) << "its bottom edge shows first";
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(column.content->graphicsEffect());
    ASSERT_NE(effect, nullptr);
    EXPECT_GT(effect->opacity(), 0);
    EXPECT_LT(effect->opacity(), 1);

    testing::springToEnd(column.box, "slide");
    EXPECT_EQ(column.box->height(), 60);
    EXPECT_EQ(column.content->y(), 0);
    EXPECT_EQ(column.content->graphicsEffect(), nullptr) << "drawn directly once in";

    column.box->slide(false, {0.5, 1.0});
    ASSERT_TRUE(testing::springAt(column.box, "slide", 120));
    EXPECT_FALSE(column.box->isHidden());
    EXPECT_EQ(column.slidOut, 0);
    testing::springToEnd(column.box, "slide");
    EXPECT_TRUE(column.box->isHidden());
    EXPECT_EQ(column.slidOut, 1);
    EXPECT_EQ(column.content->graphicsEffect(), nullptr);
}

TEST(SlideInBox, TurnsBackFromWhereItStandsAndJumpsWithMotionOff) {
    {
        testing::MotionOn motion;
        SlideColumn column(SlideEdge::bottom);
        column.box->slide(true, {0.5, 1.0});
        ASSERT_TRUE(testing::springAt(column.box, "slide", 150));
        const int reached = column.box->height();
        column.box->slide(false, {0.5, 1.0});
        // Time 0 of the way back must show the height reached on the way in; starting from the
        // full 60 would make the box jump.
        ASSERT_TRUE(testing::springAt(column.box, "slide", 0));
        EXPECT_EQ(column.box->height(), reached) << "no jump when it turns";
        EXPECT_EQ(column.content->y(), 0) << "its top edge leads";
        testing::springToEnd(column.box, "slide");
        EXPECT_EQ(column.slidOut, 1);
    }
    SlideColumn column(SlideEdge::top);  // the motion switch off again
    column.box->slide(true, {0.5, 1.0});
    // No clock is moved from here on: the height, the hiding and the callback must all be done
    // when slide returns.
    EXPECT_EQ(runningSpring(column.box, "slide"), nullptr);
    EXPECT_EQ(column.box->height(), 60);
    EXPECT_EQ(column.content->graphicsEffect(), nullptr);
    column.box->slide(false, {0.5, 1.0});
    EXPECT_TRUE(column.box->isHidden());
    EXPECT_EQ(column.slidOut, 1);
}

TEST(FadeIn, DrawsThroughAnEffectOnlyWhileItFades) {
    QWidget widget;
    fadeIn(&widget, {0.3, 1.0});
    EXPECT_EQ(widget.graphicsEffect(), nullptr) << "motion off: nothing happens";

    testing::MotionOn motion;
    fadeIn(&widget, {0.3, 1.0});
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget.graphicsEffect());
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(isFading(&widget));
    ASSERT_TRUE(testing::springAt(&widget, "fadeIn", 60));
    EXPECT_GT(effect->opacity(), 0);
    EXPECT_LT(effect->opacity(), 1);
    testing::springToEnd(&widget, "fadeIn");
    // Taking the effect off the widget deletes it, so the pointer held above must not be used past
    // this point.
    EXPECT_EQ(widget.graphicsEffect(), nullptr);

    fadeIn(&widget, {0.3, 1.0});
    endFade(&widget);
    EXPECT_FALSE(isFading(&widget));
    EXPECT_EQ(runningSpring(&widget, "fadeIn"), nullptr);

    // An effect of the widget's own stays.
    auto* own = new QGraphicsOpacityEffect(&widget);
    // Setting a graphics effect deletes the one it replaces, so a fade that installed its own here
    // would destroy this one.
    widget.setGraphicsEffect(own);
    fadeIn(&widget, {0.3, 1.0});
    EXPECT_EQ(widget.graphicsEffect(), own);
}

}  // namespace
}  // namespace velmora
