/*
 * Runs the duplicate search against real files in a temporary folder and checks its groups, their
 * order and its progress reports. Fixture builds the scan tree and the disk together, so each node
 * it makes has a path and a file or directory behind it. A test adds its files, calls finish(),
 * may then change the disk behind the tree's back, and hands the fixture to search(), which
 * gathers the groups and the reported fractions in one Search. The later tests call
 * detail::findDuplicates directly to set how many readers share the work. Two tests need no
 * fixture: one points a tree at /dev, the other builds groups by hand.
 */
#include "engine/analyses/duplicate_finder.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <unordered_map>

#include "engine/classifier/app_name_cache.hpp"
#include "platform/atomic_file.hpp"
#include "platform/path_mapping.hpp"
#include "support/fake_application_lookup.hpp"
#include "support/temporary_folder.hpp"
#include "support/tree_builder.hpp"

namespace velmora {
namespace {

using testing::MiB;
using testing::TemporaryFolder;
using testing::TreeBuilder;

// Bytes that differ with the seed and never repeat within a file, so a head or a tail can be
// made to differ on purpose.
std::string content(std::size_t bytes, unsigned seed) {
    // The standard fixes this generator's sequence, so the same seed and length give the same
    // bytes on every run. Two calls with one seed therefore make true copies, and a shorter text
    // is a prefix of a longer one with the same seed.
    std::mt19937_64 random(seed);
    std::string text(bytes, '\0');
    for (std::size_t i = 0; i < bytes; i += 8) {
        const std::uint64_t word = random();
        // Each random word gives eight bytes, lowest first. The second bound cuts the last word
        // short: for a length of 1 MiB + 1 the last round writes one byte and stops.
        for (std::size_t j = 0; j < 8 && i + j < bytes; ++j) {
            text[i + j] = static_cast<char>(word >> (8 * j));
        }
    }
    return text;
}

// Only the order of these dates matters to the tests: a larger number is a newer file.
FileNode::Date at(int seconds) {
    return FileNode::Date{std::chrono::seconds{seconds}};
}

// A scanned tree whose files also exist on disk, in a temporary folder.
class Fixture {
  public:
    Fixture() : builder_(folder_.path(), "scan") { paths_[builder_.root()] = folder_.path(); }

    FileNode* root() const { return builder_.root(); }

    // The parent must come from this fixture. For any other node the lookup in paths_ would insert
    // an empty string, and the new path would start at the root of the disk.
    FileNode* folder(FileNode* parent, const std::string& name) {
        FileNode* node = builder_.folder(parent, name);
        paths_[node] = paths_[parent] + "/" + name;
        ::mkdir(paths_[node].c_str(), 0755);
        return node;
    }

    // On disk a package is an ordinary directory. Only the node in the tree says otherwise, so a
    // test can tell whether the search heeds the tree.
    FileNode* package(FileNode* parent, const std::string& name) {
        FileNode* node = builder_.package(parent, name);
        paths_[node] = paths_[parent] + "/" + name;
        ::mkdir(paths_[node].c_str(), 0755);
        return node;
    }

    // A file on disk with `bytes`; the tree's allocated size is `size`, its length by default.
    FileNode* file(FileNode* parent, const std::string& name, const std::string& bytes,
                   std::optional<FileNode::Date> modified = std::nullopt, std::int64_t size = -1) {
        // A negative size stands for the length of the bytes, which leaves 0 free as an allocation
        // a test can ask for.
        FileNode* node = builder_.file(
            parent, name, size < 0 ? static_cast<std::int64_t>(bytes.size()) : size, modified);
        paths_[node] = paths_[parent] + "/" + name;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and so does not
        // compile in a function that returns a pointer.
        EXPECT_TRUE(writeFileAtomically(paths_[node], bytes));
        return node;
    }

    // The reference stays valid while more files are added, since an unordered_map does not move
    // its elements when it grows.
    const std::string& path(FileNode* node) { return paths_[node]; }

    // Call this once everything is added and before searching. The fixture holds on to the
    // finished tree, so the node pointers a test kept can still be compared with the results.
    void finish() { tree_ = builder_.finish(); }

