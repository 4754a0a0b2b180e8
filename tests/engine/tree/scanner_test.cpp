/*
 * Runs scans over real folders on disk and compares the tree and the counters with what the file
 * system holds. A DiskFixture lays out the files, scanTree fills a ScanProgress while it builds
 * the tree, and factsOf walks the result independently so that the two can be held against each
 * other. Tests that need a race, a refusal or a slow disk use detail::scanTree, whose ScanCalls
 * replace single system steps and whose last argument sets the walkers. Where privileges, mounts
 * or a process-wide limit would disturb other tests, the scan runs in a child process that reports
 * back as a string.
 */
#include "engine/tree/scanner.hpp"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <sched.h>

#include <fcntl.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/tree/tree_walk.hpp"
#include "support/child_process.hpp"
#include "support/disk_fixture.hpp"
#include "support/unprivileged_child.hpp"

namespace velmora {
namespace {

using testing::DiskFixture;
using testing::resultFromChild;

// What a finished tree holds, and whether it keeps the invariants every scan must leave behind:
// each folder finalized, sized as the sum of its children, sorted, and their parent.
struct TreeFacts {
    std::int64_t files = 0;
    std::int64_t folders = 0;
    std::int64_t fileBytes = 0;
    // Starts true and is only ever cleared, so one broken folder anywhere marks the whole tree as
    // unfinished.
    bool finished = true;
};

// Adds up the tree from its nodes alone, without looking at the scan's counters, so that a mistake
// in one of them shows up as a difference.
TreeFacts factsOf(const FileNode* root) {
    TreeFacts facts;
    const auto add = [&facts](const FileNode* node) {
        // Only files add to fileBytes. A folder's size already contains its files, and adding it
        // too would count the same bytes once per level.
        if (!node->isDirectory()) {
            facts.files += 1;
            facts.fileBytes += node->size();
            return;
        }
        facts.folders += 1;
        std::int64_t sum = 0;
        const auto children = node->children();
        for (std::size_t i = 0; i < children.size(); ++i) {
            sum += children[i]->size();
            facts.finished &= children[i]->parent() == node;
            // The first child has nothing in front of it, and the test of i keeps the index from
            // going below zero. Equal neighbours are in order.
            facts.finished &= i == 0 || children[i - 1]->size() >= children[i]->size();
        }
        // A folder adds no bytes of its own: its size is exactly the sum of its children. An empty
        // folder must still have one slot per kind.
        facts.finished &= node->kindSizes().size() == fileKindCount && node->size() == sum;
    };
    // The walk delivers the nodes below its start but not the start itself, so the root is added
    // by hand.
    add(root);
    TreeWalk walk(*root);
    while (const FileNode* node = walk.next()) {
        add(node);
    }
    return facts;
}

// A complete scan: the counters describe exactly the tree.
void expectCountersAgree(const ScanTree& tree, const ScanProgress::State& state) {
    const TreeFacts facts = factsOf(tree.root());
    EXPECT_TRUE(facts.finished);
    EXPECT_EQ(state.files, facts.files);
    // Holds only when every folder in the tree was listed. One that was refused or reached after a
    // cancel stays in the tree without being counted, so the tests with such folders compare the
    // numbers themselves.
    EXPECT_EQ(state.folders, facts.folders);
    EXPECT_EQ(state.bytes, facts.fileBytes);
    EXPECT_EQ(tree.root()->size(), facts.fileBytes);
}

std::vector<std::string> childNames(const FileNode* node) {
    std::vector<std::string> names;
    for (const FileNode* child : node->children()) {
        names.emplace_back(child->name());
    }
    // Children come by size, which depends on how the file system allocates blocks. Sorting by
    // name gives the tests a fixed order to compare with.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Scanner, EmptyFolderGivesAnEmptyRoot) {
    DiskFixture disk;
    disk.folder("Empty");
    ScanProgress progress;
    const auto tree = scanTree(disk.path("Empty"), progress);
    const FileNode* root = tree->root();
    EXPECT_EQ(root->name(), "Empty");
    EXPECT_EQ(root->rootURL(), disk.path("Empty"));
    EXPECT_TRUE(root->isDirectory());
    EXPECT_FALSE(root->isPackage());
    EXPECT_EQ(root->kind(), FileKind::other);
    EXPECT_TRUE(root->children().empty());
    EXPECT_EQ(root->size(), 0);
    const auto state = progress.state();
    // The scanned folder counts as a folder too, so even an empty one gives 1.
    EXPECT_EQ(state.folders, 1);
    EXPECT_EQ(state.files, 0);
    EXPECT_EQ(state.denied, 0);
    EXPECT_EQ(state.current, disk.path("Empty"));
    expectCountersAgree(*tree, state);
}

TEST(Scanner, MeasuresAllocatedBytesOfEveryKindOfEntry) {
    DiskFixture disk;
    disk.file("Photos/PHOTO.JPG", 20000);
    disk.file("Photos/raw/shot.cr2", 9000);
    disk.file("notes.txt", 100);
    disk.file("empty");
    disk.file(".hidden", 5000);
    // The file claims 50,000,000 bytes but has few or no blocks behind them. A scan that took the
    // length instead of the allocated space would be far off here.
    disk.sparseFile("sparse.img", 50'000'000);
    disk.file("bad\xff\xfename", 3000);
    disk.file("line\nbreak", 10);
    // A pipe is neither a regular file nor a folder. It still gets a node and counts as a file.
    ASSERT_EQ(::mkfifo(disk.path("pipe").c_str(), 0644), 0);
    disk.folder("Nested/deeper/still");

    ScanProgress progress;
    const auto tree = scanTree(disk.root(), progress);
    const FileNode* root = tree->root();
    for (const char* name : {"Photos/PHOTO.JPG", "Photos/raw/shot.cr2", "notes.txt", "empty",
                             ".hidden", "sparse.img", "bad\xff\xfename", "line\nbreak", "pipe"}) {
        SCOPED_TRACE(name);
        const FileNode* node = root->descendant(name);
        ASSERT_NE(node, nullptr);
        EXPECT_FALSE(node->isDirectory());
        // The expected size is asked from the file system for each entry, as the number of blocks
        // behind a given length differs between file systems.
        EXPECT_EQ(node->size(), disk.allocated(name));
        EXPECT_TRUE(node->modified().has_value());
    }
    EXPECT_EQ(root->descendant("Photos/PHOTO.JPG")->kind(), FileKind::image);
    EXPECT_EQ(root->descendant("sparse.img")->kind(), FileKind::archive);
    EXPECT_LT(root->descendant("sparse.img")->size(), 50'000'000);
    EXPECT_EQ(root->descendant("pipe")->kind(), FileKind::other);
    ASSERT_NE(root->descendant("Nested/deeper/still"), nullptr);

    struct stat status {};
    ASSERT_EQ(::lstat(disk.path("notes.txt").c_str(), &status), 0);
    // Seconds and nanoseconds are joined into one time point, so a scan that dropped the fraction
    // of a second would fail.
    const auto expectedDate = FileNode::Date{std::chrono::seconds{status.st_mtim.tv_sec} +
                                             std::chrono::nanoseconds{status.st_mtim.tv_nsec}};
    EXPECT_EQ(root->descendant("notes.txt")->modified(), expectedDate);

    const auto state = progress.state();
    // The nine names checked above, the pipe and the empty file included.
    EXPECT_EQ(state.files, 9);
    // The root, Photos, Photos/raw, Nested, Nested/deeper and Nested/deeper/still.
    EXPECT_EQ(state.folders, 6);
    EXPECT_EQ(state.denied, 0);
    expectCountersAgree(*tree, state);
}

TEST(Scanner, HardLinkedFileCountsOnce) {
    DiskFixture disk;
    disk.file("one/movie.mp4", 64 * 1024);
    disk.hardLink("one/movie.mp4", "two/movie.mp4");
    disk.hardLink("one/movie.mp4", "three/copy.mp4");
    ScanProgress progress;
    const auto tree = scanTree(disk.root(), progress);
    const FileNode* root = tree->root();

    const std::int64_t full = disk.allocated("one/movie.mp4");
    std::vector<std::int64_t> sizes;
    for (const char* name : {"one/movie.mp4", "two/movie.mp4", "three/copy.mp4"}) {
        const FileNode* node = root->descendant(name);
        ASSERT_NE(node, nullptr) << name;
        sizes.push_back(node->size());
    }
    // Which of the three names is met first is up to the scan. Sorting the sizes leaves the rule
    // that matters: one name carries all the bytes and the other two carry none.
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<std::int64_t>{0, 0, full}));
    EXPECT_EQ(root->size(), full);
    const auto state = progress.state();
    // Each name is a file to the counter, though the bytes are counted for one of them only.
    EXPECT_EQ(state.files, 3);
    expectCountersAgree(*tree, state);
}

