#include <gtest/gtest.h>
#include <QObject>

#include "kit/motion.hpp"

namespace velmora {
namespace {

TEST(Spring, StartsAtZeroAndSettlesAtOne) {
    for (const Spring spring : {Spring{0.35, 1.0}, Spring{0.5, 0.85}, Spring{0.6, 1.0}}) {
        EXPECT_DOUBLE_EQ(springProgress(spring, 0), 0);
        const double settle = springSettleSeconds(spring);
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
    EXPECT_TRUE(owner.findChildren<QVariantAnimation*>().isEmpty());
    setAnimationsEnabled(before);
}

}  // namespace
}  // namespace velmora