  private:
    // Declared before builder_, which takes its path while being constructed. Members are
    // destroyed in reverse order, so the folder also goes last.
    TemporaryFolder folder_;
    TreeBuilder builder_;
    std::shared_ptr<ScanTree> tree_;
    std::unordered_map<FileNode*, std::string> paths_;
};

// What one run produced: the groups in the order they were returned and each reported fraction in
// the order it arrived.
struct Search {
    std::vector<DuplicateGroup> groups;
    std::vector<double> progress;
};

// Without a flag the search gets a fresh one that nobody cancels, and the default empty test
// protects no file. The callback appends to the vector without a lock, so it relies on the search
// making its reports one at a time.
Search search(const Fixture& fixture, const ProtectionTest& isProtected = {},
              CancellationFlag* flag = nullptr) {
    CancellationFlag fresh;
    Search result;
    result.groups = findDuplicates(
        *fixture.root(), flag != nullptr ? *flag : fresh,
        [&](double fraction) { result.progress.push_back(fraction); }, isProtected);
    return result;
}

// The older file is added first, so a result in the order of adding would fail. The id is the
// content hash, a dash and the length in bytes: 2 * 1024 * 1024 = 2097152.
TEST(DuplicateFinder, IdenticalFilesGroupNewestFirstUnderTheirContentHash) {
    Fixture fixture;
    // Plain repeated letters and not content(), so the expected hash depends on nothing but these
    // bytes.
    const std::string bytes(2 * MiB, 'a');
    FileNode* older = fixture.file(fixture.root(), "old.bin", bytes, at(1000));
    FileNode* newer = fixture.file(fixture.root(), "new.bin", bytes, at(2000));
    fixture.finish();

    const auto result = search(fixture);
    ASSERT_EQ(result.groups.size(), 1u);
    EXPECT_EQ(result.groups[0].id,
              "5256ec18f11624025905d057d6befb03d77b243511ac5f77ed5e0221ce6d84b5-2097152");
    EXPECT_EQ(result.groups[0].files, (std::vector<FileNode*>{newer, older}));
    // One of the two copies is kept, so only the other one's 2 MiB count as wasted.
    EXPECT_EQ(result.groups[0].wastedBytes(), 2 * MiB);
    // Once after the only bucket, once at the end.
    EXPECT_EQ(result.progress, (std::vector<double>{1.0, 1.0}));
}

// The limit is inclusive: 1048576 bytes make a candidate, 1048575 do not. The two files are
// identical in both cases, so a missing group can only come from the limit.
TEST(DuplicateFinder, CandidatesStartAtOneMiBOfAllocatedSize) {
    struct Case {
        std::int64_t allocated;
        std::size_t groups;
    };
    for (const Case& c : {Case{MiB, 1}, Case{MiB - 1, 0}}) {
        Fixture fixture;
        // Lengths are the same either way: only the tree's allocated size decides.
        const std::string bytes = content(4096, 1);
        fixture.file(fixture.root(), "a", bytes, std::nullopt, c.allocated);
        fixture.file(fixture.root(), "b", bytes, std::nullopt, c.allocated);
        fixture.finish();
        EXPECT_EQ(search(fixture).groups.size(), c.groups) << c.allocated;
    }
}

// A group ranks by what its spare copies take up, not by the size of one file, so the 2 MiB files
// come before the 3 MiB ones.
TEST(DuplicateFinder, GroupsComeLargestWasteFirstWithUndatedFilesLast) {
    Fixture fixture;
    const std::string small = content(2 * MiB, 1);
    const std::string large = content(3 * MiB, 2);
    FileNode* large1 = fixture.file(fixture.root(), "large1", large, at(10));
    FileNode* large2 = fixture.file(fixture.root(), "large2", large, at(20));
    // Undated and added before the dated small2, yet expected after it. small1 and small3, both
    // undated, then keep the order in which they were added.
    FileNode* small1 = fixture.file(fixture.root(), "small1", small);
    FileNode* small2 = fixture.file(fixture.root(), "small2", small, at(5));
    FileNode* small3 = fixture.file(fixture.root(), "small3", small);
    fixture.finish();

    const auto groups = search(fixture).groups;
    ASSERT_EQ(groups.size(), 2u);
    // Three copies of 2 MiB waste 4 MiB, two copies of 3 MiB waste 3 MiB.
    EXPECT_EQ(groups[0].files, (std::vector<FileNode*>{small2, small1, small3}));
    EXPECT_EQ(groups[0].wastedBytes(), 4 * MiB);
    EXPECT_EQ(groups[1].files, (std::vector<FileNode*>{large2, large1}));
}

// Both files of a pair claim the same allocation, so the sizes in the tree cannot separate them
// and the search has to look at the files themselves.
TEST(DuplicateFinder, FilesThatDifferAnywhereNeverGroup) {
    const std::string base = content(2 * MiB, 7);
    std::string differentTail = base;
    // Flipping one bit guarantees a different byte whatever the seed gave. Here the first 2 MiB -
    // 1 bytes stay equal, so a comparison of the heads alone would wrongly pair the files.
    differentTail.back() ^= 1;
    std::string differentHead = base;
    differentHead.front() ^= 1;
    // Holds all of base and one byte more, so every byte the two have in common is equal and only
    // the length tells them apart.
    const std::string longer = base + "x";
    struct Case {
        const char* what;
        // A reference, which spares copying 2 MiB per case. The strings are declared outside the
        // loop and outlive it.
        const std::string& other;
    };
    for (const Case& c : {Case{"tail", differentTail}, Case{"head", differentHead},
                          Case{"length, same head and allocation", longer}}) {
        Fixture fixture;
        fixture.file(fixture.root(), "a", base, std::nullopt, 3 * MiB);
        fixture.file(fixture.root(), "b", c.other, std::nullopt, 3 * MiB);
        fixture.finish();
        EXPECT_TRUE(search(fixture).groups.empty()) << c.what;
    }
}

TEST(DuplicateFinder, IdenticalFilesGivenADifferentAllocationStillFormOneGroup) {
    // The file system may give identical files a different number of blocks: the group is made by
    // content, and the bytes it wastes are the copies' own allocations.
    Fixture fixture;
    const std::string bytes = content(2 * MiB, 3);
    // The dates fall from 40 to 10, so newest first gives a, b, c, d. The allocations fall into
    // three different sizes, with only a and b alike.
    FileNode* a = fixture.file(fixture.root(), "a", bytes, at(40), 2 * MiB);
    FileNode* b = fixture.file(fixture.root(), "b", bytes, at(30), 2 * MiB);
    FileNode* c = fixture.file(fixture.root(), "c", bytes, at(20), 2 * MiB + 4096);
    FileNode* d = fixture.file(fixture.root(), "d", bytes, at(10), 2 * MiB + 8192);
    fixture.finish();

    const auto groups = search(fixture).groups;
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].files, (std::vector<FileNode*>{a, b, c, d}));
    // The first 64 characters are the hash. What follows is the length of the content, 2097152,
    // and not one of the differing allocations.
    EXPECT_EQ(groups[0].id.substr(64), "-2097152");
    // The first file, a, is not counted. The rest add up to 2 MiB, 2 MiB + 4096 and 2 MiB + 8192.
    EXPECT_EQ(groups[0].wastedBytes(), 3 * 2 * MiB + 4096 + 8192);
}

