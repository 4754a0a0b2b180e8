/*
 * Checks the helper that moves requested paths into a user's trash: splitting the request,
 * checking each path, moving the items and finding out who the caller is. The fixture tests work
 * on real files below base_ and compare the returned codes with what is on disk afterwards. Two
 * tests replace a call inside the helper, to change the folders in the middle of an operation.
 * Three need root and skip themselves without it, and the last one runs the helper program as a
 * child process.
 */
#include "helper/trash_helper.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "catalogue/trash_reply.hpp"
#include "platform/child_process.hpp"
#include "support/environment_override.hpp"
#include "support/trash_fixture.hpp"
#include "support/unprivileged_child.hpp"

namespace velmora {
namespace {

using testing::existsHere;
using testing::writeFile;

// places_ is built from base_ while the fixture is being constructed, so the base class has to set
// base_ by the end of its own constructor; SetUp() would be too late.
class TrashHelper : public testing::TrashFixture {
  protected:
    // The work folder stands for an application folder.
    const UninstallPlaces places_{{base_ + "/work"}, {}};
};

TEST_F(TrashHelper, ChecksEveryPathAgain) {
    ASSERT_EQ(::mkdir(work("folder").c_str(), 0700), 0);
    writeFile(work("folder/item"), "x");
    writeFile(work("plain"), "x");
    // One link to a folder and one to a file: a link among the folders of a path is refused, a
    // link as its last part is accepted.
    ASSERT_EQ(::symlink(work("folder").c_str(), work("folder-link").c_str()), 0);
    ASSERT_EQ(::symlink(work("plain").c_str(), work("item-link").c_str()), 0);
    struct Case {
        std::string path;
        TrashRequestCheck check;
    };
    // The path through folder-link/.. has two faults, a link and a "..", and reports
    // notNormalised: the form of the path is judged before its links. A parent that is a plain
    // file, as in plain/item, counts as missing.
    const std::vector<Case> cases = {
        {work("folder/item"), TrashRequestCheck::accepted},
        {work("item-link"), TrashRequestCheck::accepted},  // the link itself is what moves
        {"", TrashRequestCheck::notAbsolute},
        {"relative/item", TrashRequestCheck::notAbsolute},
        {work("folder/./item"), TrashRequestCheck::notNormalised},
        {work("folder//item"), TrashRequestCheck::notNormalised},
        {work("folder/item/"), TrashRequestCheck::notNormalised},
        {work("folder-link/../folder/item"), TrashRequestCheck::notNormalised},
        {"/", TrashRequestCheck::topLevel},
        {"/usr", TrashRequestCheck::topLevel},
        {"/home", TrashRequestCheck::topLevel},
        {work("folder-link/item"), TrashRequestCheck::linkInPath},
        {work("missing/item"), TrashRequestCheck::missing},
        {work("folder/missing"), TrashRequestCheck::missing},
        {work("plain/item"), TrashRequestCheck::missing},
    };
    for (const Case& c : cases) {
        // A new descriptor for each case, so that one left open by an accepted path can't pass for
        // the result of the next.
        FileDescriptor parent;
        EXPECT_EQ(checkTrashRequestPath(c.path, parent), c.check) << c.path;
        // The parent folder is handed out open only together with accepted; a refused path must
        // leave the caller nothing to work with.
        EXPECT_EQ(static_cast<bool>(parent), c.check == TrashRequestCheck::accepted) << c.path;
    }
}

TEST_F(TrashHelper, RefusesAFolderSwappedWhileItIsOpened) {
    // Each case has its own folder with an item, a second folder with an item of the same name,
    // and a way to change the first one at the moment the helper opens it.
    struct Case {
        const char* what;
        // Stands in for the helper's own opening of the folder: it gets the case's folder and the
        // path the helper asked for, and the descriptor it returns is the one the check goes on
        // with.
        std::function<FileDescriptor(const std::string& folder, std::string_view opened)> open;
        TrashRequestCheck check;
    };
    // Renaming frees the folder's name but keeps the folder and its item alive under "-aside".
    const auto aside = [](const std::string& folder) {
        EXPECT_EQ(::rename(folder.c_str(), (folder + "-aside").c_str()), 0);
    };
    const std::vector<Case> cases = {
        {"unchanged",
         [](const std::string&, std::string_view opened) { return openFolderWithoutLinks(opened); },
         TrashRequestCheck::accepted},
        {"another folder put in its place once opened",
         [&](const std::string& folder, std::string_view opened) {
             // A descriptor follows the folder, not the name. After the two renames fd still
             // refers to the first folder while the path leads to the second, and as both hold an
             // "item", looking for the item alone would not show the swap.
             FileDescriptor fd = openFolderWithoutLinks(opened);
             aside(folder);
             EXPECT_EQ(::rename((folder + "-other").c_str(), folder.c_str()), 0);
             return fd;
         },
         TrashRequestCheck::parentChanged},
        {"a link put in its place before it is opened",
         [&](const std::string& folder, std::string_view opened) {
             // Something still stands at the path here, so the result is parentChanged; in the
             // next case the name is gone and the result is missing.
             aside(folder);
             EXPECT_EQ(::symlink((folder + "-other").c_str(), folder.c_str()), 0);
             return openFolderWithoutLinks(opened);
         },
         TrashRequestCheck::parentChanged},
        {"moved away before it is opened",
         [&](const std::string& folder, std::string_view opened) {
             aside(folder);
             return openFolderWithoutLinks(opened);
         },
         TrashRequestCheck::missing},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A number of its own for each case, because the cases leave renamed folders and a link
        // behind that would make the next mkdir or rename fail.
        const std::string folder = work("folder" + std::to_string(index++));
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        ASSERT_EQ(::mkdir((folder + "-other").c_str(), 0700), 0);
        writeFile(folder + "/item", "x");
        writeFile(folder + "-other/item", "y");
        detail::TrashRequestCalls calls;
        // Captures by reference are enough: c and folder outlive the check, which is called in
        // this same round.
        calls.openFolder = [&](std::string_view opened) { return c.open(folder, opened); };
        FileDescriptor parent;
        EXPECT_EQ(detail::checkTrashRequestPath(folder + "/item", parent, calls), c.check);
        EXPECT_EQ(static_cast<bool>(parent), c.check == TrashRequestCheck::accepted);
    }
}

TEST_F(TrashHelper, MovesOnlyTheCheckedItemWhenAnotherTakesItsNameAtTheRename) {
    writeFile(work("chosen"), "x");
    writeFile(work("other"), "y");
    writeFile(work("next"), "z");
    detail::TrashCalls calls;
    // Runs after the path was checked and just before the item is renamed, and puts the other file
    // at the chosen name. Both renames go through the parent descriptor, so they act in the folder
    // the helper has open. The name test leaves the second item, "next", undisturbed.
    calls.beforeRename = [&](int parent, const std::string& name) {
        if (name == "chosen") {
            EXPECT_EQ(::renameat(parent, "chosen", parent, "chosen-aside"), 0);
            EXPECT_EQ(::renameat(parent, "other", parent, "chosen"), 0);
        }
    };
    const Trash trash(trash_.owner(), calls);
    // One item that fails is enough for someNotMoved, but it doesn't stop the request: "next" is
    // still moved, as the checks below show.
    EXPECT_EQ(runTrashRequest({work("chosen"), work("next")}, trash, places_),
              TrashHelperExit::someNotMoved);
    EXPECT_TRUE(existsHere(work("chosen")));  // the other file, back at the name it took
    EXPECT_TRUE(existsHere(work("chosen-aside")));
    EXPECT_FALSE(existsHere(homeFiles() + "/chosen"));
    EXPECT_TRUE(existsHere(homeFiles() + "/next"));
}

TEST(TrashRequest, SplitsOnNulAndRefusesOversizedInput) {
    using Paths = std::vector<std::string>;
    // The lengths are given because a string built from the literal alone would end at the first
    // NUL. The 9 bytes hold two paths, each ended by a NUL, and the newline and the space belong
    // to the second path.
    EXPECT_EQ(parseTrashRequest(std::string("/a\0/b\n c\0", 9)), (Paths{"/a", "/b\n c"}));
    // Two NULs in a row add no empty path, and the last path counts without a NUL after it.
    EXPECT_EQ(parseTrashRequest(std::string("/a\0\0/b", 6)), (Paths{"/a", "/b"}));
    // No input is a valid request for nothing: an empty list, as opposed to the nullopt for
    // refused input.
    EXPECT_EQ(parseTrashRequest(""), Paths{});
    EXPECT_EQ(parseTrashRequest(std::string(trashRequestMaxBytes + 1, 'a')), std::nullopt);
    std::string many;
    // With <= the loop adds one path more than allowed. At 3 bytes a path, this tests the limit on
    // paths only while 3 * (trashRequestMaxPaths + 1) bytes stay within trashRequestMaxBytes.
    for (std::size_t i = 0; i <= trashRequestMaxPaths; ++i) {
        many += "/x";
        many += '\0';
    }
    EXPECT_EQ(parseTrashRequest(many), std::nullopt);
}

TEST_F(TrashHelper, MovesWhatPassesAndReportsTheRest) {
    writeFile(work("one"), "1");
    writeFile(work("two\nlines"), "2");
    // Puts an item named "one" into the trash beforehand, so the later "one" can't land under its
    // own name and the reply has to give the name it really got.
    ASSERT_EQ(::mkdir(work("earlier").c_str(), 0700), 0);
    writeFile(work("earlier/one"), "an earlier item of that name");
    ASSERT_TRUE(trash_.put(work("earlier/one")).trashed);
    // The missing path stands in the middle to show that the helper goes on after a failure.
    const std::vector<std::string> paths = {work("one"), work("missing"), work("two\nlines")};
    std::string reply;
    EXPECT_EQ(runTrashRequest(paths, trash_, places_, &reply), TrashHelperExit::someNotMoved);
    EXPECT_TRUE(existsHere(homeFiles() + "/two\nlines"));
    // The reply says where each moved item is now, under the name the trash gave it.
    const std::vector<TrashReplyEntry> moved = parseTrashReply(reply);
    // Only moved items have an entry, in the order of the request; the missing one has none.
    // ASSERT also protects the indexing below.
    ASSERT_EQ(moved.size(), 2U);
    EXPECT_EQ(moved[0].requested, work("one"));
    EXPECT_NE(moved[0].landed, homeFiles() + "/one");
    EXPECT_EQ(parentPath(moved[0].landed), homeFiles());
    EXPECT_TRUE(existsHere(moved[0].landed));
    // The newline in the name has to survive both writing and parsing the reply.
    EXPECT_EQ(moved[1], (TrashReplyEntry{work("two\nlines"), homeFiles() + "/two\nlines"}));
    writeFile(work("three"), "3");
    EXPECT_EQ(runTrashRequest({work("three")}, trash_, places_), TrashHelperExit::allMoved);
}

TEST_F(TrashHelper, MovesNothingWhenAPathLiesOutsideThePlaces) {
    // The two lists differ: a folder in the first allows what lies inside it but not itself, while
    // one in the second may be moved itself, as the last request shows with .gradle.
    const UninstallPlaces places{{base_ + "/Library/Caches"}, {base_ + "/home/.gradle"}};
    // Parents come before their contents, as mkdir makes one level at a time.
    for (const char* folder :
         {"/Library", "/Library/Caches", "/home", "/home/.gradle", "/other", "/other/private"}) {
        ASSERT_EQ(::mkdir((base_ + folder).c_str(), 0755), 0) << folder;
    }
    const std::string inside = base_ + "/Library/Caches/com.acme.cache";
    writeFile(inside, "x");
    // Another account's private file: moved into the caller's trash, the caller could read it.
    writeFile(base_ + "/other/private/secret", "x");
    ::chmod((base_ + "/other/private").c_str(), 0700);
    ::chown((base_ + "/other/private").c_str(), testing::nobodyID, testing::nobodyID);
    writeFile(base_ + "/system-file", "x");
    writeFile(base_ + "/Library/CachesToo", "x");
    struct Case {
        const char* what;
        std::string path;
    };
    // The path with ".." begins with the text of a place but leads to base_/system-file, and
    // CachesToo shares a place's beginning without lying inside it. Comparing the start of the
    // text alone would let both through.
    const Case cases[] = {
        {"another account's private file", base_ + "/other/private/secret"},
        {"a file outside the places", base_ + "/system-file"},
        {"a place itself", base_ + "/Library/Caches"},
        {"a way out through \"..\"", base_ + "/Library/Caches/../../system-file"},
        {"a name that only begins like a place", base_ + "/Library/CachesToo"},
        {"a relative path", "Library/Caches/com.acme.cache"},
    };
    for (const Case& c : cases) {
        // inside comes first and would pass alone, yet it has to stay: the helper compares every
        // path with the places before it moves the first one. This is stricter than for a missing
        // item, where the rest is still moved.
        EXPECT_EQ(runTrashRequest({inside, c.path}, trash_, places), TrashHelperExit::outsidePlaces)
            << c.what;
        EXPECT_TRUE(existsHere(inside)) << c.what;
    }
    EXPECT_TRUE(existsHere(base_ + "/other/private/secret"));
    EXPECT_TRUE(existsHere(base_ + "/system-file"));
    // After all the refused requests not even the folder for trashed files has been made.
    EXPECT_FALSE(existsHere(homeFiles()));
    // The same inside passes now, so the refusals above were due to the path beside it.
    EXPECT_EQ(runTrashRequest({inside, base_ + "/home/.gradle"}, trash_, places),
              TrashHelperExit::allMoved);
    EXPECT_FALSE(existsHere(inside));
    EXPECT_FALSE(existsHere(base_ + "/home/.gradle"));
}

TEST_F(TrashHelper, HandsWhatItCreatesToTheCallingUser) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root, as the helper runs";
    }
    constexpr uid_t nobodyUid = testing::nobodyID;
    // The user owns the whole chain down to Trash, but files and info are left out, so the helper
    // has to create them.
    for (const char* folder :
         {"/user", "/user/.local", "/user/.local/share", "/user/.local/share/Trash"}) {
        ASSERT_EQ(::mkdir((base_ + folder).c_str(), 0700), 0) << folder;
        ASSERT_EQ(::chown((base_ + folder).c_str(), nobodyUid, nobodyUid), 0) << folder;
    }
    const Trash userTrash(TrashOwner{base_ + "/user/.local/share/Trash", nobodyUid, nobodyUid});
    writeFile(work("owned-by-root"), "x");
    ASSERT_EQ(runTrashRequest({work("owned-by-root")}, userTrash, places_),
              TrashHelperExit::allMoved);
    // Created by a process running as root, these would belong to root unless handed over, and the
    // user could not manage their own trash. The list has only what the helper creates, not the
    // moved item.
    for (const std::string path :
         {"/user/.local/share/Trash/files", "/user/.local/share/Trash/info",
          "/user/.local/share/Trash/info/owned-by-root.trashinfo"}) {
        struct stat info {};
        // lstat reads the entry itself, so a link in its place could not answer with the owner of
        // its target.
        ASSERT_EQ(::lstat((base_ + path).c_str(), &info), 0) << path;
        EXPECT_EQ(info.st_uid, nobodyUid) << path;
    }
}

