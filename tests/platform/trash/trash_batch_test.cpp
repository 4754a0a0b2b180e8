#include "platform/trash/trash_batch.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/trash/item_anchor.hpp"
#include "support/trash_fixture.hpp"

namespace velmora {
namespace {

using testing::existsHere;
using testing::writeFile;

class TrashBatchPut : public testing::TrashFixture {
  protected:
    TrashResult putWork(TrashBatch& batch, const std::string& name) {
        const ItemAnchor anchor = ItemAnchor::withoutLinks(base_);
        return batch.putBeneath(anchor, "work/" + name);
    }
};

// The trash a batch keeps may be renamed or have its folders replaced between two items: each
// item is still reported where it really went, with its record beside it.
TEST_F(TrashBatchPut, ReportsEachItemWhereItWentWhenTheTrashChangesBetweenItems) {
    struct Change {
        std::string what;
        void (*apply)(const std::string& trash);
    };
    const std::vector<Change> changes = {
        {"nothing", [](const std::string&) {}},
        {"trash renamed",
         [](const std::string& trash) {
             ASSERT_EQ(::rename(trash.c_str(), (trash + ".old").c_str()), 0);
         }},
        {"files/ replaced",
         [](const std::string& trash) {
             ASSERT_EQ(::rename((trash + "/files").c_str(), (trash + "/files.old").c_str()), 0);
             ASSERT_EQ(::mkdir((trash + "/files").c_str(), 0700), 0);
         }},
        {"info/ replaced",
         [](const std::string& trash) {
             ASSERT_EQ(::rename((trash + "/info").c_str(), (trash + "/info.old").c_str()), 0);
             ASSERT_EQ(::mkdir((trash + "/info").c_str(), 0700), 0);
         }},
    };
    const std::string trash = dataHome_ + "/Trash";
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        std::filesystem::remove_all(trash);
        std::filesystem::remove_all(trash + ".old");
        writeFile(work("first"), "1");
        writeFile(work("second"), "2");
        TrashBatch batch(trash_);
        const TrashResult first = putWork(batch, "first");
        ASSERT_TRUE(first.trashed);
        EXPECT_EQ(first.trashed->path, homeFiles() + "/first");
        change.apply(trash);
        const TrashResult second = putWork(batch, "second");
        ASSERT_TRUE(second.trashed);
        EXPECT_EQ(second.trashed->path, homeFiles() + "/second");
        EXPECT_EQ(second.trashed->infoPath, homeInfo() + "/second.trashinfo");
        EXPECT_TRUE(existsHere(second.trashed->path));
        EXPECT_TRUE(existsHere(second.trashed->infoPath));
    }
}

// After its first item a batch keeps the trash's folders open; they still never go into it.
TEST_F(TrashBatchPut, KeepsTheTrashsOwnFoldersOutAfterItsFirstItem) {
    writeFile(work("first"), "x");
    TrashBatch batch(trash_);
    ASSERT_TRUE(putWork(batch, "first").trashed);
    const ItemAnchor trash = ItemAnchor::withoutLinks(dataHome_);
    for (const char* own : {"Trash/files", "Trash/info"}) {
        const TrashResult result = batch.putBeneath(trash, own);
        EXPECT_FALSE(result.trashed) << own;
        EXPECT_EQ(result.error, EINVAL) << own;
    }
    EXPECT_TRUE(existsHere(homeFiles() + "/first"));
    EXPECT_TRUE(existsHere(homeInfo() + "/first.trashinfo"));
}

// Many items of one name in one batch: each gets a name of its own and a record of its own.
TEST_F(TrashBatchPut, GivesEveryItemOfOneBatchItsOwnNameAndRecord) {
    TrashBatch batch(trash_);
    for (int i = 0; i < 5; ++i) {
        writeFile(work("same"), std::to_string(i));
        const TrashResult result = putWork(batch, "same");
        ASSERT_TRUE(result.trashed) << i;
        const std::string expected = i == 0 ? "/same" : "/same." + std::to_string(i + 1);
        EXPECT_EQ(result.trashed->path, homeFiles() + expected);
        EXPECT_TRUE(existsHere(homeInfo() + expected + ".trashinfo"));
    }
}

}  // namespace
}  // namespace velmora
