#include "model/tray_trash_move.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/tree/scan_progress.hpp"
#include "engine/tree/scanner.hpp"
#include "support/disk_fixture.hpp"
#include "support/environment_override.hpp"

namespace velmora {
namespace {

using testing::DiskFixture;

Insight protectNamesStartingWithSys(const FileNode& node) {
    Insight insight;
    insight.verdict =
        node.name().starts_with("sys") ? Insight::Verdict::system : Insight::Verdict::safe;
    return insight;
}

std::vector<std::string> names(const std::vector<FileNode*>& nodes) {
    std::vector<std::string> result;
    for (const FileNode* node : nodes) {
        result.emplace_back(node->name());
    }
    return result;
}

using Names = std::vector<std::string>;

// A scanned folder whose home Trash lies in the same temporary folder.
class TrayTrashMoveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        disk.folder("data");
        dataHome.emplace("XDG_DATA_HOME", disk.path("data"));
    }

    std::shared_ptr<ScanTree> scan(const std::string& path) {
        ScanProgress progress;
        return scanTree(path, progress);
    }

    bool inTrash(std::string_view name) const {
        return std::filesystem::exists(disk.path("data/Trash/files/" + std::string(name))) &&
               std::filesystem::exists(
                   disk.path("data/Trash/info/" + std::string(name) + ".trashinfo"));
    }

    DiskFixture disk;
    std::optional<testing::EnvironmentOverride> dataHome;
};

TEST_F(TrayTrashMoveTest, MovesWhatIsStillInPlaceAndNamesTheRest) {
    disk.file("scan/move.txt", 5000);
    disk.file("scan/folder/a", 4096);
    disk.file("scan/folder/b", 4096);
    disk.file("scan/gone.txt", 100);
    disk.file("scan/became-folder", 100);
    disk.folder("scan/became-file");
    disk.file("scan/sys-config", 100);
    disk.file("scan/via/inner", 100);
    disk.file("scan/keep", 100);
    disk.file("elsewhere/inner", 100);
    const auto tree = scan(disk.path("scan"));
    FileNode* root = tree->root();
    const std::int64_t before = root->size();

    // What changes on disk after the scan.
    std::filesystem::remove(disk.path("scan/gone.txt"));
    std::filesystem::remove(disk.path("scan/became-folder"));
    disk.folder("scan/became-folder");
    std::filesystem::remove(disk.path("scan/became-file"));
    disk.file("scan/became-file", 10);
    std::filesystem::remove_all(disk.path("scan/via"));
    disk.symbolicLink(disk.path("elsewhere"), "scan/via");

    const std::vector<FileNode*> entries = {
        root->child("move.txt"),       root->child("gone.txt"),    root->child("became-folder"),
        root->child("folder"),         root->child("became-file"), root->child("sys-config"),
        root->descendant("via/inner"),
    };
    const std::int64_t expectedFreed = entries[0]->size() + entries[3]->size();
    std::vector<std::string> detachedFirst;
    const TrashMoveResult result =
        trashEntries(entries, *root, protectNamesStartingWithSys, platformTrasher(),
                     [&](FileNode& entry) { detachedFirst.emplace_back(entry.name()); });

    EXPECT_EQ(names(result.moved), (Names{"move.txt", "folder"}));
    EXPECT_EQ(detachedFirst, (Names{"move.txt", "folder"}));
    EXPECT_EQ(result.failedNames,
              (Names{"gone.txt", "became-folder", "became-file", "sys-config", "inner"}));
    EXPECT_EQ(result.freedBytes, expectedFreed);
    EXPECT_EQ(root->size(), before - expectedFreed);
    EXPECT_EQ(root->child("move.txt"), nullptr);
    EXPECT_EQ(entries[0]->parent(), nullptr);
    EXPECT_NE(root->child("sys-config"), nullptr);

    EXPECT_TRUE(inTrash("move.txt"));
    EXPECT_TRUE(inTrash("folder"));
    EXPECT_TRUE(std::filesystem::exists(disk.path("scan/sys-config")));
    EXPECT_TRUE(std::filesystem::exists(disk.path("elsewhere/inner")));
    EXPECT_FALSE(std::filesystem::exists(disk.path("scan/move.txt")));
}

TEST_F(TrayTrashMoveTest, ARootReachedThroughALinkStillPasses) {
    disk.file("real/item", 100);
    disk.file("real/sub/deeper", 100);
    disk.symbolicLink(disk.path("real"), "link");
    const auto tree = scan(disk.path("link"));
    FileNode* root = tree->root();

    EXPECT_TRUE(isStillInPlace(*root->child("item"), *root));
    EXPECT_TRUE(isStillInPlace(*root->descendant("sub/deeper"), *root));
    EXPECT_FALSE(isStillInPlace(*root, *root)) << "the root itself is never moved";

    const std::vector<FileNode*> entries = {root->descendant("sub/deeper")};
    const TrashMoveResult result =
        trashEntries(entries, *root, protectNamesStartingWithSys, platformTrasher(), {});
    EXPECT_EQ(names(result.moved), (Names{"deeper"}));
    EXPECT_TRUE(inTrash("deeper"));
}

TEST_F(TrayTrashMoveTest, ARefusalOfTheTrashLeavesTheItemInTheTree) {
    disk.file("scan/a", 100);
    disk.file("scan/b", 100);
    const auto tree = scan(disk.path("scan"));
    FileNode* root = tree->root();
    const std::vector<FileNode*> entries = {root->child("a"), root->child("b")};
    const std::int64_t before = root->size();

    const TrashMoveResult result = trashEntries(entries, *root, protectNamesStartingWithSys,
                                                [](const std::string&) { return false; }, {});

    EXPECT_TRUE(result.moved.empty());
    EXPECT_EQ(result.freedBytes, 0);
    EXPECT_EQ(result.failedNames, (Names{"a", "b"}));
    EXPECT_EQ(root->size(), before);
    EXPECT_EQ(trashFailureMessage(result.failedNames),
              "These items couldn't be moved to the Trash: a, b.");
}

TEST_F(TrayTrashMoveTest, AnEntryDetachedMeanwhileIsSkippedSilently) {
    disk.file("scan/a", 100);
    const auto tree = scan(disk.path("scan"));
    FileNode* root = tree->root();
    FileNode* a = root->child("a");
    a->removeFromParent();
    const std::vector<FileNode*> entries = {a};

    const TrashMoveResult result =
        trashEntries(entries, *root, protectNamesStartingWithSys, platformTrasher(), {});
    EXPECT_TRUE(result.moved.empty());
    EXPECT_TRUE(result.failedNames.empty());
    EXPECT_TRUE(std::filesystem::exists(disk.path("scan/a")));
}

TEST(TrashFailureMessage, ShowsNamesThatAreNotTextWithReplacementCharacters) {
    const std::vector<std::string> failed = {"caf\xe9", "ok"};
    EXPECT_EQ(trashFailureMessage(failed),
              "These items couldn't be moved to the Trash: caf\xef\xbf\xbd, ok.");
}

}  // namespace
}  // namespace velmora