// Covers a link to a folder, one to a file, one to nothing and one to itself. Following the first
// two would bring 256 KiB from outside the scanned folder into the total.
TEST(Scanner, SymbolicLinksAreNeitherFollowedNorCounted) {
    DiskFixture disk;
    disk.file("big/data.bin", 256 * 1024);
    disk.file("Scanned/small.txt", 10);
    disk.symbolicLink(disk.path("big"), "Scanned/to-folder");
    disk.symbolicLink("../big/data.bin", "Scanned/to-file");
    disk.symbolicLink("nowhere", "Scanned/dangling");
    disk.symbolicLink("loop", "Scanned/loop");
    ScanProgress progress;
    const auto tree = scanTree(disk.path("Scanned"), progress);
    EXPECT_EQ(childNames(tree->root()), std::vector<std::string>{"small.txt"});
    EXPECT_EQ(tree->root()->size(), disk.allocated("Scanned/small.txt"));
    expectCountersAgree(*tree, progress.state());
}

// Links are skipped below the root only. A path the caller names is followed, and the root keeps
// the name it was asked for, not that of its target.
TEST(Scanner, ScannedPathMayItselfBeALink) {
    DiskFixture disk;
    disk.file("real/a.txt", 10);
    disk.symbolicLink(disk.path("real"), "alias");
    ScanProgress progress;
    const auto tree = scanTree(disk.path("alias"), progress);
    EXPECT_EQ(tree->root()->name(), "alias");
    EXPECT_EQ(childNames(tree->root()), std::vector<std::string>{"a.txt"});
}

TEST(Scanner, RootPathIsStoredAbsoluteAndStandardized) {
    DiskFixture disk;
    disk.file("Folder/a.txt", 10);
    const std::string relative =
        std::filesystem::relative(disk.path("Folder"), std::filesystem::current_path()).string();
    // Makes sure the first two cases really are relative; with an absolute path they would test
    // nothing.
    ASSERT_FALSE(relative.starts_with('/'));
    // A relative path, one with a trailing slash and one with dot parts must all end as the same
    // root path, because the URLs of all nodes are built on it.
    for (const std::string& given : {relative, relative + "/", disk.path("Folder/../Folder/./")}) {
        SCOPED_TRACE(given);
        ScanProgress progress;
        const auto tree = scanTree(given, progress);
        EXPECT_EQ(tree->root()->rootURL(), disk.path("Folder"));
        EXPECT_EQ(tree->root()->name(), "Folder");
        const FileNode* file = tree->root()->descendant("a.txt");
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->url(), disk.path("Folder/a.txt"));
    }
}

TEST(Scanner, EntryThatVanishesAfterTheListingIsCountedAndLeftOut) {
    DiskFixture disk;
    disk.file("Folder/kept.txt", 10);
    disk.file("Folder/gone.txt", 5000);
    disk.folder("Folder/gone-folder");
    // The entries are removed for real between the listing and their statx.
    detail::ScanCalls calls;
    // Runs in place of the step that fetches an entry's facts. The name is already in the listing
    // by then, so removing it here, relative to the open folder, puts the loss exactly between the
    // two steps.
    calls.facts = [](int folder, const char* name, std::uint64_t device) {
        const std::string_view entry(name);
        if (entry == "gone.txt") {
            ::unlinkat(folder, name, 0);
        } else if (entry == "gone-folder") {
            ::unlinkat(folder, name, AT_REMOVEDIR);
        }
        return DirectoryReader::facts(folder, name, device);
    };
    ScanProgress progress;
    const auto tree = detail::scanTree(disk.root(), progress, calls);
    const auto state = progress.state();
    // The file and the folder both count as vanished and neither as denied: nothing refused the
    // user, the entries were just gone.
    EXPECT_EQ(state.vanished, 2);
    EXPECT_EQ(state.denied, 0);
    EXPECT_EQ(childNames(tree->root()->descendant("Folder")), std::vector<std::string>{"kept.txt"});
    expectCountersAgree(*tree, state);
}