// Four identical files are on disk. One drops out because a package is above it, one because the
// protection test refuses it, and the remaining two still make a group.
TEST(DuplicateFinder, PackagesAndProtectedFilesAreLeftOut) {
    Fixture fixture;
    const std::string bytes = content(MiB, 4);
    FileNode* app = fixture.package(fixture.root(), "Tool.app");
    fixture.file(app, "inside", bytes);
    FileNode* trash = fixture.folder(fixture.root(), "trash");
    fixture.file(trash, "copy", bytes);
    FileNode* keep1 = fixture.file(fixture.root(), "keep1", bytes);
    FileNode* keep2 = fixture.file(fixture.root(), "keep2", bytes);
    fixture.finish();

    // Refuses only the file directly in the trash folder. The file in the package is not refused
    // here, so its absence from the group shows that packages are skipped on their own account.
    const auto isProtected = [&](const FileNode& file) { return file.parent() == trash; };
    const auto groups = search(fixture, isProtected).groups;
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].files, (std::vector<FileNode*>{keep1, keep2}));
}

TEST(DuplicateFinder, TrashCopiesAreLeftOutByTheClassifier) {
    // The scanned folder is the home; its trash maps to the one the classifier protects.
    for (const int copies : {2, 3}) {
        Fixture fixture;
        const std::string bytes = content(MiB, 6);
        FileNode* local = fixture.folder(fixture.root(), ".local");
        FileNode* share = fixture.folder(local, "share");
        FileNode* trash = fixture.folder(fixture.folder(share, "Trash"), "files");
        fixture.file(trash, "old copy", bytes);
        std::vector<FileNode*> kept;
        // Starts at 1 because the copy in the trash is already one of the copies.
        for (int i = 1; i < copies; ++i) {
            kept.push_back(fixture.file(fixture.root(), "copy" + std::to_string(i), bytes));
        }
        fixture.finish();

        // The home is the fixture's own temporary folder, so .local/share/Trash/files below it is
        // the trash of this home and not that of the account running the test.
        const PathMapping mapping(PathMapping::Places{
            .home = fixture.path(fixture.root()), .userName = "ann", .uid = 1000});
        CancellationFlag flag;
        // A fake lookup keeps the result independent of the applications installed on the machine.
        AppNameCache names(std::make_shared<testing::FakeApplicationLookup>());
        const auto groups = findDuplicates(*fixture.root(), flag, {}, mapping, names);
        if (copies == 2) {
            EXPECT_TRUE(groups.empty());
        } else {
            ASSERT_EQ(groups.size(), 1u);
            EXPECT_EQ(groups[0].files, kept);
        }
    }
}

