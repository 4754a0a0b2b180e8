/*
 * Checks how a list of scanned tree entries is moved to the Trash after the disk has changed under
 * the scan. Tests scan a temporary folder, alter the disk or hook the Trash's own steps, then hand
 * the entries to trashEntries together with a classifier and a trasher. They compare the returned
 * moved entries, failures with reasons and freed bytes with both the tree and the disk, since an
 * entry that fails must stay in both. The scan has to come before the change, because it is the
 * record the move is checked against. The last tests cover the wording of failures.
 */
#include "model/tray_trash_move.hpp"
#include "platform/trash/trash.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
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

// Classifies by name alone, so a test makes an entry protected just by naming it, as "sys-config"
// is. Every other name gets the safe verdict, which leaves the disk checks to decide.
Insight protectNamesStartingWithSys(const FileNode& node) {
    Insight insight;
    insight.verdict =
        node.name().starts_with("sys") ? Insight::Verdict::system : Insight::Verdict::safe;
    return insight;
}

// Keeps the order of the nodes, so comparing with a literal list also checks the order in which
// entries were moved.
std::vector<std::string> names(const std::vector<FileNode*>& nodes) {
    std::vector<std::string> result;
    for (const FileNode* node : nodes) {
        result.emplace_back(node->name());
    }
    return result;
}

using Names = std::vector<std::string>;

// The account's own Trash, as the program's environment gives it.
ItemTrasher platformTrasher() {
    // The owner is looked up at each call, so call this after SetUp has pointed XDG_DATA_HOME into
    // the temporary folder; otherwise the test would reach for a Trash outside it.
    return trasherFor(std::make_shared<const Trash>(TrashOwner::current()));
}

// The raw names of the entries that stayed, in tray order.
Names failedNames(const TrashMoveResult& result) {
    // This local hides the names() function above, which takes nodes; failures carry their name as
    // a string instead.
    Names names;
    for (const FailedTrayEntry& failure : result.failures) {
        names.push_back(failure.name);
    }
    return names;
}

// A scanned folder whose home Trash lies in the same temporary folder.
class TrayTrashMoveTest : public ::testing::Test {
  protected:
    // The override needs a path that exists only once the disk fixture does, hence the optional
    // filled here. Subclasses that override SetUp must call this one first.
    void SetUp() override {
        disk.folder("data");
        dataHome.emplace("XDG_DATA_HOME", disk.path("data"));
    }

    std::shared_ptr<ScanTree> scan(const std::string& path) {
        ScanProgress progress;
        return scanTree(path, progress);
    }

    // A trashed item is two things: the item under files and its record under info. Both must
    // exist, so an item moved without its record counts as not in the Trash. The name is matched
    // exactly, so an item that landed under another name is not found.
    bool inTrash(std::string_view name) const {
        return std::filesystem::exists(disk.path("data/Trash/files/" + std::string(name))) &&
               std::filesystem::exists(
                   disk.path("data/Trash/info/" + std::string(name) + ".trashinfo"));
    }

    DiskFixture disk;
    // Declared after disk and so destroyed before it: the override ends while the folder it points
    // to is still there.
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
    // Same name, other kind: the tree still holds a file here while the disk now has a folder. The
    // next pair does the reverse.
    std::filesystem::remove(disk.path("scan/became-folder"));
    disk.folder("scan/became-folder");
    std::filesystem::remove(disk.path("scan/became-file"));
    disk.file("scan/became-file", 10);
    std::filesystem::remove_all(disk.path("scan/via"));
    // The path scan/via/inner still resolves, but now through a link to elsewhere/inner. A check
    // that only asked whether the path exists would pass and move a file that was never scanned.
    disk.symbolicLink(disk.path("elsewhere"), "scan/via");

    // Entries 0 and 3 are the two that can move. They stand among failing ones, so the test also
    // shows that a failure does not stop the entries after it.
    const std::vector<FileNode*> entries = {
        root->child("move.txt"),       root->child("gone.txt"),    root->child("became-folder"),
        root->child("folder"),         root->child("became-file"), root->child("sys-config"),
        root->descendant("via/inner"),
    };
    // Taken before the move, while both entries are still part of the tree, so the expected figure
    // does not depend on what the move does to the nodes.
    const std::int64_t expectedFreed = entries[0]->size() + entries[3]->size();
    std::vector<std::string> detachedFirst;
    const TrashMoveResult result =
        trashEntries(entries, *tree, protectNamesStartingWithSys, platformTrasher(),
                     [&](FileNode& entry) { detachedFirst.emplace_back(entry.name()); });