TEST(Scanner, FolderReplacedWhileClimbingBackIsFoundAgainByName) {
    // A chain deeper than the folders one walk keeps open, with a side folder at every level:
    // climbing back opens ".." of a closed folder, and here ".." leads somewhere else, as it
    // would after the subtree was moved. The walk must notice and not list the other place.
    DiskFixture disk;
    constexpr int depth = 40;
    std::string relative = "tree";
    for (int level = 0; level < depth; ++level) {
        // Names differ per level so that, in whatever order the file system lists them, some
        // side folders come after the chain and are opened after the climb back.
        const std::string suffix = std::to_string(level);
        // The same folder names exist under decoy, so a walk that came out there could open them
        // without an error. Only the file inside, real.txt or decoy.txt, gives the wrong place
        // away.
        for (const std::string side : {"a", "b", "c", "d"}) {
            disk.file(relative + "/" + side + suffix + "/real.txt", 10);
            disk.file("decoy/" + side + suffix + "/decoy.txt", 10);
        }
        relative += "/n" + suffix;
    }
    disk.file(relative + "/bottom.txt", 10);
    const FileDescriptor decoy = openFolder(disk.path("decoy").c_str());
    ASSERT_TRUE(decoy);

    // One walker walks the whole chain and must climb back; with several, how deep each walk
    // goes is up to the schedule, and the tree must come out the same.
    for (const std::size_t walkers : {1u, 8u}) {
        // Several walkers may call the hook at once, so the count is atomic.
        std::atomic<int> redirected = 0;
        detail::ScanCalls calls;
        calls.openSubfolder = [&](int parent, const char* name) {
            // Only the climb is diverted; folders opened by name are the real ones. The duplicate
            // gives the walk a descriptor it can close without closing decoy.
            if (std::string_view(name) == "..") {
                redirected += 1;
                return FileDescriptor(::dup(decoy.get()));
            }
            return openSubfolder(parent, name);
        };
        ScanProgress progress;
        const auto tree = detail::scanTree(disk.path("tree"), progress, calls, walkers);
        const auto state = progress.state();
        // Shows that the climb took place at all; without it the checks below would pass for the
        // wrong reason.
        if (walkers == 1) {
            EXPECT_GT(redirected.load(), 0);
        }
        EXPECT_EQ(state.denied, 0) << walkers;
        // One bottom.txt and four real.txt on each of 40 levels: 161.
        EXPECT_EQ(state.files, 1 + 4 * depth) << walkers;
        // The scanned folder, then four side folders and one link of the chain per level: 1 + 5 *
        // 40 = 201.
        EXPECT_EQ(state.folders, 1 + 5 * depth) << walkers;
        expectCountersAgree(*tree, state);
        TreeWalk walk(*tree->root());
        while (const FileNode* node = walk.next()) {
            EXPECT_NE(node->name(), "decoy.txt") << node->url();
        }
    }
}

// Names that are control entries on some other systems' volumes are ordinary files and folders
// here; leaving them out would make their bytes vanish from every total.
TEST(Scanner, NamesSpecialElsewhereAreCountedInEveryFolder) {
    DiskFixture disk;
    for (const char* name : {".vol", ".file", ".nofollow", ".resolve"}) {
        // Each name is tried as a file in the root and as a folder inside inner, so that neither
        // the depth nor the type of the entry makes a difference.
        disk.file(name, 4096);
        disk.file(std::string("inner/") + name + "/content", 4096);
    }
    ScanProgress progress;
    const auto tree = scanTree(disk.root(), progress);
    EXPECT_EQ(childNames(tree->root()),
              (std::vector<std::string>{".file", ".nofollow", ".resolve", ".vol", "inner"}));
    EXPECT_EQ(childNames(tree->root()->child("inner")),
              (std::vector<std::string>{".file", ".nofollow", ".resolve", ".vol"}));
    const auto state = progress.state();
    // Four files in the root and one called content in each of the four folders.
    EXPECT_EQ(state.files, 8);
    EXPECT_GE(tree->root()->child(".vol")->size(), 4096);
    expectCountersAgree(*tree, state);
}

TEST(Scanner, PackagesAreMeasuredLikeFoldersAndFlagged) {
    DiskFixture disk;
    // The capital .APP checks that the ending is recognized whatever its case.
    disk.file("Applications/Editor.APP/Contents/Resources/icon.png", 40000);
    disk.file("Applications/Editor.APP/Contents/MacOS/editor", 10000);
    disk.file("Disk.sparsebundle/bands/0", 8000);
    disk.file("Plain.folder/x.txt", 100);
    ScanProgress progress;
    const auto tree = scanTree(disk.root(), progress);
    const FileNode* root = tree->root();

    const FileNode* app = root->descendant("Applications/Editor.APP");
    ASSERT_NE(app, nullptr);
    EXPECT_TRUE(app->isPackage());
    EXPECT_EQ(app->kind(), FileKind::app);
    EXPECT_EQ(app->size(), disk.allocated("Applications/Editor.APP/Contents/Resources/icon.png") +
                               disk.allocated("Applications/Editor.APP/Contents/MacOS/editor"));
    // Picture and binary are both booked as app, so this one slot holds the whole size of the
    // package.
    EXPECT_EQ(app->bytesOfKind(FileKind::app), app->size());
    // Only the folder with the ending is the package. What lies inside is an ordinary folder and
    // can be opened as one.
    const FileNode* contents = app->child("Contents");
    EXPECT_FALSE(contents->isPackage());
    EXPECT_EQ(contents->kind(), FileKind::other);

    const FileNode* bundle = root->child("Disk.sparsebundle");
    EXPECT_TRUE(bundle->isPackage());
    EXPECT_EQ(bundle->kind(), FileKind::other);
    // A dot in the name is not enough; the ending has to be one that marks a package.
    EXPECT_FALSE(root->child("Plain.folder")->isPackage());
    expectCountersAgree(*tree, progress.state());
}