// A protected file is not merely hidden from a finished group: it does not count as a copy at all,
// so the other file is left without a partner.
TEST(DuplicateFinder, TwoCopiesWithOneProtectedMakeNoGroup) {
    Fixture fixture;
    const std::string bytes = content(MiB, 4);
    FileNode* kept = fixture.file(fixture.root(), "kept", bytes);
    fixture.file(fixture.root(), "protected", bytes);
    fixture.finish();
    std::vector<const FileNode*> asked;
    const auto isProtected = [&](const FileNode& file) {
        asked.push_back(&file);
        return &file != kept;
    };
    EXPECT_TRUE(search(fixture, isProtected).groups.empty());
    // Two candidates, two questions: the protection test is asked once for each file and not again
    // later in the search.
    EXPECT_EQ(asked.size(), 2u);
}

TEST(DuplicateFinder, FilesChangedOrReplacedSinceTheScanAreLeftOut) {
    // Each case spoils the third of three copies after the scan; the other two still group.
    struct Case {
        const char* what;
        // The lambdas below capture nothing, so they convert to plain function pointers.
        void (*spoil)(const std::string& path);
    };
    // The rewritten file keeps its length of 1 MiB, so the length cannot give it away. Opening the
    // fifo in the ordinary way would wait for a writer that never comes. The link points at
    // "first" beside it, so following it would read matching bytes and report a third copy that
    // does not exist.
    const Case cases[] = {
        {"deleted", [](const std::string& path) { ::unlink(path.c_str()); }},
        {"rewritten", [](const std::string& path) { writeFileAtomically(path, content(MiB, 9)); }},
        {"truncated", [](const std::string& path) { ::truncate(path.c_str(), 1000); }},
        {"fifo",
         [](const std::string& path) {
             ::unlink(path.c_str());
             ::mkfifo(path.c_str(), 0644);
         }},
        {"link to a twin",
         [](const std::string& path) {
             ::unlink(path.c_str());
             ::symlink("first", path.c_str());
         }},
    };
    for (const Case& c : cases) {
        Fixture fixture;
        const std::string bytes = content(MiB, 5);
        FileNode* first = fixture.file(fixture.root(), "first", bytes);
        FileNode* second = fixture.file(fixture.root(), "second", bytes);
        FileNode* third = fixture.file(fixture.root(), "third", bytes);
        fixture.finish();
        // Runs after finish(), so the tree still describes the third file as it was when scanned.
        c.spoil(fixture.path(third));

        const auto groups = search(fixture).groups;
        ASSERT_EQ(groups.size(), 1u) << c.what;
        EXPECT_EQ(groups[0].files, (std::vector<FileNode*>{first, second})) << c.what;
    }
}

