/*
 * Moves applications and their leftovers into a trash directory inside a temporary folder, then
 * compares the reported outcome with what is really on disk. The fixture builds a home, an
 * application folder and an environment whose Trash lies in the same tree; its helpers create the
 * items that a test hands to AppCatalog::moveToTrash. The outcome lists what moved, failed or
 * waits for an administrator, and its inTrash entries, with path, size and identity, are what
 * eraseForGood later takes. Some tests set a hook in environment_.trashCalls before the move, to
 * change the disk at a chosen moment within it.
 */
#include "catalogue/app_trash.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/file_path.hpp"
#include "support/temporary_folder.hpp"
#include "support/unprivileged_child.hpp"

namespace velmora {
namespace {

using Strings = std::vector<std::string>;

// Uses lstat, so a link counts as existing even when its target is gone. The tests need this,
// since moving a bundle leaves its link dangling until the link moves too. An error of another
// kind also reads as absent.
bool exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// GoogleTest builds a new object for each test, so a hook or file that one test sets up doesn't
// reach the next.
class AppTrash : public ::testing::Test {
  protected:
    // The base is resolved first because leftovers reached through a link are refused: a link in
    // the path of the temporary folder itself would otherwise blur what a test is checking.
    AppTrash() : base_(resolvedPath(root_.path()).value_or(root_.path())) {
        environment_.home = base_ + "/home";
        // The data directory is given explicitly, so the Trash ends up in base_/data/Trash and not
        // among the real files of the account that runs the tests.
        environment_.trash =
            TrashOwner::forAccount(UserAccount{environment_.home, "tester", ::getuid()}, ::getgid(),
                                   (base_ + "/data").c_str());
        ::mkdir(environment_.home.c_str(), 0700);
        ::mkdir((base_ + "/Applications").c_str(), 0700);
        ::mkdir((environment_.home + "/Applications").c_str(), 0700);
        ::mkdir((environment_.home + "/Library").c_str(), 0700);
    }

    // The temporary stream closes at the end of its statement, so the contents are written before
    // the path is returned. The parent folder must exist already, as a failed open goes unreported
    // here.
    std::string file(const std::string& path) {
        std::ofstream(path) << "contents";
        return path;
    }

    // "Foo" in the system folder, found through a link in the home's application folder.
    InstalledApp app() {
        InstalledApp app;
        app.url = base_ + "/Applications/Foo.app";
        app.link = environment_.home + "/Applications/Foo.app";
        app.name = "Foo";
        app.size = 1000;
        // Only the first call creates the bundle and its link. Later calls find the bundle and
        // just describe it again, so a test can call this more than once.
        if (!exists(app.url)) {
            ::mkdir(app.url.c_str(), 0700);
            file(app.url + "/binary");
            ::symlink(app.url.c_str(), app.link->c_str());
        }
        return app;
    }

    // The file really exists with eight bytes in it, but the size is whatever the caller says. The
    // freed and erased totals in these tests add up such stated sizes, not bytes on disk.
    Leftover leftover(const std::string& name, std::int64_t size, bool needsAdmin = false) {
        Leftover leftover;
        leftover.url = file(environment_.home + "/Library/" + name);
        leftover.size = size;
        leftover.needsAdmin = needsAdmin;
        return leftover;
    }

    // Ends in a slash, because callers append the item's name directly.
    std::string trashFiles() const { return base_ + "/data/Trash/files/"; }

    // Must stay above base_: members are built in the order of declaration, and base_ is computed
    // from this folder's path.
    testing::TemporaryFolder root_;
    std::string base_;
    CatalogueEnvironment environment_;
};

TEST_F(AppTrash, MovesTheAppItsLinkAndLeftoversAndErasesExactlyThose) {
    const InstalledApp foo = app();
    const std::vector<Leftover> leftovers = {leftover("com.foo.cache", 200),
                                             leftover("com.foo.plist", 30)};
    const AppCatalog::Outcome outcome = AppCatalog::moveToTrash(environment_, foo, true, leftovers);
    // 1000 for the bundle, nothing for the link, then 200 + 30 for the leftovers.
    EXPECT_EQ(outcome.freed, 1230);
    EXPECT_EQ(outcome.moved, (Strings{foo.url, *foo.link, leftovers[0].url, leftovers[1].url}));
    EXPECT_TRUE(outcome.failed.empty());
    EXPECT_TRUE(outcome.needsFinder.empty());
    EXPECT_EQ(outcome.erased, 0);
    ASSERT_EQ(outcome.inTrash.size(), 4U);
    // The bundle and its link share the name Foo.app. The bundle goes first and keeps it, so the
    // link gets the suffix ".2" rather than replacing what is already in the Trash.
    const Strings names = {"Foo.app", "Foo.app.2", "com.foo.cache", "com.foo.plist"};
    const std::vector<std::int64_t> sizes = {1000, 0, 200, 30};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(outcome.inTrash[i].url, trashFiles() + names[i]);
        EXPECT_EQ(outcome.inTrash[i].size, sizes[i]);
        // The identity stored in the outcome has to be that of the item now lying in the Trash.
        EXPECT_EQ(AppCatalog::fileIdentity(outcome.inTrash[i].url), outcome.inTrash[i].identity());
    }
    EXPECT_FALSE(exists(foo.url));
    EXPECT_FALSE(exists(*foo.link));