TEST(Scanner, RootInsideAPackageIsFlagged) {
    DiskFixture disk;
    disk.file("Tool.app/Contents/Resources/picture.png", 30000);
    disk.file("Folder/picture.png", 30000);
    struct Case {
        const char* relative;
        bool isPackage;
    };
    // The scan begins below the package's own folder in two of the cases, so the flag can only
    // come from looking at the folders above the root.
    for (const Case& c : {Case{"Tool.app", true}, Case{"Tool.app/Contents", true},
                          Case{"Tool.app/Contents/Resources", true}, Case{"Folder", false}}) {
        SCOPED_TRACE(c.relative);
        ScanProgress progress;
        const auto tree = scanTree(disk.path(c.relative), progress);
        const FileNode* root = tree->root();
        EXPECT_EQ(root->isPackage(), c.isPackage);
        // Even when the root is Tool.app itself its kind is other, unlike the same folder met
        // below a root.
        EXPECT_EQ(root->kind(), FileKind::other);
        // A package root keeps all its bytes in its own kind, other.
        EXPECT_EQ(root->bytesOfKind(FileKind::other) == root->size(), c.isPackage);
        // Needed for the check before it: in an empty folder both sides would be 0 and equal,
        // whether it is a package or not.
        EXPECT_GT(root->size(), 0);
    }
}

TEST(Scanner, InsidePackageLooksAtTheFolderAndEveryOneAbove) {
    DiskFixture disk;
    disk.folder("Tool.app/Contents");
    disk.file("Fake.app", 10);
    disk.folder("Plain/Inner");
    struct Case {
        std::string path;
        bool inside;
    };
    // Dot parts are resolved before the question is asked. "Tool.app/Contents/.." is Tool.app and
    // so inside, while "Tool.app/.." is the folder that holds it and is not. An ending counts only
    // on a folder that exists.
    const std::vector<Case> cases = {
        {disk.path("Tool.app"), true},
        {disk.path("Tool.app/Contents"), true},
        {disk.path("Tool.app/Contents/../Contents/."), true},
        {disk.path("Tool.app/Contents/.."), true},
        {disk.path("Tool.app/.."), false},
        {disk.path("Fake.app"), false},  // a file is not a package
        {disk.path("Missing.app/Inner"), false},
        {disk.path("Plain/Inner"), false},
        {"/", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isInsidePackage(c.path), c.inside) << c.path;
    }
}

TEST(Scanner, PathThatCannotBeListedCountsAsDenied) {
    DiskFixture disk;
    disk.file("plain.txt", 100);
    // A file, a path that does not exist and an empty string: three ways in which the root cannot
    // be listed.
    for (const std::string& path : {disk.path("plain.txt"), disk.path("missing"), std::string()}) {
        SCOPED_TRACE(path);
        ScanProgress progress;
        const auto tree = scanTree(path, progress);
        // A scan that fails at its root still returns a tree with a finished, empty root, so
        // callers have a node to show.
        ASSERT_NE(tree->root(), nullptr);
        EXPECT_TRUE(tree->root()->children().empty());
        EXPECT_EQ(tree->root()->size(), 0);
        EXPECT_EQ(tree->root()->kindSizes().size(), fileKindCount);
        const auto state = progress.state();
        // The root is counted as denied instead of as a folder, not in addition.
        EXPECT_EQ(state.denied, 1);
        EXPECT_EQ(state.folders, 0);
        EXPECT_EQ(state.files, 0);
    }
}

TEST(Scanner, DeniedFoldersStayEmptyAndAreCounted) {
    DiskFixture disk;
    disk.file("readable.txt", 1000);
    disk.file("box/locked/secret.txt", 5000);
    disk.file("box/searchonly/secret.txt", 5000);
    disk.file("box/listonly/hidden.txt", 5000);
    // With no permission a folder can be neither read nor searched. 0111 allows going through it
    // but not listing its names, and 0444 allows the names but not reaching the entries behind
    // them.
    disk.mode("box/locked", 0);
    disk.mode("box/searchonly", 0111);
    disk.mode("box/listonly", 0444);

    // The root holds one folder, so the whole scan runs in the child's only thread.
    const auto result = resultFromChild([&] {
        // Permission bits do not hold back root, so the scan has to run under an account they
        // apply to.
        if (!testing::becomeNobody()) {
            return std::string("cannot drop privileges");
        }
        // The test's folder may lie below one this account cannot enter. That says nothing about
        // the scanner, so the test is skipped and not failed.
        if (::access(disk.root().c_str(), R_OK | X_OK) != 0) {
            return std::string("skip");
        }
        ScanProgress progress;
        const auto tree = scanTree(disk.root(), progress);
        const auto state = progress.state();
        const FileNode* box = tree->root()->child("box");
        // Everything goes into one string, as the parent sees nothing of the child's memory.
        // Expected are 2 denied (locked and searchonly), 3 folders (the root, box and listonly)
        // and 1 file, readable.txt.
        std::string report = "denied " + std::to_string(state.denied) + " folders " +
                             std::to_string(state.folders) + " files " +
                             std::to_string(state.files) + " size " +
                             std::to_string(tree->root()->size());
        for (const char* name : {"locked", "searchonly", "listonly"}) {
            // A lost node is reported as missing instead of being read through a null pointer, so
            // the comparison in the parent can show what went wrong.
            const FileNode* node = box == nullptr ? nullptr : box->child(name);
            report += std::string(" ") + name + " " +
                      (node == nullptr ? std::string("missing")
                                       : std::to_string(node->children().size()) + "/" +
                                             std::to_string(node->size()));
        }
        return report;
    });
    ASSERT_TRUE(result.has_value());
    if (*result == "skip") {
        GTEST_SKIP() << "the temporary folder is out of reach of an unprivileged account";
    }
    // listonly can be read but not searched: it is listed, and every entry whose facts cannot
    // be fetched is left out.
    EXPECT_EQ(*result, "denied 2 folders 3 files 1 size " +
                           std::to_string(disk.allocated("readable.txt")) +
                           " locked 0/0 searchonly 0/0 listonly 0/0");
}

TEST(Scanner, TellsTheUsersOwnShutFoldersFromTheSystems) {
    DiskFixture disk;
    disk.file("box/mine/secret.txt", 5000);
    disk.file("box/theirs/secret.txt", 5000);
    disk.mode("box/mine", 0);
    disk.mode("box/theirs", 0);
    // Run as root, the folder "mine" is handed to the account the scan runs as; otherwise the
    // test's own account owns both, and both are its own.
    const bool asRoot = ::geteuid() == 0;
    if (asRoot) {
        // Only "mine" changes hands. "theirs" stays with root, so the scan meets one shut folder
        // it owns and one it does not.
        ASSERT_EQ(
            ::chown((disk.root() + "/box/mine").c_str(), testing::nobodyID, testing::nobodyID), 0);
    }
    const auto result = resultFromChild([&] {
        if (!testing::becomeNobody()) {
            return std::string("cannot drop privileges");
        }
        if (::access(disk.root().c_str(), R_OK | X_OK) != 0) {
            return std::string("skip");
        }
        ScanProgress progress;
        scanTree(disk.root(), progress);
        const auto state = progress.state();
        // The own folders are part of the denied ones and not a second group, so with two shut
        // folders denied is 2 in either case.
        return "denied " + std::to_string(state.denied) + " own " + std::to_string(state.deniedOwn);
    });
    ASSERT_TRUE(result.has_value());
    if (*result == "skip") {
        GTEST_SKIP() << "the temporary folder is out of reach of an unprivileged account";
    }
    // Started as root, just the folder handed over belongs to the scanning account. Started as
    // anyone else, both do.
    EXPECT_EQ(*result, asRoot ? "denied 2 own 1" : "denied 2 own 2");
}