// Offering one of the two names as a spare would do harm or nothing: through the linked folder it
// would delete the only copy, and removing a hard link frees no space.
TEST(DuplicateFinder, TheSameFileReachedTwiceSinceTheScanIsOneCopy) {
    // Each case turns the copy in "b" into the very file in "a" after the scan. Alone, the two
    // names make no group; with a real third copy in "c", "a" and "c" still group.
    struct Case {
        const char* what;
        void (*change)(const std::string& root);
    };
    // In the first case b/copy leads to a/copy through a link higher up in the path, so the last
    // name is still a regular file. In the second both names share one inode. The old entry is
    // removed first each time, because a link cannot be made over an existing name.
    const Case cases[] = {
        {"folder swapped for a link",
         [](const std::string& root) {
             std::filesystem::remove_all(root + "/b");
             ::symlink("a", (root + "/b").c_str());
         }},
        {"copy replaced by a hard link",
         [](const std::string& root) {
             ::unlink((root + "/b/copy").c_str());
             ::link((root + "/a/copy").c_str(), (root + "/b/copy").c_str());
         }},
    };
    for (const Case& c : cases) {
        for (const bool withThirdCopy : {false, true}) {
            Fixture fixture;
            const std::string bytes = content(MiB, 7);
            // The dates fall from a to c, so the real third copy is expected in second place
            // behind whichever name stands for the shared file.
            FileNode* inA = fixture.file(fixture.folder(fixture.root(), "a"), "copy", bytes, at(3));
            FileNode* inB = fixture.file(fixture.folder(fixture.root(), "b"), "copy", bytes, at(2));
            FileNode* inC = withThirdCopy ? fixture.file(fixture.folder(fixture.root(), "c"),
                                                         "copy", bytes, at(1))
                                          : nullptr;
            fixture.finish();
            c.change(fixture.path(fixture.root()));

            const auto groups = search(fixture).groups;
            if (!withThirdCopy) {
                EXPECT_TRUE(groups.empty()) << c.what;
                continue;
            }
            // Either name of the one file may stand for it, never both.
            ASSERT_EQ(groups.size(), 1u) << c.what;
            ASSERT_EQ(groups[0].files.size(), 2u) << c.what;
            EXPECT_TRUE(groups[0].files[0] == inA || groups[0].files[0] == inB) << c.what;
            EXPECT_EQ(groups[0].files[1], inC) << c.what;
        }
    }
}

// Both nodes claim the same 4 MiB, enough to be candidates. /dev/zero never reaches an end, so a
// search that read it to the end would hang here instead of failing.
TEST(DuplicateFinder, DevicesAreNeverRead) {
    // A tree that claims two large files where the disk has character devices.
    TreeBuilder builder("/dev", "dev");
    builder.file(builder.root(), "zero", 4 * MiB);
    builder.file(builder.root(), "null", 4 * MiB);
    auto tree = builder.finish();
    CancellationFlag flag;
    EXPECT_TRUE(findDuplicates(*tree->root(), flag, {}, {}).empty());
}

// Four bytes are far below the limit, and the 1 MiB file has no other of its size. No bucket is
// left to report on, so the one report is the final 1.0.
TEST(DuplicateFinder, NoCandidatesReportsOnlyTheEnd) {
    Fixture fixture;
    fixture.file(fixture.root(), "small", "tiny");
    fixture.file(fixture.root(), "alone", content(MiB, 1));
    fixture.finish();
    const auto result = search(fixture);
    EXPECT_TRUE(result.groups.empty());
    EXPECT_EQ(result.progress, std::vector<double>{1.0});
}

