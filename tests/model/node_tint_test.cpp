/*
 * Checks the colors given to map segments and list rows, from the palette by folder or from the
 * dominant kind of file. `tint` is told a node's depth and branch, while `nodeTint` has to find
 * its place in the current focus, so the two are compared segment by segment. Nodes that have no
 * branch under the focus fall back to the color of their kind.
 */
#include "model/node_tint.hpp"

#include <gtest/gtest.h>

#include "model/app_model.hpp"
#include "model/model_fixture.hpp"
#include "support/map_test_access.hpp"
#include "support/tree_builder.hpp"

namespace velmora {
namespace {

using testing::ModelFixture;
using testing::TreeBuilder;

// Compares within 1e-9 because the fading is floating-point arithmetic, whose results need not
// equal the written decimals exactly.
void expectTint(Tint actual, Tint expected) {
    EXPECT_NEAR(actual.hue, expected.hue, 1e-9);
    EXPECT_NEAR(actual.saturation, expected.saturation, 1e-9);
    EXPECT_NEAR(actual.brightness, expected.brightness, 1e-9);
}

TEST(NodeTint, DeeperRingsFadeWithinTheirBounds) {
    struct Case {
        int branch;
        int depth;
        Tint expected;
    };
    // From ring 1 to ring 2 saturation drops by 0.07, from 0.60 to 0.53, and brightness gains
    // 0.025, from 0.96 to 0.985. Branch 12 takes entry 2 because the palette repeats after ten.
    const std::vector<Case> cases = {
        {0, 1, {0.62, 0.60, 0.96}},  {0, 2, {0.62, 0.53, 0.985}},
        {0, 0, {0.62, 0.60, 0.96}},   // no ring above the first
        {7, 9, {0.85, 0.08, 1.0}},    // saturation floor, brightness cap
        {12, 1, {0.13, 0.70, 0.98}},  // wraps to entry 2
    };
    for (const auto& testCase : cases) {
        // Gives each row its own number in a failure: branch 7 at depth 9 shows as 709.
        SCOPED_TRACE(testCase.branch * 100 + testCase.depth);
        expectTint(fadedTint(paletteTint(testCase.branch), testCase.depth), testCase.expected);
    }
}

// The sizes settle the dominant kinds: `videos` holds 500 of video against 100 of audio, and the
// root adds 300 of document, so video leads in both. Members are initialised in order, so `tree`
// must come last, once the nodes are in.
struct TintTree {
    TreeBuilder builder;
    FileNode* videos = builder.folder(builder.root(), "videos");
    FileNode* clip = builder.file(videos, "clip.mov", 500);
    FileNode* deep = builder.folder(videos, "deep");
    FileNode* song = builder.file(deep, "song.mp3", 100);
    FileNode* empty = builder.folder(builder.root(), "empty");
    FileNode* notes = builder.file(builder.root(), "notes.txt", 300);
    std::shared_ptr<ScanTree> tree = builder.finish();
};

TEST(NodeTint, ByKindColorsByTheDominantKindAtEveryDepth) {
    ModelFixture fixture;
    AppModel model(fixture.environment());
    TintTree tree;
    model.setTree(tree.tree);
    MapTestAccess::focusOn(model.mapState(), tree.tree->root());
    model.mapState().setColorMode(AppModel::ColorMode::byKind);
    expectTint(model.mapState().tint(*tree.videos, 1, 0), {0.96, 0.62, 0.95});
    // An empty folder has no dominant kind and counts as `other`; the branch number 3 plays no
    // part in this mode.
    expectTint(model.mapState().tint(*tree.empty, 1, 3), kindTint(FileKind::other));
    expectTint(model.mapState().tint(*tree.song, 2, 0), fadedTint(kindTint(FileKind::audio), 2));
    // The plain color of the kind, without the fading that `tint` applies to the same file at
    // depth 2.
    expectTint(model.mapState().nodeTint(*tree.song), kindTint(FileKind::audio));
}

TEST(NodeTint, ByFolderNodeTintAgreesWithEverySegment) {
    ModelFixture fixture;
    AppModel model(fixture.environment());
    TintTree tree;
    model.setTree(tree.tree);
    MapTestAccess::focusOn(model.mapState(), tree.tree->root());
    // With no segments the loop below would check nothing and still pass.
    ASSERT_FALSE(model.mapState().segments().empty());
    for (const auto& segment : model.mapState().segments()) {
        expectTint(model.mapState().nodeTint(*segment.node),
                   model.mapState().tint(*segment.node, segment.depth, segment.branch));
    }
    // A new focus gives new branches; the cached indexes must follow it.
    MapTestAccess::focusOn(model.mapState(), tree.videos);
    for (const auto& segment : model.mapState().segments()) {
        expectTint(model.mapState().nodeTint(*segment.node),
                   model.mapState().tint(*segment.node, segment.depth, segment.branch));
    }
    // `notes` had a branch while the root was the focus. It now lies outside `videos`, so the old
    // branch must not linger.
    expectTint(model.mapState().nodeTint(*tree.notes), kindTint(FileKind::document));
}

TEST(NodeTint, NodesOutsideTheFocusGetTheirKindColor) {
    ModelFixture fixture;
    AppModel model(fixture.environment());
    TintTree tree;
    model.setTree(tree.tree);
    expectTint(model.mapState().nodeTint(*tree.clip), kindTint(FileKind::video));  // no focus
    MapTestAccess::focusOn(model.mapState(), tree.videos);
    expectTint(model.mapState().nodeTint(*tree.videos), kindTint(FileKind::video));  // the focus
    expectTint(model.mapState().nodeTint(*tree.tree->root()),
               kindTint(FileKind::video));                                             // above it
    expectTint(model.mapState().nodeTint(*tree.notes), kindTint(FileKind::document));  // beside it
}

// The number passed counts as a palette entry only for a direct child of the focus. `clip` lies
// one level deeper, so its 3 is ignored.
TEST(NodeTint, RowsUseTheirBranchOnlyDirectlyInTheFocus) {
    ModelFixture fixture;
    AppModel model(fixture.environment());
    TintTree tree;
    model.setTree(tree.tree);
    MapTestAccess::focusOn(model.mapState(), tree.tree->root());
    expectTint(model.mapState().rowTint(*tree.videos, 3), folderPalette[3]);
    expectTint(model.mapState().rowTint(*tree.videos, std::nullopt), kindTint(FileKind::video));
    expectTint(model.mapState().rowTint(*tree.clip, 3), kindTint(FileKind::video));  // deeper
    // The same node and number as in the first check, so only the mode can account for the
    // different color.
    model.mapState().setColorMode(AppModel::ColorMode::byKind);
    expectTint(model.mapState().rowTint(*tree.videos, 3), kindTint(FileKind::video));
}

}  // namespace
}  // namespace velmora