TEST_F(TrashHelper, FollowsNoLinkOfTheCallingUserToItsTrash) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root, as the helper runs";
    }
    constexpr uid_t nobodyUid = testing::nobodyID;
    ASSERT_EQ(::mkdir((base_ + "/elsewhere").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((base_ + "/user").c_str(), 0700), 0);
    ASSERT_EQ(::chown((base_ + "/user").c_str(), nobodyUid, nobodyUid), 0);
    // The user's .local leads to a folder that belongs to root. A helper that followed it would
    // create share and the rest there with root's rights, which the last check of this test looks
    // for.
    ASSERT_EQ(::symlink((base_ + "/elsewhere").c_str(), (base_ + "/user/.local").c_str()), 0);
    const Trash userTrash(TrashOwner{base_ + "/user/.local/share/Trash", nobodyUid, nobodyUid});
    writeFile(work("stays"), "x");
    EXPECT_EQ(runTrashRequest({work("stays")}, userTrash, places_), TrashHelperExit::someNotMoved);
    EXPECT_TRUE(existsHere(work("stays")));
    EXPECT_FALSE(existsHere(base_ + "/elsewhere/share"));
}

TEST_F(TrashHelper, RefusesRatherThanMakesAMissingHomeOrTrashFolderOfTheCallingUser) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root, as the helper runs";
    }
    constexpr uid_t nobodyUid = testing::nobodyID;
    // One Trash serves both requests; the folders that appear between them have to be noticed at
    // the time of the second.
    const Trash userTrash(TrashOwner{base_ + "/user/.local/share/Trash", nobodyUid, nobodyUid});
    writeFile(work("stays"), "x");
    // No home at all.
    EXPECT_EQ(runTrashRequest({work("stays")}, userTrash, places_), TrashHelperExit::someNotMoved);
    EXPECT_FALSE(existsHere(base_ + "/user"));
    // A home without a trash folder.
    for (const char* folder : {"/user", "/user/.local", "/user/.local/share"}) {
        ASSERT_EQ(::mkdir((base_ + folder).c_str(), 0700), 0) << folder;
        ASSERT_EQ(::chown((base_ + folder).c_str(), nobodyUid, nobodyUid), 0) << folder;
    }
    EXPECT_EQ(runTrashRequest({work("stays")}, userTrash, places_), TrashHelperExit::someNotMoved);
    EXPECT_FALSE(existsHere(base_ + "/user/.local/share/Trash"));
    EXPECT_TRUE(existsHere(work("stays")));
}