// Three pairs of identical files, each pair in a size bucket of its own.
void addThreePairs(Fixture& fixture) {
    for (int bucket = 0; bucket < 3; ++bucket) {
        // The lengths are 1 MiB, 1 MiB + 1 and 1 MiB + 2, which keeps the pairs in separate
        // buckets. The bucket also serves as the seed, so the contents differ as well.
        const std::string bytes = content(MiB + static_cast<std::size_t>(bucket), bucket);
        fixture.file(fixture.root(), "a" + std::to_string(bucket), bytes);
        fixture.file(fixture.root(), "b" + std::to_string(bucket), bytes);
    }
    // Finishes the tree, so a test has to add files of its own before calling this helper.
    fixture.finish();
}

// Progress counts files, not bytes: each bucket settles two of the six candidates, giving 2/6, 4/6
// and 6/6. The closing report then repeats 1.0.
TEST(DuplicateFinder, ProgressRisesPerBucketAndEndsAtOne) {
    Fixture fixture;
    addThreePairs(fixture);
    const auto result = search(fixture);
    EXPECT_EQ(result.groups.size(), 3u);
    ASSERT_EQ(result.progress.size(), 4u);
    EXPECT_DOUBLE_EQ(result.progress[0], 2.0 / 6.0);
    EXPECT_DOUBLE_EQ(result.progress[1], 4.0 / 6.0);
    EXPECT_DOUBLE_EQ(result.progress[2], 1.0);
    EXPECT_DOUBLE_EQ(result.progress[3], 1.0);
}

TEST(DuplicateFinder, CancelledSearchReturnsNothingAndStopsReporting) {
    Fixture fixture;
    addThreePairs(fixture);

    CancellationFlag before;
    // Cancelled before the search starts, so even the closing report must stay away.
    before.cancel();
    const auto early = search(fixture, {}, &before);
    EXPECT_TRUE(early.groups.empty());
    EXPECT_TRUE(early.progress.empty());

    // Cancelled from the first progress report, as the model's thread might.
    CancellationFlag during;
    std::vector<double> reports;
    // The first report comes when one pair of the three has been dealt with. Whatever was found by
    // then is thrown away, since an incomplete list could pass for a full result.
    const auto groups = findDuplicates(*fixture.root(), during,
                                       [&](double fraction) {
                                           reports.push_back(fraction);
                                           during.cancel();
                                       },
                                       {});
    EXPECT_TRUE(groups.empty());
    EXPECT_EQ(reports.size(), 1u);
}