// Below the scanned folder only a folder the system refuses to open is one the user cannot read;
// one removed, renamed or replaced while the scan runs (a build or a cache at work) is just gone.
// The scanned folder itself counts whatever keeps it from being listed.
TEST(Scanner, OnlyRefusedFoldersBelowTheRootCountAsDenied) {
    enum class Change : std::uint8_t { removed, renamed, replacedByFile, refused, notPermitted };
    struct Case {
        const char* folder;  // the name whose first opening meets the change
        Change change;
        std::int64_t denied;
    };
    // The name "." is how the scanned folder itself is opened. Removed below the root costs
    // nothing, while the same change at the root counts as 1.
    const Case cases[] = {
        {"target", Change::removed, 0},        {"target", Change::renamed, 0},
        {"target", Change::replacedByFile, 0}, {"target", Change::refused, 1},
        {"target", Change::notPermitted, 1},   {".", Change::removed, 1},
    };
    for (const Case& c : cases) {
        for (const std::size_t walkers : {1u, 8u}) {
            SCOPED_TRACE(std::string(c.folder) + " change " +
                         std::to_string(static_cast<int>(c.change)) + " walkers " +
                         std::to_string(walkers));
            DiskFixture disk;
            disk.file("box/target/inner/deep.txt", 10);
            disk.file("box/kept/f.txt", 10);
            // Side folders give the other walkers something to do while one of them meets the
            // change.
            for (int side = 0; side < 8; ++side) {
                disk.file("side" + std::to_string(side) + "/sub/f.txt", 10);
            }
            std::atomic<bool> changed = false;
            detail::ScanCalls calls;
            calls.openSubfolder = [&](int parent, const char* name) {
                // The name is compared first, so opening other folders does not use up the flag.
                // The exchange lets one call through even with several walkers; later openings go
                // straight to the real function.
                if (std::string_view(name) != c.folder || changed.exchange(true)) {
                    return openSubfolder(parent, name);
                }
                switch (c.change) {
                    case Change::removed:
                        // The root is not removed for real. The hook only answers as the system
                        // would for a missing folder, and the fixture stays whole.
                        if (std::string_view(name) == ".") {
                            errno = ENOENT;
                            return FileDescriptor();
                        }
                        std::filesystem::remove_all(disk.path("box/target"));
                        break;
                    case Change::renamed:
                        std::filesystem::rename(disk.path("box/target"), disk.path("box/moved"));
                        break;
                    case Change::replacedByFile:
                        std::filesystem::remove_all(disk.path("box/target"));
                        // By now box has been listed with target as a folder, so the scan goes on
                        // to open a plain file as one and fails.
                        disk.file("box/target", 10);
                        break;
                    case Change::refused:
                        // The reason travels in errno alone, since the returned descriptor is
                        // simply empty. It is set right before the return so that no other call
                        // can overwrite it.
                        errno = EACCES;
                        return FileDescriptor();
                    case Change::notPermitted:
                        errno = EPERM;
                        return FileDescriptor();
                }
                // After a real change on disk the real opening runs and fails with whatever error
                // the system gives.
                return openSubfolder(parent, name);
            };
            ScanProgress progress;
            const auto tree = detail::scanTree(disk.root(), progress, calls, walkers);
            const auto state = progress.state();
            // Without this a scan that never opened the folder through the hook would pass the
            // cases that expect 0.
            EXPECT_TRUE(changed.load());
            EXPECT_EQ(state.denied, c.denied);
            // The folder that was not listed stays in the tree, empty, and is not counted.
            const TreeFacts facts = factsOf(tree->root());
            EXPECT_TRUE(facts.finished);
            EXPECT_EQ(state.folders, facts.folders - 1);
            EXPECT_EQ(state.files, facts.files);
            EXPECT_EQ(state.bytes, facts.fileBytes);
            if (std::string_view(c.folder) == "target") {
                const FileNode* target = tree->root()->descendant("box/target");
                ASSERT_NE(target, nullptr);
                EXPECT_TRUE(target->children().empty());
                // The eight files in the side folders and box/kept/f.txt. deep.txt lay below the
                // folder that was not listed.
                EXPECT_EQ(state.files, 9);
            }
        }
    }
}

TEST(Scanner, OtherVolumesAreNotEntered) {
    DiskFixture disk;
    disk.file("box/plain.txt", 1000);
    disk.folder("box/tmpfs");
    // source is later mounted on bound as well. Both then belong to the same file system and carry
    // the same device number, so the device alone does not tell the mount apart, and inside.txt
    // could be counted twice.
    disk.file("box/source/inside.txt", 7000);
    disk.folder("box/bound");

    const auto result = resultFromChild([&] {
        // Mounting needs a namespace of its own, and marking everything below "/" as private keeps
        // the new mounts from spreading to the rest of the system. They disappear together with
        // the child. Any step that is not permitted skips the test.
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", disk.path("box/tmpfs").c_str(), "tmpfs", 0, "size=4m") != 0 ||
            ::mount(disk.path("box/source").c_str(), disk.path("box/bound").c_str(), nullptr,
                    MS_BIND, nullptr) != 0) {
            return std::string("skip");
        }
        // Written after the mount, so the bytes lie on the other volume; written earlier they
        // would be hidden beneath it.
        disk.file("box/tmpfs/on-tmpfs.bin", 100'000);
        ScanProgress progress;
        const auto tree = scanTree(disk.root(), progress);
        std::string names;
        for (const FileNode* child : tree->root()->child("box")->children()) {
            names += std::string(child->name()) + " ";
        }
        return names + "size " + std::to_string(tree->root()->size());
    });
    ASSERT_TRUE(result.has_value());
    if (*result == "skip") {
        GTEST_SKIP() << "no permission to mount in a private namespace";
    }
    // Only the folder where the mounts were attached changes: both are left out, and so are
    // their bytes.
    const std::int64_t expected =
        disk.allocated("box/plain.txt") + disk.allocated("box/source/inside.txt");
    EXPECT_TRUE(result->find("tmpfs") == std::string::npos) << *result;
    // No file here has "bound" in its name, so finding it could only mean that the mount point was
    // taken into the tree.
    EXPECT_TRUE(result->find("bound") == std::string::npos) << *result;
    EXPECT_TRUE(result->find("source") != std::string::npos) << *result;
    EXPECT_TRUE(result->ends_with("size " + std::to_string(expected))) << *result;
}

