/*
 * Steps a search through its stages with a fake scheduler: a pause of 180 ms after the text
 * arrives, a background pass over the tree, and a result posted to the main thread. Tests call
 * advance, runBackground and runPosted to stop between stages, or drain to run everything. A newer
 * run or a cancel makes earlier work drop its result at whichever stage it has reached.
 * TreeReaders counts as busy from the start of the background stage until the result is published
 * or dropped.
 */
#include "model/debounced_search.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "model/fake_scheduler.hpp"
#include "support/rooted_tree.hpp"

namespace velmora {
namespace {

using std::chrono::milliseconds;
using testing::FakeScheduler;
using testing::RootedTree;

// The three names share prefixes on purpose: "a" matches them all, "ap" two of them and "apr" just
// one.
struct SearchFixture {
    SearchFixture() {
        RootedTree builder("/scan");
        builder.file("apple.txt", 30);
        builder.file("apricot.txt", 20);
        builder.file("banana.txt", 10);
        tree = builder.finish();
    }

    // Starts a search whose published results land in `published`.
    bool run(std::string_view text) {
        // The result tells whether a search was accepted, not whether it found something: blank
        // text or a missing tree gives false.
        return search
            .run(text, tree,
                 [this](std::vector<FileNode*> results) {
                     std::vector<std::string> names;
                     for (const FileNode* node : results) {
                         names.emplace_back(node->name());
                     }
                     // Each publication appends one list, so a search published twice, or one that
                     // should have been dropped, shows up in the comparison.
                     published.push_back(names);
                 })
            .has_value();
    }

    FakeScheduler scheduler;
    TreeReaders readers;
    // Built from the scheduler and the readers, so it has to be declared after both.
    DebouncedSearch search{scheduler, readers};
    std::shared_ptr<ScanTree> tree;
    std::vector<std::vector<std::string>> published;
};

using Names = std::vector<std::string>;

TEST(DebouncedSearch, TypingWithinThePauseSearchesOnceForTheFinalText) {
    SearchFixture f;
    EXPECT_TRUE(f.run("a"));
    f.scheduler.advance(milliseconds(100));
    EXPECT_TRUE(f.run("ap"));
    f.scheduler.advance(milliseconds(100));
    EXPECT_TRUE(f.run("apr"));
    // The last text arrives at 200 ms, so its pause ends at 380. This stops at 379, long after the
    // 180 at which the first text would have been searched without a restart.
    f.scheduler.advance(milliseconds(179));
    EXPECT_EQ(f.scheduler.backgroundCount(), 0u) << "the pause starts again at each keystroke";

    f.scheduler.advance(milliseconds(1));
    EXPECT_EQ(f.scheduler.backgroundCount(), 1u);
    EXPECT_FALSE(f.readers.isIdle());
    f.scheduler.runBackground();
    EXPECT_TRUE(f.published.empty()) << "results are published on the main thread";
    f.scheduler.runPosted();
    EXPECT_EQ(f.published, (std::vector<Names>{{"apricot.txt"}}));
    EXPECT_TRUE(f.readers.isIdle());
}

TEST(DebouncedSearch, ASupersededSearchThatAlreadyRanIsDropped) {
    SearchFixture f;
    f.run("a");
    f.scheduler.advance(milliseconds(180));
    ASSERT_EQ(f.scheduler.backgroundCount(), 1u);
    // The search for "a" is already queued in the background and its pause is over, so only
    // dropping its result can keep it from being published.
    f.run("banana");
    f.scheduler.runBackground();
    f.scheduler.runPosted();
    EXPECT_TRUE(f.published.empty()) << "the first search ran to its end, its list is dropped";
    EXPECT_TRUE(f.readers.isIdle());

    // The search for "banana" was still in its pause; draining lets that pass and then runs both
    // remaining stages.
    f.scheduler.drain();
    EXPECT_EQ(f.published, (std::vector<Names>{{"banana.txt"}}));
}

TEST(DebouncedSearch, BlankTextOrNoTreeStartsNothingAndSupersedesThePending) {
    SearchFixture f;
    f.run("apple");
    // The blank text alone must withdraw the waiting "apple", although it starts nothing in its
    // place.
    EXPECT_FALSE(f.run(" \t "));
    EXPECT_FALSE(f.search.run("apple", nullptr, [](std::vector<FileNode*>) {}).has_value());
    f.scheduler.drain();
    EXPECT_TRUE(f.published.empty());
}

TEST(DebouncedSearch, CancelDropsTheRunningSearchAndTheReadersTellWhenItEnded) {
    SearchFixture f;
    f.run("apple");
    f.scheduler.advance(milliseconds(180));
    bool continued = false;
    f.search.cancel();
    // The callback waits because cancelling does not stop the background work at once. Code that
    // must not touch the tree while it is being read can continue from here.
    f.readers.whenIdle([&] { continued = true; });
    EXPECT_FALSE(continued) << "the background search still reads the tree";
    f.scheduler.runBackground();
    f.scheduler.runPosted();
    EXPECT_TRUE(continued);
    EXPECT_TRUE(f.published.empty());
}

TEST(DebouncedSearch, ItsTaskFinishesOnceTheResultWasPublishedOrDropped) {
    SearchFixture f;
    const auto first = f.search.run("apple", f.tree, [](std::vector<FileNode*>) {});
    // Starting the second search cancels the first, which is still in its pause.
    const auto second = f.search.run("apricot", f.tree, [](std::vector<FileNode*>) {});
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->isCancelled());
    // Both pauses end here. The cancelled task finishes without a background stage, while the
    // other still has its search and publication ahead.
    f.scheduler.advance(milliseconds(180));
    EXPECT_TRUE(first->isFinished()) << "a search cancelled while waiting ends at its pause";
    EXPECT_FALSE(second->isFinished());
    f.scheduler.runBackground();
    f.scheduler.runPosted();
    EXPECT_TRUE(second->isFinished());
    EXPECT_FALSE(second->isCancelled());
}

TEST(DebouncedSearch, TrimsSpacesAndTabsButNotLineBreaks) {
    struct Case {
        std::string_view text;
        std::string_view query;
    };
    // Only the ends are trimmed: the space inside "a b" stays, and a line break at either end
    // stops the trimming.
    const std::vector<Case> cases = {
        {"  apple\t", "apple"},
        {"\t a b \t", "a b"},
        {"\napple\n", "\napple\n"},
        {" ", ""},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(DebouncedSearch::trimmedQuery(test.text), test.query) << test.text;
    }
    SearchFixture f;
    f.run("  apple  ");
    f.scheduler.drain();
    EXPECT_EQ(f.published, (std::vector<Names>{{"apple.txt"}}));
}

}  // namespace
}  // namespace velmora