// Many buckets of every shape, read by one reader or by several: the groups, their order, the
// order inside each group and the progress reports never depend on how the files were shared out.
TEST(DuplicateFinder, ReadersSharingTheWorkFindWhatOneReaderFinds) {
    Fixture fixture;
    FileNode* inner = fixture.folder(fixture.root(), "inner");
    std::string linkedTwin;
    std::string linkedName;
    for (int bucket = 0; bucket < 16; ++bucket) {
        // Steps of 4096 bytes give the 16 buckets 16 different lengths.
        const std::size_t length = MiB + static_cast<std::size_t>(bucket) * 4096;
        const std::string same = content(length, static_cast<unsigned>(bucket));
        std::string otherTail = same;
        otherTail.back() ^= 1;
        FileNode* where = bucket % 2 == 0 ? fixture.root() : inner;
        const std::string prefix = "b" + std::to_string(bucket) + "-";
        // Copies with equal and different dates, a file that shares only the head, and one that
        // shares nothing: whole-file hashes, partial groups of one, and buckets without a group.
        const int copies = 2 + bucket % 3;
        // Two, three or four copies by turns. Their dates alternate between 0 and 1, so from three
        // copies on some dates are equal and the order needs a tie-break that does not depend on
        // the readers.
        for (int copy = 0; copy < copies; ++copy) {
            fixture.file(where, prefix + "copy" + std::to_string(copy), same, at(copy % 2));
        }
        // Newest of its bucket, so it would come first in the group if it were ever taken for a
        // copy.
        fixture.file(where, prefix + "tail", otherTail, at(5));
        if (bucket % 4 == 0) {
            // Seeds from 100 up do not meet the seeds 0 to 15 used for the copies, so the stranger
            // matches nothing.
            fixture.file(fixture.root(), prefix + "stranger", content(length, 100 + bucket));
        }
        // Bucket 5 has 2 + 5 % 3 = 4 copies. Once two of them become one file, three distinct ones
        // remain and the bucket still gives a group.
        if (bucket == 5) {
            linkedTwin = fixture.path(where) + "/" + prefix + "copy0";
            linkedName = fixture.path(where) + "/" + prefix + "copy1";
        }
    }
    fixture.finish();
    // Since the scan, one copy became a second name of another.
    ASSERT_EQ(::unlink(linkedName.c_str()), 0);
    ASSERT_EQ(::link(linkedTwin.c_str(), linkedName.c_str()), 0);

    // Each run gets its own flag and its own result and reads the same unchanged files, so only
    // the reading settings differ between runs.
    const auto run = [&](detail::DuplicateReading reading) {
        CancellationFlag flag;
        Search result;
        result.groups = detail::findDuplicates(
            *fixture.root(), flag, [&](double fraction) { result.progress.push_back(fraction); },
            {}, reading);
        return result;
    };
    // The single reader sets the standard for the rest. Each of the 16 buckets holds at least two
    // real copies, hence 16 groups, and there is one report per bucket plus the closing one, hence
    // 17.
    const Search alone = run({.readers = 1, .oneDiskReader = false});
    EXPECT_EQ(alone.groups.size(), 16u);
    EXPECT_EQ(alone.progress.size(), 17u);
    struct Case {
        std::size_t readers;
        bool oneDiskReader;
    };
    // 64 readers are more than there are buckets, so some may find little or nothing to do.
    for (const Case c : {Case{2, false}, Case{8, false}, Case{8, true}, Case{64, false}}) {
        // Several runs, since the sharing out changes from run to run.
        for (int attempt = 0; attempt < 2; ++attempt) {
            const Search shared = run({.readers = c.readers, .oneDiskReader = c.oneDiskReader});
            EXPECT_EQ(shared.groups, alone.groups) << c.readers << " " << c.oneDiskReader;
            // Compares the fractions exactly, without a tolerance: sharing the work must change
            // neither their values nor their order.
            EXPECT_EQ(shared.progress, alone.progress) << c.readers << " " << c.oneDiskReader;
        }
    }
}

TEST(DuplicateFinder, CancelledWhileManyReadersWorkReturnsNothing) {
    Fixture fixture;
    for (int bucket = 0; bucket < 8; ++bucket) {
        const std::string bytes = content(MiB + static_cast<std::size_t>(bucket) * 4096, bucket);
        for (int copy = 0; copy < 3; ++copy) {
            fixture.file(fixture.root(), std::to_string(bucket) + "-" + std::to_string(copy),
                         bytes);
        }
    }
    fixture.finish();
    for (const std::size_t readers : {1u, 8u}) {
        // A new flag for each number of readers, because the run before leaves its own cancelled.
        CancellationFlag flag;
        std::vector<double> reports;
        const auto groups =
            detail::findDuplicates(*fixture.root(), flag,
                                   [&](double fraction) {
                                       reports.push_back(fraction);
                                       flag.cancel();
                                   },
                                   {}, {.readers = readers, .oneDiskReader = false});
        EXPECT_TRUE(groups.empty()) << readers;
        // With eight readers other buckets may be under way when the flag is raised. They must not
        // report after it.
        EXPECT_EQ(reports.size(), 1u) << readers;
    }
}

TEST(DuplicateFinder, WasteSaturatesInsteadOfOverflowing) {
    TreeBuilder builder;
    // INT64_MAX / 2 + 1 is 2^62. Two spare copies add up to 2^63, one more than INT64_MAX, so a
    // plain sum would overflow.
    FileNode* a = builder.file(builder.root(), "a", INT64_MAX / 2 + 1);
    FileNode* b = builder.file(builder.root(), "b", INT64_MAX / 2 + 1);
    FileNode* c = builder.file(builder.root(), "c", INT64_MAX / 2 + 1);
    auto tree = builder.finish();
    EXPECT_EQ((DuplicateGroup{"x", {a, b, c}}.wastedBytes()), INT64_MAX);
    // A lone file has no spare copy, so it wastes nothing however large it is.
    EXPECT_EQ((DuplicateGroup{"x", {a}}.wastedBytes()), 0);
}

}  // namespace
}  // namespace velmora