TEST(Scanner, CancelledBeforeStartListsNothing) {
    DiskFixture disk;
    disk.file("a/b.txt", 100);
    ScanProgress progress;
    // The flag is set before the scan starts, so not even the root is listed. It is neither a
    // counted folder nor a denied one, yet its kind array is in place.
    progress.cancel();
    const auto tree = scanTree(disk.root(), progress);
    ASSERT_NE(tree->root(), nullptr);
    EXPECT_TRUE(tree->root()->children().empty());
    EXPECT_EQ(tree->root()->kindSizes().size(), fileKindCount);
    const auto state = progress.state();
    EXPECT_EQ(state.folders, 0);
    EXPECT_EQ(state.files, 0);
    EXPECT_EQ(state.denied, 0);
    EXPECT_TRUE(state.cancelled);
}

TEST(Scanner, CancelledDuringScanReturnsAFinishedPartialTree) {
    DiskFixture disk;
    std::int64_t folderCount = 1;
    for (int a = 0; a < 4; ++a) {
        for (int b = 0; b < 4; ++b) {
            for (int c = 0; c < 40; ++c) {
                disk.file("p" + std::to_string(a) + "/q" + std::to_string(b) + "/r" +
                              std::to_string(c) + "/f.txt",
                          10);
            }
            // The 40 r folders and the q folder around them. With one p folder for each four of
            // these and the root, the total is 1 + 4 * (4 * 41 + 1) = 661.
            folderCount += 41;
        }
        folderCount += 1;
    }
    // When the scan gets cancelled is up to the threads; a run where it had already finished
    // is tried again, and the invariants are checked on every run.
    bool stoppedEarly = false;
    for (int attempt = 0; attempt < 20 && !stoppedEarly; ++attempt) {
        ScanProgress progress;
        std::atomic<bool> done = false;
        std::thread canceller([&] {
            // Waits until a second folder is counted, so that the cancel falls into a running
            // scan. The done flag ends the loop should the scan return first.
            while (!done && progress.state().folders < 2) {
            }
            progress.cancel();
        });
        const auto tree = scanTree(disk.root(), progress);
        done = true;
        // The thread must have finished before progress is read: its cancel would otherwise change
        // the state between the checks, and the thread uses locals that end with this round.
        canceller.join();

        const auto state = progress.state();
        const TreeFacts facts = factsOf(tree->root());
        EXPECT_TRUE(facts.finished);
        EXPECT_EQ(state.files, facts.files);
        EXPECT_EQ(state.bytes, facts.fileBytes);
        // Folders found but not yet listed when the flag was seen are in the tree and not in the
        // counter, so the counter may be smaller but not larger.
        EXPECT_LE(state.folders, facts.folders);
        EXPECT_LE(facts.folders, folderCount);
        EXPECT_TRUE(state.cancelled);
        EXPECT_EQ(progress.state(), state);  // nothing runs on after the scan returned
        stoppedEarly = state.folders < folderCount;
    }
    // At least one of the attempts must have been cut short, or the checks for a partial tree
    // never met one.
    EXPECT_TRUE(stoppedEarly);
}

TEST(Scanner, DeepTreeNeedsFewDescriptors) {
    DiskFixture disk;
    constexpr int depth = 300;
    std::string relative = "x/y";
    for (int level = 0; level < depth; ++level) {
        relative += "/a";
        // Swaps the last letter to make a sibling b beside each a. Every level then has two
        // folders, so the walk cannot just run down a single chain.
        disk.folder(relative.substr(0, relative.size() - 1) + "b");
    }
    disk.file(relative + "/bottom.txt", 100);

    // Few descriptors are left free: keeping one open per level would run out long before the
    // bottom.
    int highest = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        highest = std::max(highest, std::stoi(entry.path().filename().string()));
    }
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit tight = saved;
    // The limit is one above the highest number allowed. Counting from the highest descriptor in
    // use leaves about 40 for a chain of more than 300 folders.
    tight.rlim_cur = static_cast<rlim_t>(highest + 1 + 40);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
    // The low limit holds for the whole process, so it is put back right after the scan and before
    // any assertion.
    ScanProgress progress;
    const auto tree = scanTree(disk.root(), progress);
    ::setrlimit(RLIMIT_NOFILE, &saved);

    const auto state = progress.state();
    EXPECT_EQ(state.denied, 0);
    // The root, x and y, then a and b on each of 300 levels: 603.
    EXPECT_EQ(state.folders, 3 + 2 * depth);
    EXPECT_EQ(state.files, 1);
    EXPECT_NE(tree->root()->descendant(relative + "/bottom.txt"), nullptr);
    expectCountersAgree(*tree, state);
}

// Every node of a tree in its order, with everything a screen shows of it.
std::vector<std::string> describe(const FileNode* root) {
    std::vector<std::string> lines;
    TreeWalk walk(*root);
    while (const FileNode* node = walk.next()) {
        // A node without a date is written as -1, so that a missing date and a present one give
        // different lines.
        const auto modified = node->modified() ? node->modified()->time_since_epoch().count() : -1;
        // The depth belongs to the line because a name alone does not show where a node hangs. As
        // the lines keep the order of the walk, comparing two lists compares the order of siblings
        // too.
        lines.push_back(std::to_string(walk.depth()) + " " + std::string(node->name()) + " " +
                        std::to_string(node->size()) + " " +
                        std::to_string(static_cast<int>(node->kind())) + " " +
                        (node->isDirectory() ? "d" : "f") + (node->isPackage() ? "p" : "") + " " +
                        std::to_string(modified));
    }
    // The walk leaves out the root, and its size is added here.
    lines.push_back("root " + std::to_string(root->size()));
    return lines;
}