    EXPECT_EQ(names(result.moved), (Names{"move.txt", "folder"}));
    // The callback ran for the two moved entries and for none of the five that failed, in the
    // order of the list.
    EXPECT_EQ(detachedFirst, (Names{"move.txt", "folder"}));
    EXPECT_EQ(failedNames(result),
              (Names{"gone.txt", "became-folder", "became-file", "sys-config", "inner"}));
    // Same order as the failed names above. The last one, "inner", counts as changed and not as
    // gone, since something does answer at its path.
    const std::vector<TrayMoveFailure> reasons = {
        TrayMoveFailure::gone, TrayMoveFailure::changedSinceScan, TrayMoveFailure::changedSinceScan,
        TrayMoveFailure::isProtected, TrayMoveFailure::changedSinceScan};
    // Stops the test on a mismatch, since the loop below indexes both lists with the same counter.
    ASSERT_EQ(result.failures.size(), reasons.size());
    for (std::size_t i = 0; i < reasons.size(); ++i) {
        EXPECT_EQ(result.failures[i].reason, reasons[i]) << result.failures[i].name;
    }
    EXPECT_EQ(result.freedBytes, expectedFreed);
    // The Trash lies in data, beside the scanned folder and not inside it, so the root loses
    // exactly the bytes that were freed.
    EXPECT_EQ(root->size(), before - expectedFreed);
    EXPECT_EQ(root->child("move.txt"), nullptr);
    // The node is read after its move, so a moved entry must be cut from its parent but stay alive
    // as long as the tree is held here.
    EXPECT_EQ(entries[0]->parent(), nullptr);
    EXPECT_NE(root->child("sys-config"), nullptr);

    EXPECT_TRUE(inTrash("move.txt"));
    EXPECT_TRUE(inTrash("folder"));
    EXPECT_TRUE(std::filesystem::exists(disk.path("scan/sys-config")));
    EXPECT_TRUE(std::filesystem::exists(disk.path("elsewhere/inner")));
    EXPECT_FALSE(std::filesystem::exists(disk.path("scan/move.txt")));
}

// The link was already there when the scan ran, so it is part of how the folder was reached.
// Compare AScannedFolderReplacedByALinkMovesNothing, where the link appears after the scan and
// everything is refused.
TEST_F(TrayTrashMoveTest, ARootReachedThroughALinkStillPasses) {
    disk.file("real/item", 100);
    disk.file("real/sub/deeper", 100);
    disk.symbolicLink(disk.path("real"), "link");
    const auto tree = scan(disk.path("link"));
    FileNode* root = tree->root();

    EXPECT_TRUE(isStillInPlace(*root->child("item"), *root));
    EXPECT_TRUE(isStillInPlace(*root->descendant("sub/deeper"), *root));
    EXPECT_FALSE(isStillInPlace(*root, *root)) << "the root itself is never moved";

    // Moves an entry two levels down, and passes {} for the callback: a successful move must also
    // work without one.
    const std::vector<FileNode*> entries = {root->descendant("sub/deeper")};
    const TrashMoveResult result =
        trashEntries(entries, *tree, protectNamesStartingWithSys, platformTrasher(), {});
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

    // Stands in for a Trash that takes nothing: no landing place, no error number, and the general
    // failure. That failure must come out as the words "the Trash couldn't take it".
    const ItemTrasher refuse = [](const ItemAnchor&, std::string_view, bool) {
        return TrashResult{std::nullopt, 0, TrashFailure::failed};
    };
    const TrashMoveResult result =
        trashEntries(entries, *tree, protectNamesStartingWithSys, refuse, {});

    EXPECT_TRUE(result.moved.empty());
    EXPECT_EQ(result.freedBytes, 0);
    EXPECT_EQ(failedNames(result), (Names{"a", "b"}));
    EXPECT_EQ(root->size(), before);
    EXPECT_EQ(trashFailureMessage(result.failures),
              "These items couldn't be moved to the Trash: a (the Trash couldn't take it), b (the "
              "Trash couldn't take it).");
}