TEST(TrashRequest, TakesTheCallerFromPkexecUid) {
    EXPECT_EQ(trashOwnerForCaller(nullptr), std::nullopt);
    EXPECT_EQ(trashOwnerForCaller(""), std::nullopt);
    EXPECT_EQ(trashOwnerForCaller("abc"), std::nullopt);
    // Starts with a valid digit: a parser that stopped at the x would read 0, the uid of root.
    EXPECT_EQ(trashOwnerForCaller("0x"), std::nullopt);
    EXPECT_EQ(trashOwnerForCaller("-1"), std::nullopt);
    const std::string uid = std::to_string(::getuid());
    const auto owner = trashOwnerForCaller(uid.c_str());
    ASSERT_TRUE(owner);
    EXPECT_EQ(owner->uid, ::getuid());
    const std::string suffix = "/.local/share/Trash";
    // Shows that a home stands before the suffix, and keeps the unsigned subtraction below from
    // wrapping round.
    ASSERT_GT(owner->homeTrash.size(), suffix.size());
    EXPECT_EQ(owner->homeTrash.substr(owner->homeTrash.size() - suffix.size()), suffix);
    const auto caller = helperCaller(uid.c_str());
    ASSERT_TRUE(caller);
    const UninstallPlaces places = caller->uninstallPlaces();
    EXPECT_TRUE(places.holds(caller->account.home + "/Library/Caches/com.acme"));
    EXPECT_TRUE(places.holds("/Library/LaunchDaemons/com.acme.plist"));
    EXPECT_FALSE(places.holds(caller->account.home + "/Documents/notes"));
}

TEST(TrashHelperProgram, RefusesARequestWithoutACaller) {
    const testing::EnvironmentOverride caller("PKEXEC_UID", std::nullopt);
    const std::vector<std::string> command = {VELMORA_TRASH_HELPER};
    // The length 7 includes the closing NUL, so the request itself is well formed and badRequest
    // can only come from the missing caller.
    const ChildProcessOutcome outcome =
        runChildProcess(command, std::string("/tmp/x\0", 7), std::chrono::seconds(30));
    // The code is compared with an exit code, so the program first has to have ended by itself.
    EXPECT_EQ(outcome.kind, ChildProcessOutcome::Kind::exited);
    EXPECT_EQ(outcome.code, static_cast<int>(TrashHelperExit::badRequest));
    caller.set("not-a-number");
    EXPECT_EQ(runChildProcess(command, "", std::chrono::seconds(30)).code,
              static_cast<int>(TrashHelperExit::badRequest));
    // An empty request for the right caller moves nothing and succeeds.
    caller.set(std::to_string(::getuid()));
    EXPECT_EQ(runChildProcess(command, "", std::chrono::seconds(30)).code,
              static_cast<int>(TrashHelperExit::allMoved));
}

}  // namespace
}  // namespace velmora