TEST(Scanner, AnyNumberOfWalkersGivesTheSameTree) {
    // A home two levels down beside a large sibling, both deep enough that walkers hand work
    // to each other well below the top levels.
    DiskFixture disk;
    for (int a = 0; a < 12; ++a) {
        for (int b = 0; b < 12; ++b) {
            disk.file("var/cache" + std::to_string(a) + "/" + std::to_string(b) + "/blob.bin",
                      static_cast<std::size_t>(100 * (a + 1) + b));
        }
    }
    std::string chain = "home/ann";
    for (int level = 0; level < 30; ++level) {
        chain += "/level" + std::to_string(level);
        for (int side = 0; side < 3; ++side) {
            const std::string folder = chain + "-side" + std::to_string(side);
            disk.file(folder + "/photo.jpg", static_cast<std::size_t>(4096 * side));
            // Two files of equal size in one folder: their order must not depend on which walker
            // listed it or when.
            disk.file(folder + "/same-size-a.txt", 10);
            disk.file(folder + "/same-size-b.txt", 10);
        }
    }
    disk.file(chain + "/Tool.app/Contents/bin", 5000);
    disk.file("home/bob/notes.txt", 20);

    struct Result {
        std::vector<std::string> tree;
        ScanProgress::State state;
    };
    const auto scan = [&](std::size_t walkers) {
        ScanProgress progress;
        const auto tree = detail::scanTree(disk.root(), progress, detail::ScanCalls{}, walkers);
        expectCountersAgree(*tree, progress.state());
        auto state = progress.state();
        state.current.clear();  // the folder listed last depends on the schedule
        return Result{describe(tree->root()), state};
    };
    const Result alone = scan(1);
    // In order: the root, var, 12 caches with 144 folders in them, home, ann and bob, 30 levels of
    // one folder with three beside it, and Tool.app with Contents. That makes 283.
    EXPECT_EQ(alone.state.folders, 1 + 1 + 12 + 144 + 1 + 2 + 30 * 4 + 2);
    EXPECT_EQ(alone.state.denied, 0);
    for (const std::size_t walkers : {2u, 8u}) {
        // The schedule differs from run to run, so each number of walkers gets three chances to
        // come out differently.
        for (int attempt = 0; attempt < 3; ++attempt) {
            const Result shared = scan(walkers);
            EXPECT_EQ(shared.tree, alone.tree) << walkers;
            EXPECT_EQ(shared.state, alone.state) << walkers;
        }
    }
}

TEST(Scanner, CancelledDeepInAWalkStopsEveryWalker) {
    // Cancelled from inside the walk, at a folder far below the levels that get their own
    // walkers at the start.
    DiskFixture disk;
    std::string chain = "deep";
    for (int level = 0; level < 60; ++level) {
        chain += "/n" + std::to_string(level);
        disk.file(chain + "-side/f.txt", 10);
        if (level == 40) {
            // Lies in n40, with n41 beside it, so the cancel comes with a large part of the chain
            // still ahead.
            disk.file(chain + "/stop-here", 10);
        }
    }
    for (int wide = 0; wide < 50; ++wide) {
        disk.file("wide/w" + std::to_string(wide) + "/x/f.txt", 10);
    }
    const std::int64_t allFolders = 1 + 1 + 60 * 2 + 1 + 50 * 2;
    for (const std::size_t walkers : {1u, 8u}) {
        ScanProgress progress;
        detail::ScanCalls calls;
        // Cancels at the moment the entry is examined and then fetches its facts as usual, so the
        // flag rises in the middle of a folder's listing.
        calls.facts = [&progress](int folder, const char* name, std::uint64_t device) {
            if (std::string_view(name) == "stop-here") {
                progress.cancel();
            }
            return DirectoryReader::facts(folder, name, device);
        };
        const auto tree = detail::scanTree(disk.root(), progress, calls, walkers);
        const auto state = progress.state();
        const TreeFacts facts = factsOf(tree->root());
        EXPECT_TRUE(facts.finished) << walkers;
        EXPECT_EQ(state.files, facts.files) << walkers;
        EXPECT_EQ(state.bytes, facts.fileBytes) << walkers;
        EXPECT_LT(state.folders, allFolders) << walkers;
        // The folder that saw the flag finished its listing; nothing below it was listed.
        const FileNode* stopped = tree->root()->descendant(chain.substr(0, chain.find("/n41")));
        // The path was cut in front of "/n41" and therefore ends at n40, the folder that holds
        // stop-here.
        ASSERT_NE(stopped, nullptr) << walkers;
        EXPECT_NE(stopped->child("stop-here"), nullptr) << walkers;
        EXPECT_TRUE(stopped->child("n41")->children().empty()) << walkers;
        EXPECT_EQ(progress.state(), state);  // nothing runs on after the scan returned
    }
}

// A walker that waits on the disk gets company: the scan adds walkers while its walkers read from
// the disk in slow stretches, never beyond the most it may have, and the tree comes out whole
// whenever they join. Slow stretches without reads (walkers waiting on each other's locks, or
// preempted, on a warm disk) add none: more walkers would only wait more.
TEST(Scanner, WalkersAreAddedWhileTheyWaitOnTheDisk) {
    DiskFixture disk;
    constexpr int folders = 200;
    for (int folder = 0; folder < folders; ++folder) {
        disk.file("d" + std::to_string(folder) + "/sub/f.txt", 10);
    }
    struct Case {
        std::size_t most;
        std::uint64_t readsPerLook;
        bool grows;
    };
    // The first case may not grow because one walker is its most. The second reads from the disk
    // and has room for three. The third has the same room but no reads, so slowness alone must not
    // add a walker.
    for (const Case& test : {Case{1, 8, false}, Case{3, 8, true}, Case{3, 0, false}}) {
        SCOPED_TRACE(::testing::Message() << test.most << " " << test.readsPerLook);
        // Every look at a walker's pace finds a slow stretch.
        std::atomic<std::int64_t> milliseconds = 0;
        // Shared by all walkers, like the clock above it, and therefore atomic.
        std::atomic<std::uint64_t> reads = 0;
        std::mutex lock;
        std::set<std::thread::id> walkers;
        detail::ScanCalls calls;
        // Time moves on by one millisecond per question and not with the real clock, which makes
        // the pace independent of the machine.
        calls.now = [&] {
            return std::chrono::steady_clock::time_point(std::chrono::milliseconds(++milliseconds));
        };
        // Returns the new total. It rises by 8 with each question in the first two cases and stays
        // at 0 in the last.
        calls.diskReads = [&] { return reads += test.readsPerLook; };
        calls.facts = [&](int folder, const char* name, std::uint64_t device) {
            {
                // The hook runs on each walker's own thread, and a set cannot take inserts from
                // several threads at once. The lock is released before the facts are fetched, so
                // walkers do not wait for each other's disk access.
                const std::scoped_lock guard(lock);
                walkers.insert(std::this_thread::get_id());
            }
            return DirectoryReader::facts(folder, name, device);
        };
        ScanProgress progress;
        // The pair is the number of walkers at the start and the most there may be.
        const auto tree = detail::scanTree(disk.root(), progress, calls, {1, test.most});
        expectCountersAgree(*tree, progress.state());
        // The root and two folders for each of 200: 401, however many walkers took part.
        EXPECT_EQ(progress.state().folders, 1 + 2 * folders);
        // Counts the threads that examined at least one entry, which is how a walker shows itself
        // here.
        EXPECT_LE(walkers.size(), test.most);
        if (test.grows) {
            EXPECT_GT(walkers.size(), 1u);
        } else {
            EXPECT_EQ(walkers.size(), 1u);
        }
    }
}