TEST_F(TrayTrashMoveTest, AReadOnlyFolderIsNamedAsWhatRefusedNotTheTrash) {
    disk.file("scan/locked/a", 100);
    const auto tree = scan(disk.path("scan"));
    const std::vector<FileNode*> entries = {tree->root()->descendant("locked/a")};
    // Differs from the general refusal in its failure kind, folderReadOnly, which has to survive
    // up to the message so that the user is pointed to the folder and not to the Trash.
    const ItemTrasher readOnly = [](const ItemAnchor&, std::string_view, bool) {
        return TrashResult{std::nullopt, EACCES, TrashFailure::folderReadOnly};
    };
    const TrashMoveResult result =
        trashEntries(entries, *tree, protectNamesStartingWithSys, readOnly, {});
    EXPECT_TRUE(result.moved.empty());
    EXPECT_EQ(trashFailureMessage(result.failures),
              "These items couldn't be moved to the Trash: a (its folder is read-only).");
}

// The trasher is the real one and the file is still on disk, so only the missing parent keeps it
// from moving. Such an entry belongs in neither list: it is not a failure to report.
TEST_F(TrayTrashMoveTest, AnEntryDetachedMeanwhileIsSkippedSilently) {
    disk.file("scan/a", 100);
    const auto tree = scan(disk.path("scan"));
    FileNode* root = tree->root();
    FileNode* a = root->child("a");
    a->removeFromParent();
    const std::vector<FileNode*> entries = {a};

    const TrashMoveResult result =
        trashEntries(entries, *tree, protectNamesStartingWithSys, platformTrasher(), {});
    EXPECT_TRUE(result.moved.empty());
    EXPECT_TRUE(result.failures.empty());
    EXPECT_TRUE(std::filesystem::exists(disk.path("scan/a")));
}

// Items of the same names in a folder the user never scanned: none of them may ever move.
class TrayTrashRaceTest : public TrayTrashMoveTest {
  protected:
    // The base SetUp runs first because it sets up the Trash's location; GoogleTest does not call
    // it for an overriding fixture.
    void SetUp() override {
        TrayTrashMoveTest::SetUp();
        for (const char* name : {"scan/file", "scan/sub/item", "scan/sub/deeper/item", "other/file",
                                 "other/sub/item", "other/sub/deeper/item"}) {
            disk.file(name, 100);
        }
    }

    // Renames `from` aside and puts a link to `target` in its place.
    void swapForLink(const std::string& from, const std::string& target) const {
        // The rename must come first, since symlink fails on a name that is taken. For "scan" the
        // real folder ends up as "scan-aside", so its items stay on disk. The function returns
        // void because the ASSERT macros need that, and a failed one leaves only this function,
        // not the calling test.
        ASSERT_EQ(::rename(from.c_str(), (from + "-aside").c_str()), 0);
        ASSERT_EQ(::symlink(target.c_str(), from.c_str()), 0);
    }

    // The tray entries `names` of a fresh scan of "scan".
    std::vector<FileNode*> entriesOf(const ScanTree& tree,
                                     std::initializer_list<const char*> names) const {
        std::vector<FileNode*> entries;
        for (const char* name : names) {
            // Takes paths below the root, while a failure reports the entry's own name: "sub/item"
            // comes back as "item".
            entries.push_back(tree.root()->descendant(name));
        }
        return entries;
    }
};