    // Something else the user trashed stays in the Trash.
    AppCatalog::Outcome other;
    // Goes into the same Trash but into a separate outcome, so the list passed to the erase below
    // doesn't contain it.
    ASSERT_TRUE(AppCatalog::trashItem(environment_, file(base_ + "/unrelated"), 5, other));
    const AppCatalog::EraseSummary summary =
        AppCatalog::eraseForGood(environment_, outcome.inTrash);
    EXPECT_EQ(summary.erased, 1230);
    EXPECT_TRUE(summary.failed.empty());
    for (const AppCatalog::TrashedItem& item : outcome.inTrash) {
        EXPECT_FALSE(exists(item.url)) << item.url;
    }
    EXPECT_TRUE(exists(other.inTrash.front().url));
    // Erasing an item takes its record in info/ along with the item in files/.
    EXPECT_FALSE(exists(base_ + "/data/Trash/info/Foo.app.trashinfo"));
}

TEST_F(AppTrash, WithoutTheAppOnlyTheLeftoversMove) {
    const InstalledApp foo = app();
    // The third argument leaves the application out, so its bundle and link stay and only the
    // leftover's 7 bytes count.
    const AppCatalog::Outcome outcome =
        AppCatalog::moveToTrash(environment_, foo, false, {leftover("com.foo.log", 7)});
    EXPECT_EQ(outcome.freed, 7);
    EXPECT_EQ(outcome.moved, Strings{environment_.home + "/Library/com.foo.log"});
    EXPECT_TRUE(exists(foo.url));
    EXPECT_TRUE(exists(*foo.link));
}

// The move stops at the application: the bundle and link are handed back for the administrator,
// and the leftover is neither moved nor put on that list.
TEST_F(AppTrash, AnAppThatNeedsAnAdministratorOnlyListsItselfAndItsLink) {
    InstalledApp foo = app();
    foo.needsAdmin = true;
    const Leftover cache = leftover("com.foo.cache", 200);
    const AppCatalog::Outcome outcome = AppCatalog::moveToTrash(environment_, foo, true, {cache});
    EXPECT_EQ(outcome.needsFinder, (Strings{foo.url, *foo.link}));
    EXPECT_TRUE(outcome.moved.empty());
    EXPECT_TRUE(outcome.failed.empty());
    EXPECT_TRUE(outcome.inTrash.empty());
    EXPECT_EQ(outcome.freed, 0);
    EXPECT_TRUE(exists(cache.url));
}

TEST_F(AppTrash, AnAppThatCannotMoveStopsBeforeItsLeftovers) {
    InstalledApp foo = app();
    // Points at a bundle that was never made, so the move fails with "gone". The leftover then has
    // to stay, or an application that is still installed would lose its data.
    foo.url = base_ + "/Applications/Gone.app";
    const Leftover cache = leftover("com.foo.cache", 200);
    const AppCatalog::Outcome outcome = AppCatalog::moveToTrash(environment_, foo, true, {cache});
    // A failed application is reported by its name, whereas a failed leftover is reported by the
    // last part of its path.
    EXPECT_EQ(outcome.failed, Strings{"Foo"});
    EXPECT_EQ(outcome.failureReasons, std::vector{AppCatalog::MoveFailure::gone});
    EXPECT_TRUE(outcome.moved.empty());
    EXPECT_EQ(outcome.freed, 0);
    EXPECT_TRUE(exists(cache.url));
}

TEST_F(AppTrash, ALinkThatCannotMoveIsNotAFailure) {
    InstalledApp foo = app();
    // This link doesn't exist. The bundle still moves and frees its 1000 bytes, and the link
    // appears in neither the moved nor the failed list.
    foo.link = environment_.home + "/Applications/missing-link.app";
    const AppCatalog::Outcome outcome = AppCatalog::moveToTrash(environment_, foo, true, {});
    EXPECT_TRUE(outcome.failed.empty());
    EXPECT_EQ(outcome.moved, Strings{foo.url});
    EXPECT_EQ(outcome.freed, 1000);
}

TEST_F(AppTrash, LeftoversBehindALinkFailAndThoseNeedingAnAdministratorWait) {
    ::mkdir((base_ + "/real").c_str(), 0700);
    ::symlink((base_ + "/real").c_str(), (environment_.home + "/Library/Linked").c_str());
    Leftover behindLink;
    behindLink.url = file(environment_.home + "/Library/Linked/com.foo.data");
    behindLink.size = 50;
    // Set so that the item meets both conditions. It ends up among the failures and not in
    // needsFinder, which shows that the link in its path outweighs the need for an administrator.
    behindLink.needsAdmin = true;
    const Leftover admin = leftover("com.foo.helper", 60, true);
    const Leftover plain = leftover("com.foo.plist", 30);
    const AppCatalog::Outcome outcome =
        AppCatalog::moveToTrash(environment_, app(), false, {behindLink, admin, plain});
    EXPECT_EQ(outcome.failed, Strings{"com.foo.data"});
    EXPECT_EQ(outcome.failureReasons, std::vector{AppCatalog::MoveFailure::linkInPath});
    // Items waiting for an administrator are listed by full path, unlike the failures above.
    EXPECT_EQ(outcome.needsFinder, Strings{admin.url});
    EXPECT_EQ(outcome.moved, Strings{plain.url});
    EXPECT_EQ(outcome.freed, 30);
    EXPECT_TRUE(exists(base_ + "/real/com.foo.data"));
    EXPECT_TRUE(exists(admin.url));
}

TEST_F(AppTrash, EraseSkipsWhatWasPutBackAndWorksInAVolumeTrash) {
    // A shared memory mount is normally a file system of its own, so the item goes to a Trash on
    // that volume instead of the one under base_.
    testing::TemporaryFolder shm("/dev/shm");
    Leftover onVolume;
    onVolume.url = file(shm / "com.foo.shared");
    onVolume.size = 11;
    const Leftover putBack = leftover("com.foo.plist", 30);
    const AppCatalog::Outcome outcome =
        AppCatalog::moveToTrash(environment_, app(), false, {onVolume, putBack});
    ASSERT_EQ(outcome.inTrash.size(), 2U);
    // rfind with position 0 matches only at the start of the string, so this is a test for the
    // prefix.
    EXPECT_NE(outcome.inTrash[0].url.rfind("/dev/shm/.Trash", 0), std::string::npos);
    // Takes the item out of the Trash and back to its old place, as restoring it would. The erase
    // still gets its entry but must pass over it: 11 bytes are erased, not 41, and the missing
    // item isn't a failure.
    ASSERT_EQ(::rename(outcome.inTrash[1].url.c_str(), putBack.url.c_str()), 0);
    const AppCatalog::EraseSummary summary =
        AppCatalog::eraseForGood(environment_, outcome.inTrash);
    EXPECT_EQ(summary.erased, 11);
    EXPECT_TRUE(summary.failed.empty());
    EXPECT_FALSE(exists(outcome.inTrash[0].url));
    EXPECT_TRUE(exists(putBack.url));
}

TEST_F(AppTrash, AFolderSwappedForALinkDuringTheMoveSendsNothingElseToTheTrashOrToTheErase) {
    // A leftover's folder becomes a link to a folder holding an item of the same name at the
    // moment the move opens it: after the folder safety test has passed on the path.
    ::mkdir((environment_.home + "/Library/Caches").c_str(), 0700);
    ::mkdir((base_ + "/elsewhere").c_str(), 0700);
    Leftover cache;
    cache.url = file(environment_.home + "/Library/Caches/com.foo.cache");
    cache.size = 40;
    // Has the same name as the real leftover, so a move that followed the new link would find
    // something to take.
    const std::string decoy = file(base_ + "/elsewhere/com.foo.cache");
    const Leftover plain = leftover("com.foo.plist", 30);
    // Runs whenever the move opens a folder, and the suffix picks out the one to swap. The swap
    // succeeds only once: opening Caches a second time would fail the expectations inside.
    environment_.trashCalls.openFolder = [&](int anchor, std::string_view folder) {
        if (folder.ends_with("Library/Caches")) {
            const std::string caches = environment_.home + "/Library/Caches";
            EXPECT_EQ(::rename(caches.c_str(), (caches + "-aside").c_str()), 0);
            EXPECT_EQ(::symlink((base_ + "/elsewhere").c_str(), caches.c_str()), 0);
        }
        // The real opening happens after the swap, so it meets the link, and the refusal comes
        // from the code under test and not from the hook.
        return openFolderBeneath(anchor, folder);
    };
    const AppCatalog::Outcome outcome =
        AppCatalog::moveToTrash(environment_, app(), false, {cache, plain});
    EXPECT_EQ(outcome.failed, Strings{"com.foo.cache"});
    EXPECT_EQ(outcome.moved, Strings{plain.url});
    EXPECT_EQ(outcome.freed, 30);
    EXPECT_TRUE(exists(decoy));
    // The genuine item wasn't touched either; it is still in the folder that was renamed aside.
    EXPECT_TRUE(exists(environment_.home + "/Library/Caches-aside/com.foo.cache"));
    ASSERT_EQ(outcome.inTrash.size(), 1U);
    EXPECT_EQ(outcome.inTrash[0].url, trashFiles() + "com.foo.plist");

    // The identity kept for the erase is the moved item's, read after the move.
    struct stat moved {};
    ASSERT_EQ(::lstat(outcome.inTrash[0].url.c_str(), &moved), 0);
    EXPECT_EQ(outcome.inTrash[0].identity(), ExactFileIdentity::of(moved));
    const AppCatalog::EraseSummary summary =
        AppCatalog::eraseForGood(environment_, outcome.inTrash);
    EXPECT_EQ(summary.erased, 30);
    EXPECT_TRUE(exists(decoy));
}

TEST_F(AppTrash, AnApplicationFolderSwappedForALinkSinceTheListingKeepsTheOtherBundle) {
    // The bundle as the listing found it, then its folder replaced by a link to a folder with
    // another bundle of the same name.
    InstalledApp foo = app();
    // Without the link, the outcome depends on the bundle alone.
    foo.link.reset();
    struct stat listed {};
    ASSERT_EQ(::lstat(foo.url.c_str(), &listed), 0);
    // Device and inode, taken before the swap, identify this very bundle whatever its path later
    // leads to.
    foo.identity = FileIdentity{listed.st_dev, listed.st_ino};
    const std::string applications = base_ + "/Applications";
    ::mkdir((base_ + "/OtherApps").c_str(), 0700);
    ::mkdir((base_ + "/OtherApps/Foo.app").c_str(), 0700);
    // From here on foo.url still names an existing Foo.app, but through the new link it is the one
    // in OtherApps, with another inode. Only the recorded identity can tell the two apart.
    ASSERT_EQ(::rename(applications.c_str(), (applications + "-aside").c_str()), 0);
    ASSERT_EQ(::symlink((base_ + "/OtherApps").c_str(), applications.c_str()), 0);

    const Leftover plain = leftover("com.foo.plist", 30);
    const AppCatalog::Outcome outcome = AppCatalog::moveToTrash(environment_, foo, true, {plain});
    EXPECT_EQ(outcome.failed, Strings{"Foo"});
    EXPECT_TRUE(outcome.moved.empty()) << "no leftover moves after the application failed";
    EXPECT_TRUE(exists(base_ + "/OtherApps/Foo.app"));
    EXPECT_TRUE(exists(plain.url));

    // Back in place, the very bundle the listing found moves, also through a linked folder.
    ASSERT_EQ(::unlink(applications.c_str()), 0);
    // The folder is still a link, but now leads to the original bundle. Unlike a leftover, an
    // application may be reached through a linked folder as long as its identity matches.
    ASSERT_EQ(::symlink((applications + "-aside").c_str(), applications.c_str()), 0);
    const AppCatalog::Outcome second = AppCatalog::moveToTrash(environment_, foo, true, {});
    // Reported under the path it was listed with, not the resolved one.
    EXPECT_EQ(second.moved, Strings{foo.url});
    EXPECT_FALSE(exists(applications + "-aside/Foo.app"));
}

TEST_F(AppTrash, AnItemThatTakesTheNameRightBeforeTheRenameIsPutBackAndNeverErased) {
    const Leftover plist = leftover("com.foo.plist", 30);
    const std::string intruder = file(base_ + "/intruder");
    // Gets the open parent folder and the item's name just before the rename into the Trash. It
    // moves the real item aside and puts the intruder at its name, so the rename that follows
    // picks up the wrong file.
    environment_.trashCalls.beforeRename = [&](int parent, const std::string& name) {
        EXPECT_EQ(::renameat(parent, name.c_str(), parent, (name + "-aside").c_str()), 0);
        EXPECT_EQ(::renameat(AT_FDCWD, intruder.c_str(), parent, name.c_str()), 0);
    };
    const AppCatalog::Outcome outcome =
        AppCatalog::moveToTrash(environment_, app(), false, {plist});
    EXPECT_EQ(outcome.failed, Strings{"com.foo.plist"});
    // With no entry here, a later erase has nothing that could point at the intruder.
    EXPECT_TRUE(outcome.inTrash.empty());
    EXPECT_TRUE(exists(plist.url)) << "the intruder is back at the name it took";
    EXPECT_FALSE(exists(trashFiles() + "com.foo.plist"));
}

TEST_F(AppTrash, AnEmptyEraseDoesNothing) {
    const AppCatalog::EraseSummary summary = AppCatalog::eraseForGood(environment_, {});
    EXPECT_EQ(summary.erased, 0);
    EXPECT_TRUE(summary.failed.empty());
}

// The sum stops at the limit: the maximum less 1, plus 5, would overflow a signed 64-bit integer,
// which is undefined behaviour. The lists are joined with the existing entries first.
TEST(AppTrashOutcome, AddingSumsSaturatingAndAppends) {
    AppCatalog::Outcome total;
    total.freed = std::numeric_limits<std::int64_t>::max() - 1;
    total.moved = {"/a"};
    AppCatalog::Outcome step;
    step.freed = 5;
    step.moved = {"/b"};
    step.failed = {"c"};
    total.add(step);
    EXPECT_EQ(total.freed, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(total.moved, (Strings{"/a", "/b"}));
    EXPECT_EQ(total.failed, Strings{"c"});
}

TEST(AppTrashSafety, FolderPathsThroughALinkFail) {
    testing::TemporaryFolder root;
    // Resolved first, so the only link in the paths below is the one made here.
    const std::string base = *resolvedPath(root.path());
    ::mkdir((base + "/real").c_str(), 0700);
    ::symlink((base + "/real").c_str(), (base + "/link").c_str());
    // None of the paths ending in "item" exists, so what decides is the folders above the item: a
    // real folder passes, while a linked or a missing one fails.
    EXPECT_TRUE(AppCatalog::passesFolderSafetyTest(base + "/real/item"));
    EXPECT_TRUE(AppCatalog::passesFolderSafetyTest(base + "/link"));  // the item itself may be one
    EXPECT_FALSE(AppCatalog::passesFolderSafetyTest(base + "/link/item"));
    EXPECT_FALSE(AppCatalog::passesFolderSafetyTest(base + "/missing/item"));
}

// A home reached through a link above it (/home -> /var/home): the system's link is followed,
// one below the home still refuses its leftovers, and what moved can be erased.
TEST(AppTrashHomeBehindALink, MovesFromTheHomeAsTheAccountResolvesIt) {
    testing::TemporaryFolder root;
    const std::string base = *resolvedPath(root.path());
    const std::string realHome = base + "/var/home/u";
    ASSERT_EQ(::mkdir((base + "/var").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((base + "/var/home").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(realHome.c_str(), 0700), 0);
    ASSERT_EQ(::symlink((base + "/var/home").c_str(), (base + "/home").c_str()), 0);
    // Spelled through the link on purpose; every path below starts with it, so each one crosses
    // the link above the home.
    const std::string home = base + "/home/u";
    ::mkdir((home + "/Applications").c_str(), 0700);
    ::mkdir((home + "/.config").c_str(), 0700);
    ::mkdir((home + "/elsewhere").c_str(), 0700);
    // The second link lies below the home, which is the kind that has to be refused.
    ASSERT_EQ(::symlink((home + "/elsewhere").c_str(), (home + "/.config/linked").c_str()), 0);
    std::ofstream(home + "/Applications/Tool.AppImage") << "program";
    std::ofstream(home + "/.config/tool") << "settings";
    std::ofstream(home + "/elsewhere/item") << "not through a link";

    CatalogueEnvironment environment;
    environment.home = home;
    environment.trash = TrashOwner::forAccount(UserAccount{home, "tester", ::getuid()}, ::getgid(),
                                               (home + "/.local/share").c_str());
    InstalledApp app;
    app.kind = InstalledApp::Kind::appImage;
    app.url = home + "/Applications/Tool.AppImage";
    app.name = "Tool";
    app.size = 10;
    // The file exists at this point, so the optional holds a value and can be dereferenced.
    app.identity = AppCatalog::fileIdentity(app.url)->file;
    // Only describes a leftover; the files themselves were written above.
    const auto leftoverAt = [](const std::string& url) {
        Leftover leftover;
        leftover.url = url;
        leftover.size = 5;
        return leftover;
    };
    const AppCatalog::Outcome outcome = AppCatalog::moveToTrash(
        environment, app, true,
        {leftoverAt(home + "/.config/tool"), leftoverAt(home + "/.config/linked/item")});
    // Both leftovers cross the link above the home, yet only the one that also passes through
    // .config/linked fails.
    EXPECT_EQ(outcome.failed, Strings{"item"});
    EXPECT_EQ(outcome.failureReasons,
              std::vector<AppCatalog::MoveFailure>{AppCatalog::MoveFailure::linkInPath});
    EXPECT_FALSE(exists(app.url));
    EXPECT_FALSE(exists(home + "/.config/tool"));
    EXPECT_TRUE(exists(home + "/elsewhere/item"));
    ASSERT_EQ(outcome.inTrash.size(), 2U);

    const AppCatalog::EraseSummary erased = AppCatalog::eraseForGood(environment, outcome.inTrash);
    EXPECT_TRUE(erased.failed.empty());
    // 10 for the application and 5 for the one leftover that moved.
    EXPECT_EQ(erased.erased, 15);
}

TEST(MoveFailure, SaysWhyAnItemStayed) {
    using AppCatalog::MoveFailure;
    testing::TemporaryFolder folder;
    const std::string item = folder / "item";
    std::ofstream(item) << "x";
    struct Case {
        int error;
        MoveFailure why;
    };
    // The item exists and can be read, so in these cases the error code alone decides the answer.
    // An error of 0 falls under "other", like a code without a reason of its own.
    const Case cases[] = {
        {ENOENT, MoveFailure::gone},    {ENOTDIR, MoveFailure::gone},
        {EROFS, MoveFailure::readOnly}, {EXDEV, MoveFailure::otherDisk},
        {EBUSY, MoveFailure::other},    {0, MoveFailure::other},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AppCatalog::moveFailure(item, c.error), c.why) << c.error;
    }

    // A refusal is a denied read only where this account cannot list the folder or the item.
    const std::string closed = folder / "closed";
    const std::string open = folder / "open";
    const std::string lockedFolder = open + "/locked";
    // The order matters: mkdir makes a single level, so "open" has to exist before "open/locked".
    for (const std::string& path : {closed, open, lockedFolder}) {
        ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);
    }
    std::ofstream(closed + "/inside") << "x";
    std::ofstream(open + "/file") << "x";
    // Leaves the folder to its owner alone. This comes after the file inside has been written, and
    // shuts out the unprivileged account used below.
    ASSERT_EQ(::chmod(closed.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(lockedFolder.c_str(), 0700), 0);
    // The temporary folder itself has to be open to others, or the unprivileged account couldn't
    // reach anything in it and even open/file would look like a denied read.
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    // Mismatches are counted and returned as the result, because a failed expectation recorded in
    // a child process wouldn't reach this one.
    const int result = testing::runUnprivileged([&] {
        int failures = 0;
        // Each comparison adds 1 when the answer is wrong. Here the containing folder can't be
        // listed; in the next case the folder can be but the item itself can't. For open/file both
        // can be read, so EACCES and EPERM each mean a plain denial.
        failures += AppCatalog::moveFailure(closed + "/inside", EACCES) != MoveFailure::deniedRead;
        failures += AppCatalog::moveFailure(lockedFolder, EACCES) != MoveFailure::deniedRead;
        failures += AppCatalog::moveFailure(open + "/file", EACCES) != MoveFailure::denied;
        failures += AppCatalog::moveFailure(open + "/file", EPERM) != MoveFailure::denied;
        return failures;
    });
    EXPECT_EQ(result, 0);
}

}  // namespace
}  // namespace velmora