// The entries of a large folder are examined by idle walkers as well as the one listing it: the
// folder comes out as one walker alone would build it, vanished entries, links, hard links and
// subfolders included.
TEST(Scanner, IdleWalkersHelpExamineALargeFolder) {
    DiskFixture disk;
    constexpr int entries = 700;
    for (int entry = 0; entry < entries; ++entry) {
        const std::string name = "big/e" + std::to_string(entry);
        // Picks entries 7, 57 and so on up to 657: 14 folders among the 700. The links and hard
        // links below fall on other remainders, seven of each.
        if (entry % 50 == 7) {
            disk.file(name + "/inside.txt", static_cast<std::size_t>(entry));
        } else if (entry % 100 == 13) {
            disk.symbolicLink("e0", name);
        } else if (entry % 100 == 29) {
            // All of these share one file with e0, the first entry made. Only one of the eight
            // names may carry its bytes, and since the trees are compared with sizes, it has to be
            // the same name however the entries were divided.
            disk.hardLink("big/e0", name);
        } else {
            disk.file(name, static_cast<std::size_t>(entry % 3 == 0 ? 5000 : entry));
        }
    }
    struct Result {
        std::vector<std::string> tree;
        ScanProgress::State state;
        std::size_t threads = 0;
    };
    const auto scan = [&](std::size_t walkers) {
        std::mutex lock;
        std::set<std::thread::id> threads;
        detail::ScanCalls calls;
        calls.facts = [&](int folder, const char* name, std::uint64_t device) {
            const std::string_view entry(name);
            // Keeps the names of the large folder and leaves out big and inside.txt, so a thread
            // counts as a helper only if it examined one of the 700 entries.
            if (entry.starts_with('e')) {
                const std::scoped_lock guard(lock);
                threads.insert(std::this_thread::get_id());
            }
            // Gone between the listing and its statx, in a share far from the first.
            if (entry == "e650" || entry == "e651") {
                // Empty facts stand for an entry that is gone. Nothing is removed on disk, so each
                // run meets the same two losses.
                return std::optional<EntryFacts>();
            }
            return DirectoryReader::facts(folder, name, device);
        };
        ScanProgress progress;
        const auto tree = detail::scanTree(disk.root(), progress, calls, walkers);
        expectCountersAgree(*tree, progress.state());
        auto state = progress.state();
        // The folder listed last depends on the schedule, so the current path is left out of the
        // comparison.
        state.current.clear();
        return Result{describe(tree->root()), state, threads.size()};
    };
    const Result alone = scan(1);
    EXPECT_EQ(alone.state.vanished, 2);
    // The root, big and the 14 folders inside it: 16.
    EXPECT_EQ(alone.state.folders, 2 + entries / 50);
    // Idle walkers join only once they wait, which a busy machine may delay: a few attempts
    // make sure one of them was shared, and every one must give the same tree.
    bool shared = false;
    for (int attempt = 0; attempt < 20 && !shared; ++attempt) {
        const Result helped = scan(4);
        EXPECT_EQ(helped.tree, alone.tree);
        EXPECT_EQ(helped.state, alone.state);
        // One thread means that nobody helped in this run, and the loop tries again.
        shared = helped.threads > 1;
    }
    EXPECT_TRUE(shared);
}

TEST(Scanner, WalkersStayWithinATightDescriptorLimit) {
    // Many subtrees for many walkers, each deeper than the folders one walk keeps open.
    DiskFixture disk;
    constexpr int subtrees = 16;
    constexpr int depth = 24;
    for (int tree = 0; tree < subtrees; ++tree) {
        std::string chain = "t" + std::to_string(tree);
        for (int level = 0; level < depth; ++level) {
            chain += "/d";
            // Makes the side folder beside the d just named; that d itself comes into being with
            // the next level. The last d is therefore never made, and each subtree has t, 23 times
            // d and 24 side folders: 48, or 2 * depth.
            disk.file(chain + "-side/f", 1);
        }
    }
    const std::int64_t folders = 1 + subtrees * 2 * depth;
    // In a child: the limit is the process's, and other tests' threads must not meet it.
    const auto result = resultFromChild([&] {
        int open = 0;
        for ([[maybe_unused]] const auto& entry :
             std::filesystem::directory_iterator("/proc/self/fd")) {
            open += 1;
        }
        rlimit tight{};
        ::getrlimit(RLIMIT_NOFILE, &tight);
        // Sixty descriptors beyond those in use must do for 16 walkers, fewer than four each,
        // while every subtree is 24 levels deep. Keeping a whole path open per walker would not
        // fit.
        tight.rlim_cur = static_cast<rlim_t>(open + 60);
        if (::setrlimit(RLIMIT_NOFILE, &tight) != 0) {
            return std::string("no limit");
        }
        ScanProgress progress;
        const auto tree = detail::scanTree(disk.root(), progress, detail::ScanCalls{}, 16);
        const auto state = progress.state();
        const bool finished = factsOf(tree->root()).finished;
        return "folders " + std::to_string(state.folders) + " denied " +
               std::to_string(state.denied) + (finished ? " finished" : " unfinished");
    });
    ASSERT_TRUE(result);
    // All 769 folders must be listed: running short of descriptors may slow the walkers but must
    // not cost a folder.
    EXPECT_EQ(*result, "folders " + std::to_string(folders) + " denied 0 finished");
}

}  // namespace
}  // namespace velmora