TEST_F(TrayTrashRaceTest, AScannedFolderReplacedByALinkMovesNothing) {
    // The scanned folder itself, and a folder above it, each replaced after the scan by a link
    // to a folder holding items of the same names.
    disk.file("top/scan/file", 100);
    disk.file("top/scan/sub/item", 100);
    disk.file("elsewhere/scan/file", 100);
    disk.file("elsewhere/scan/sub/item", 100);
    struct Case {
        const char* what;
        std::string scanned;
        // Held as a function so that it runs after the case's own scan and not when the table is
        // built.
        std::function<void()> swap;
        std::vector<std::string> untouched;
    };
    // Both cases share one disk. The first leaves "scan" as a link, so the second works in "top",
    // which the first never touches.
    const std::vector<Case> cases = {
        {"the scanned folder",
         disk.path("scan"),
         [&] { swapForLink(disk.path("scan"), disk.path("other")); },
         {"other/file", "other/sub/item"}},
        {"a folder above it",
         disk.path("top/scan"),
         [&] { swapForLink(disk.path("top"), disk.path("elsewhere")); },
         {"elsewhere/scan/file", "elsewhere/scan/sub/item"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto tree = scan(c.scanned);
        const std::int64_t before = tree->root()->size();
        c.swap();
        // The entries come from the tree in memory, so they can still be looked up after the swap,
        // and their old paths now lead to the items in the other folder.
        const std::vector<FileNode*> entries = entriesOf(*tree, {"file", "sub/item"});
        const TrashMoveResult result =
            trashEntries(entries, *tree, protectNamesStartingWithSys, platformTrasher(), {});
        EXPECT_TRUE(result.moved.empty());
        EXPECT_EQ(failedNames(result), (Names{"file", "item"}));
        for (const FailedTrayEntry& failure : result.failures) {
            EXPECT_EQ(failure.reason, TrayMoveFailure::changedSinceScan) << failure.name;
        }
        EXPECT_EQ(result.freedBytes, 0);
        EXPECT_EQ(tree->root()->size(), before) << "nothing leaves the tree";
        for (const std::string& name : c.untouched) {
            EXPECT_TRUE(std::filesystem::exists(disk.path(name))) << name;
        }
        EXPECT_FALSE(std::filesystem::exists(disk.path("data/Trash/files/file")));
    }
}

TEST_F(TrayTrashRaceTest, AFolderSwappedForALinkAsItIsOpenedFailsOnlyItsItems) {
    const auto tree = scan(disk.path("scan"));
    // "sub" becomes a link to the unscanned folder at the very moment the move opens the folder
    // of "sub/item": after any check made on the path beforehand.
    detail::TrashCalls calls;
    // Swaps the folder first and then calls the real function, so the refusal under test is the
    // real one's. The folder of "file" is not "sub", so opening it triggers no swap.
    calls.openFolder = [&](int anchor, std::string_view folder) {
        if (folder == "sub") {
            swapForLink(disk.path("scan/sub"), disk.path("other/sub"));
        }
        return openFolderBeneath(anchor, folder);
    };
    const auto trash = std::make_shared<const Trash>(TrashOwner::current(), calls);
    // The entry that fails comes first, so that moving "file" afterwards shows the failure stayed
    // with its own folder.
    const std::vector<FileNode*> entries = entriesOf(*tree, {"sub/item", "file"});
    const TrashMoveResult result =
        trashEntries(entries, *tree, protectNamesStartingWithSys, trasherFor(trash), {});

    EXPECT_EQ(names(result.moved), (Names{"file"}));
    ASSERT_EQ(result.failures.size(), 1U);
    EXPECT_EQ(result.failures[0].name, "item");
    EXPECT_EQ(result.failures[0].reason, TrayMoveFailure::changedSinceScan);
    EXPECT_NE(tree->root()->descendant("sub/item"), nullptr) << "a failed entry stays in the tree";
    // The scanned item now sits in the folder that was set aside, and its namesake behind the link
    // is untouched as well: neither of them was taken.
    EXPECT_TRUE(std::filesystem::exists(disk.path("scan/sub-aside/item")));
    EXPECT_TRUE(std::filesystem::exists(disk.path("other/sub/item")));
    EXPECT_TRUE(inTrash("file"));
    EXPECT_FALSE(std::filesystem::exists(disk.path("data/Trash/files/item")));
}

TEST_F(TrayTrashRaceTest, AnItemSwappedRightBeforeTheRenameIsPutBack) {
    const auto tree = scan(disk.path("scan"));
    // The last look at "file" has passed; then another file takes its name before the rename.
    detail::TrashCalls calls;
    // Works in two steps: "file" becomes "file-aside" within the open parent folder, then
    // other/file takes the name "file". Both are 100-byte regular files, so kind and length do not
    // tell them apart.
    calls.beforeRename = [&](int parent, const std::string& name) {
        ASSERT_EQ(::renameat(parent, name.c_str(), parent, (name + "-aside").c_str()), 0);
        ASSERT_EQ(::rename(disk.path("other/file").c_str(), (disk.path("scan/") + name).c_str()),
                  0);
    };
    const auto trash = std::make_shared<const Trash>(TrashOwner::current(), calls);
    const std::vector<FileNode*> entries = entriesOf(*tree, {"file"});
    const TrashMoveResult result =
        trashEntries(entries, *tree, protectNamesStartingWithSys, trasherFor(trash), {});

    EXPECT_TRUE(result.moved.empty());
    EXPECT_EQ(failedNames(result), (Names{"file"}));
    EXPECT_EQ(result.failures[0].reason, TrayMoveFailure::changedSinceScan);
    // The file that took the name is back at that name, and no record of it stays in the Trash.
    EXPECT_TRUE(std::filesystem::exists(disk.path("scan/file")));
    EXPECT_TRUE(std::filesystem::exists(disk.path("scan/file-aside")));
    // Both halves are checked, since a leftover record under info would list an item the Trash
    // does not hold.
    EXPECT_FALSE(std::filesystem::exists(disk.path("data/Trash/files/file")));
    EXPECT_FALSE(std::filesystem::exists(disk.path("data/Trash/info/file.trashinfo")));
    EXPECT_NE(tree->root()->child("file"), nullptr);
}

TEST_F(TrayTrashRaceTest, ATreeWithoutTheScannedFolderMovesNothing) {
    const auto tree = scan(disk.path("scan"));
    // The scanned folder replaced by another real folder: not a link, yet not the one scanned.
    ASSERT_EQ(::rename(disk.path("scan").c_str(), disk.path("scan-aside").c_str()), 0);
    // The new "scan" has the same layout and names as the old one, so every entry's path still
    // leads to a regular file and no link gives the swap away.
    ASSERT_EQ(::rename(disk.path("other").c_str(), disk.path("scan").c_str()), 0);
    const std::vector<FileNode*> entries = entriesOf(*tree, {"file", "sub/deeper/item"});
    const TrashMoveResult result =
        trashEntries(entries, *tree, protectNamesStartingWithSys, platformTrasher(), {});
    EXPECT_TRUE(result.moved.empty());
    EXPECT_EQ(failedNames(result), (Names{"file", "item"}));
    // After the renames these paths are the items that began under "other", so their presence
    // shows that the unscanned ones stayed put.
    EXPECT_TRUE(std::filesystem::exists(disk.path("scan/file")));
    EXPECT_TRUE(std::filesystem::exists(disk.path("scan/sub/deeper/item")));
}

TEST(TrashFailureMessage, ShowsNamesThatAreNotTextWithReplacementCharacters) {
    // The byte E9 on its own is not valid UTF-8, and a line break would split the message, so each
    // is shown as the replacement character U+FFFD, written below as its UTF-8 bytes EF BF BD.
    const std::vector<FailedTrayEntry> failed = {{"caf\xe9", TrayMoveFailure::gone},
                                                 {"two\nlines", TrayMoveFailure::isProtected}};
    EXPECT_EQ(trashFailureMessage(failed),
              "These items couldn't be moved to the Trash: caf\xef\xbf\xbd (it is no longer "
              "there), two\xef\xbf\xbdlines (it is protected).");
}

// Every reason has its words, so no failed item is named without why it stayed.
TEST(TrashFailureMessage, EveryReasonSaysWhy) {
    // The list is kept by hand: a reason added to the enum is covered only once it gets a row
    // here.
    const struct {
        TrayMoveFailure reason;
        const char* text;
    } cases[] = {
        {TrayMoveFailure::changedSinceScan, "it changed since the scan"},
        {TrayMoveFailure::gone, "it is no longer there"},
        {TrayMoveFailure::isProtected, "it is protected"},
        {TrayMoveFailure::folderReadOnly, "its folder is read-only"},
        {TrayMoveFailure::refused, "the Trash couldn't take it"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(trayFailureReason(c.reason), c.text);
    }
}

}  // namespace
}  // namespace velmora
