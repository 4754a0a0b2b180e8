/*
 * Runs the duplicate search over real files on disk while a fake scheduler controls its background
 * work and the reports posted to the main thread. A start takes a tree, a finder and a pair of
 * handlers, for progress and for the final groups. Once a search is cancelled or replaced, its
 * handlers must stay silent even if its reports are already queued. The readers are busy while a
 * search holds the tree.
 */
#include "model/duplicate_search.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "engine/tree/scan_progress.hpp"
#include "engine/tree/scanner.hpp"
#include "model/fake_scheduler.hpp"
#include "support/disk_fixture.hpp"

namespace velmora {
namespace {

using testing::DiskFixture;
using testing::FakeScheduler;

constexpr std::size_t MiB = 1024 * 1024;

// The predicate protects no file, so the outcome depends on the files alone and not on where the
// temporary folder lies.
DuplicateSearch::Finder unprotected() {
    return
        [](const FileNode& root, const CancellationFlag& flag, const DuplicateProgress& progress) {
            return findDuplicates(root, flag, progress, [](const FileNode&) { return false; });
        };
}

// The count tells a search that finished without groups from one that never reported. The handlers
// capture this recorder, so it has to outlive their last call.
struct Recorder {
    DuplicateSearch::Handlers handlers() {
        return {[this](double fraction) { fractions.push_back(fraction); },
                [this](std::vector<DuplicateGroup> found) {
                    groups = std::move(found);
                    ++finishedCount;
                }};
    }
    std::vector<double> fractions;
    std::vector<DuplicateGroup> groups;
    int finishedCount = 0;
};

class DuplicateSearchTest : public ::testing::Test {
  protected:
    // The two copies form the one group to be found; the 100-byte file has no partner of its size.
    // The scan happens here directly, before a scheduler is involved.
    void SetUp() override {
        disk.file("one/copy", 2 * MiB);
        disk.file("two/copy", 2 * MiB);
        disk.file("small", 100);
        ScanProgress progress;
        tree = scanTree(disk.path(""), progress);
    }

    DiskFixture disk;
    std::shared_ptr<ScanTree> tree;
    FakeScheduler scheduler;
    TreeReaders readers;
    // Declared last because it is built from the scheduler and the readers above.
    DuplicateSearch search{scheduler, readers};
};

TEST_F(DuplicateSearchTest, FindsTheGroupsOfATemporaryTree) {
    Recorder recorder;
    search.start(tree, unprotected(), recorder.handlers());
    EXPECT_FALSE(readers.isIdle());
    scheduler.drain();

    EXPECT_TRUE(readers.isIdle());
    ASSERT_EQ(recorder.finishedCount, 1);
    ASSERT_EQ(recorder.groups.size(), 1u);
    EXPECT_EQ(recorder.groups[0].files.size(), 2u);
    ASSERT_FALSE(recorder.fractions.empty());
    // Progress has to end at exactly 1.0, not merely close to it.
    EXPECT_EQ(recorder.fractions.back(), 1.0);
}

TEST_F(DuplicateSearchTest, ACancelledSearchHandsOverNothing) {
    Recorder recorder;
    search.start(tree, unprotected(), recorder.handlers());
    // The flag is fetched before cancelling, since the search lets go of it then. The shared
    // pointer held here keeps it readable afterwards.
    const std::shared_ptr<CancellationFlag> flag = search.flag();
    search.cancel();
    EXPECT_TRUE(flag->isCancelled());
    EXPECT_EQ(search.flag(), nullptr);
    // The work queued before the cancel is still run, so the silence checked below is not just a
    // job that never got its turn.
    scheduler.drain();
    EXPECT_EQ(recorder.finishedCount, 0);
    EXPECT_TRUE(recorder.fractions.empty());
    EXPECT_TRUE(readers.isIdle());
}

TEST_F(DuplicateSearchTest, AReplacedSearchsLateReportsNeverReachTheNewOne) {
    Recorder first;
    Recorder second;
    // The first search's finder reports and returns before the second starts, but its reports
    // still wait in the main thread's queue when the second search begins.
    search.start(tree, unprotected(), first.handlers());
    scheduler.runBackground();
    // Starting again replaces the first search while its progress and groups are still queued, so
    // they have to be discarded on delivery.
    search.start(tree, unprotected(), second.handlers());
    scheduler.runPosted();
    EXPECT_TRUE(first.fractions.empty());
    EXPECT_EQ(first.finishedCount, 0);
    // The second finder has not run yet, so any fraction recorded here could only come from the
    // first.
    EXPECT_TRUE(second.fractions.empty()) << "no report of the first reaches the second";

    scheduler.drain();
    EXPECT_EQ(second.finishedCount, 1);
    EXPECT_EQ(second.groups.size(), 1u);
}

TEST_F(DuplicateSearchTest, NothingStartsWithoutATree) {
    Recorder recorder;
    search.start(nullptr, unprotected(), recorder.handlers());
    // No job is queued and no reader registered, so nobody waits for a search that will never end.
    EXPECT_EQ(scheduler.backgroundCount(), 0u);
    EXPECT_TRUE(readers.isIdle());
}

}  // namespace
}  // namespace velmora
