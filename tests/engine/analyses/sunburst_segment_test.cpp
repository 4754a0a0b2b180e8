/*
 * Checks how a file tree becomes the rings of a sunburst chart. Most tests grow a small tree with
 * a TreeBuilder, finish it, and have SunburstSegment::build append segments to a vector whose
 * nodes, rings, angles and branches are then compared. Sizes are picked so that the expected
 * angles are simple fractions of the sweep. Direct calls to build replace segmentsOf where a test
 * needs another starting ring, branch or sweep.
 */
#include "engine/analyses/sunburst_segment.hpp"

#include <gtest/gtest.h>

#include <numbers>
#include <vector>

#include "support/tree_builder.hpp"

namespace velmora {
namespace {

using testing::TreeBuilder;

constexpr double fullCircle = 2 * std::numbers::pi;

std::vector<SunburstSegment> segmentsOf(const FileNode& focus) {
    std::vector<SunburstSegment> segments;
    // Starts at ring 1 with branch 0. The last two arguments are a start angle and a sweep in
    // radians, not a start and an end; they look alike here because the start is 0.
    SunburstSegment::build(focus, 1, 0, segments, 0, fullCircle);
    return segments;
}

// The tree holds 400 bytes. The folder big has 300 of them and spans 0 to 0.75 of the circle; its
// files split that span 200 to 100, so inner ends at 0.5 and other at 0.75. Pre-order puts both of
// them before small, the next sibling of their parent.
TEST(SunburstSegment, ChildrenShareTheAngleByTheirSizesInPreOrder) {
    TreeBuilder builder;
    FileNode* big = builder.folder(builder.root(), "big");
    FileNode* inner = builder.file(big, "inner", 200);
    FileNode* other = builder.file(big, "other", 100);
    FileNode* small = builder.file(builder.root(), "small", 100);
    auto tree = builder.finish();

    const auto segments = segmentsOf(*builder.root());
    ASSERT_EQ(segments.size(), 4u);
    const struct {
        FileNode* node;
        int depth;
        double start;
        double end;
    } expected[] = {
        {big, 1, 0, 0.75 * fullCircle},
        {inner, 2, 0, 0.5 * fullCircle},
        {other, 2, 0.5 * fullCircle, 0.75 * fullCircle},
        {small, 1, 0.75 * fullCircle, fullCircle},
    };
    for (std::size_t i = 0; i < segments.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(segments[i].node, expected[i].node);
        EXPECT_EQ(segments[i].depth, expected[i].depth);
        EXPECT_DOUBLE_EQ(segments[i].start, expected[i].start);
        EXPECT_DOUBLE_EQ(segments[i].end, expected[i].end);
    }
}

// With a total of zero bytes there is nothing to divide the angle by, so neither the empty file
// nor the empty folder may yield a segment.
TEST(SunburstSegment, FocusWithoutBytesHasNoSegments) {
    TreeBuilder builder;
    builder.file(builder.root(), "empty", 0);
    builder.folder(builder.root(), "hollow");
    auto tree = builder.finish();
    EXPECT_TRUE(segmentsOf(*builder.root()).empty());
}

// A folder of two files, 1000 and 1 bytes, laid out so that the small one's share is exactly
// `share` radians: below the ring's minimum angle it gets no segment; exactly at it, it does.
TEST(SunburstSegment, MinimumAngleDependsOnTheRing) {
    // The rows bracket two limits: 0.004 radians on rings 1 and 2, and 0.01 from ring 3 on. The
    // last two rows sit exactly on a limit and must be drawn.
    const struct {
        int depth;
        double share;
        bool drawn;
    } cases[] = {
        {1, 0.0039, false}, {1, 0.0041, true}, {2, 0.0039, false}, {2, 0.0041, true},
        {3, 0.009, false},  {3, 0.0101, true}, {4, 0.009, false},  {5, 0.0101, true},
        {1, 0.004, true},   {3, 0.01, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "depth " << c.depth << " share " << c.share);
        TreeBuilder builder;
        builder.file(builder.root(), "large", 1000);
        FileNode* tiny = builder.file(builder.root(), "tiny", 1);
        auto tree = builder.finish();
        std::vector<SunburstSegment> segments;
        // The folder holds 1001 bytes, so a sweep of share * 1001 leaves exactly share for the
        // one-byte file. For 0.0101 the sweep is about 10.11, more than a full circle, so build
        // must not clamp it. Starting at 1.0 shows that angles are offset from the given start.
        SunburstSegment::build(*builder.root(), c.depth, 0, segments, 1.0, c.share * 1001);
        ASSERT_EQ(segments.size(), c.drawn ? 2u : 1u);
        EXPECT_EQ(segments[0].depth, c.depth);
        EXPECT_DOUBLE_EQ(segments[0].start, 1.0);
        if (c.drawn) {
            EXPECT_EQ(segments[1].node, tiny);
            EXPECT_DOUBLE_EQ(segments[1].end, 1.0 + c.share * 1001);
        }
    }
}

// Of 10015 bytes, each 5-byte child would get about 0.0031 radians, under the 0.004 limit of ring
// 1. The three together would pass it, yet they are not merged: large stops at 10000/10015 of the
// circle and the gap stays open.
TEST(SunburstSegment, FirstTooSmallChildEndsItsRingAndLeavesTheRestUncovered) {
    TreeBuilder builder;
    builder.file(builder.root(), "large", 10'000);
    builder.file(builder.root(), "tiny", 5);
    builder.file(builder.root(), "tinier", 5);
    FileNode* folder = builder.folder(builder.root(), "zzz");
    builder.file(folder, "also tiny", 5);
    auto tree = builder.finish();
    const auto segments = segmentsOf(*builder.root());
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_LT(segments[0].end, fullCircle);
}

// Each folder is the sole child of the one above, so all shares are the full circle and no angle
// limit interferes. Seven nested folders and a file must still stop after five segments.
TEST(SunburstSegment, RingFiveIsTheLast) {
    TreeBuilder builder;
    FileNode* folder = builder.root();
    std::vector<FileNode*> chain;
    for (int level = 1; level <= 7; ++level) {
        folder = builder.folder(folder, "level");
        chain.push_back(folder);
    }
    builder.file(folder, "deep", 100);
    auto tree = builder.finish();

    const auto segments = segmentsOf(*builder.root());
    ASSERT_EQ(segments.size(), 5u);
    for (std::size_t i = 0; i < segments.size(); ++i) {
        EXPECT_EQ(segments[i].node, chain[i]);
        EXPECT_EQ(segments[i].depth, static_cast<int>(i) + 1);
        EXPECT_DOUBLE_EQ(segments[i].end, fullCircle);
    }
}

TEST(SunburstSegment, EverySegmentCarriesItsTopLevelBranch) {
    TreeBuilder builder;
    for (const char* name : {"first", "second", "third"}) {
        FileNode* top = builder.folder(builder.root(), name);
        FileNode* middle = builder.folder(top, "middle");
        FileNode* bottom = builder.folder(middle, "bottom");
        builder.file(bottom, "file", 100);
        builder.file(top, "loose", 50);
    }
    auto tree = builder.finish();
    // Taken after finish, since branch numbers are compared with the position in children(): index
    // 2 must give branch 2.
    const FileNode* third = builder.root()->children()[2];

    const auto segments = segmentsOf(*builder.root());
    ASSERT_EQ(segments.size(), 15u);
    for (const auto& segment : segments) {
        const FileNode* top = segment.node;
        // Climbs to the ancestor directly under the root. This relies on each segment's node lying
        // below the root, as the focus itself gets no segment.
        while (top->parent() != builder.root()) {
            top = top->parent();
        }
        if (top == third) {
            EXPECT_EQ(segment.branch, 2) << segment.node->name() << " at " << segment.depth;
        }
    }
}

TEST(SunburstSegment, GivenBranchHoldsBelowRingOne) {
    TreeBuilder builder;
    FileNode* folder = builder.folder(builder.root(), "folder");
    builder.file(folder, "file", 10);
    auto tree = builder.finish();
    std::vector<SunburstSegment> segments;
    // Starting at ring 2 keeps the caller's 7 for the folder and its file. On ring 1 the child's
    // index takes its place, as the test above shows.
    SunburstSegment::build(*builder.root(), 2, 7, segments, 0, fullCircle);
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[0].branch, 7);
    EXPECT_EQ(segments[1].branch, 7);
    EXPECT_EQ(segments[1].depth, 3);
}

TEST(SunburstSegment, PackageContentsGetTheirOwnRing) {
    TreeBuilder builder;
    FileNode* apps = builder.folder(builder.root(), "Applications");
    FileNode* app = builder.package(apps, "Editor.app");
    FileNode* contents = builder.folder(app, "Contents");
    builder.file(contents, "binary", 100);
    auto tree = builder.finish();

    const auto segments = segmentsOf(*builder.root());
    // Guards the indexes 1 and 2 read below; index 0 is Applications.
    ASSERT_GE(segments.size(), 3u);
    EXPECT_EQ(segments[1].node, app);
    EXPECT_EQ(segments[1].depth, 2);
    EXPECT_EQ(segments[2].node, contents);
    EXPECT_EQ(segments[2].depth, 3);
}

}  // namespace
}  // namespace velmora
