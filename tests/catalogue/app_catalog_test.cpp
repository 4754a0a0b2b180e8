#include "catalogue/app_catalog.hpp"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

#include "support/catalogue_fixture.hpp"
#include "support/child_process.hpp"
#include "support/unprivileged_child.hpp"

namespace velmora {
namespace {

using testing::CatalogueFixture;
using testing::makeFolder;
using testing::makeLink;
using testing::PlistFormat;
using testing::writeFile;
using testing::writeSizedFile;

using Pairs = std::vector<std::pair<std::string, std::optional<std::string>>>;

// Flattens locations into plain pairs of path and link, which gtest can compare as a whole. The
// vector keeps the order, so an expectation also fixes which bundle comes first.
Pairs pairs(const std::vector<AppCatalog::BundleLocation>& locations) {
    Pairs result;
    for (const auto& location : locations) {
        result.emplace_back(location.url, location.link);
    }
    return result;
}

TEST(BundleLocations, FindsTopLevelAndOneFolderDownNotDeeper) {
    CatalogueFixture fixture;
    const std::string top = fixture.makeApp("Top.app", "com.maker.top");
    const std::string inFolder =
        fixture.makeBundle(fixture.systemApplications() + "/Utilities/In.app", {});
    // None of these four may appear in the result: the first lies two folders down, two have names
    // that start with a dot, and the last sits in a folder whose name does.
    fixture.makeBundle(fixture.systemApplications() + "/Utilities/Deeper/Deep.app", {});
    fixture.makeBundle(fixture.systemApplications() + "/.Hidden.app", {});
    fixture.makeBundle(fixture.systemApplications() + "/Utilities/.Hidden.app", {});
    fixture.makeBundle(fixture.systemApplications() + "/.Tools/Hidden.app", {});
    const std::string homeApp = fixture.makeBundle(fixture.homeApplications() + "/Home.app", {});
    // The order counts here: the system folder's bundles come before the one in the home folder,
    // and the top-level one before the one inside Utilities.
    EXPECT_EQ(pairs(AppCatalog::bundleLocations(fixture.environment())),
              (Pairs{{top, std::nullopt}, {inFolder, std::nullopt}, {homeApp, std::nullopt}}));
}

TEST(BundleLocations, LinksYieldTheirResolvedTargetOnlyWhenItIsAnExistingApp) {
    CatalogueFixture fixture;
    const std::string elsewhere = fixture.makeBundle(fixture.path("Volumes/Disk/Real.app"), {});
    makeFolder(fixture.path("Volumes/Disk/NotABundle"));
    makeFolder(fixture.path("Volumes/Disk/Folder"));
    fixture.makeBundle(fixture.path("Volumes/Disk/Folder/Inside.app"), {});
    const std::string apps = fixture.systemApplications();
    makeLink(elsewhere, apps + "/Linked.app");
    // Three links that give nothing: one has no target, one resolves to a folder not named as an
    // app although the link is, and one leads to a plain folder, which is not searched, so
    // Inside.app stays out.
    makeLink(fixture.path("Volumes/Disk/Gone.app"), apps + "/Dangling.app");
    makeLink(fixture.path("Volumes/Disk/NotABundle"), apps + "/Pretend.app");
    makeLink(fixture.path("Volumes/Disk/Folder"), apps + "/LinkedFolder");
    // A second way to the same bundle, one folder down. It adds no entry, and the link reported
    // stays the top-level one.
    makeLink(elsewhere, apps + "/Sub/Again.app");
    EXPECT_EQ(pairs(AppCatalog::bundleLocations(fixture.environment())),
              (Pairs{{elsewhere, apps + "/Linked.app"}}));
}

TEST(BundleLocations, TheSameBundleIsListedOnceWithItsFirstLink) {
    CatalogueFixture fixture;
    const std::string bundle = fixture.makeBundle(fixture.homeApplications() + "/Tool.app", {});
    // The bundle is now reachable by three paths: a link in the system folder, its real place in
    // the home folder and another link beside it. One entry remains, and it keeps the system
    // folder's link even though the bundle itself also lies in a searched folder.
    makeLink(bundle, fixture.systemApplications() + "/Tool.app");
    makeLink(bundle, fixture.homeApplications() + "/Again.app");
    EXPECT_EQ(pairs(AppCatalog::bundleLocations(fixture.environment())),
              (Pairs{{bundle, fixture.systemApplications() + "/Tool.app"}}));
}

TEST(BundleLocations, EmptyOrMissingFoldersGiveNothing) {
    CatalogueFixture fixture;
    // Asked before this test makes either folder, then again once both exist but hold nothing;
    // neither state is an error.
    EXPECT_TRUE(AppCatalog::bundleLocations(fixture.environment()).empty());
    makeFolder(fixture.systemApplications());
    makeFolder(fixture.homeApplications());
    EXPECT_TRUE(AppCatalog::bundleLocations(fixture.environment()).empty());
}

TEST(ReadBundle, ReadsXmlAndBinaryInformationFilesAndTheServices) {
    // A new fixture for each format keeps the second round from reading files or service answers
    // left by the first.
    for (PlistFormat format : {PlistFormat::xml, PlistFormat::binary}) {
        CatalogueFixture fixture;
        const std::string url =
            fixture.makeBundle(fixture.systemApplications() + "/Painter Pro.app",
                               {{"CFBundleIdentifier", std::string("com.maker.Painter")},
                                {"CFBundleShortVersionString", std::string("2.5")}},
                               format);
        // The receipt is the only sign of a store purchase set up here, and isAppStore below
        // depends on it; one byte of content is enough.
        writeFile(url + "/Contents/_MASReceipt/receipt", "r");
        fixture.signature->teams[url] = "ABCDE12345";
        const auto used = InstalledApp::Date(std::chrono::seconds(1'700'000'000));
        fixture.dates->dates[url] = used;
        // No link and no known size are passed, so link stays empty and the size is measured on
        // disk. How much a small bundle occupies depends on the file system, hence the loose check
        // that it is above zero.
        const auto app = AppCatalog::readBundle(fixture.environment(), url, std::nullopt, {});
        ASSERT_TRUE(app.has_value());
        EXPECT_EQ(app->url, url);
        EXPECT_FALSE(app->link.has_value());
        EXPECT_EQ(app->name, "Painter Pro");
        EXPECT_EQ(app->bundleID, "com.maker.Painter");
        EXPECT_EQ(app->version, "2.5");
        EXPECT_EQ(app->teamID, "ABCDE12345");
        EXPECT_TRUE(app->isAppStore);
        EXPECT_FALSE(app->needsAdmin);
        EXPECT_GT(app->size, 0);
        EXPECT_EQ(app->lastUsed, used);
        EXPECT_TRUE(app->leftovers.empty());
    }
}

TEST(ReadBundle, MissingBrokenOrOddInformationFilesLeaveFactsAbsent) {
    CatalogueFixture fixture;
    struct Case {
        std::string name;
        std::optional<std::string> contents;
    };
    // In order: nothing written over what makeBundle leaves, XML that stops halfway, a list where
    // a dictionary belongs, a version that is a number rather than text, and an empty identifier.
    // The number is not turned into "2", and the empty text counts as no identifier.
    const Case cases[] = {
        {"NoInfo.app", std::nullopt},
        {"Broken.app", "<plist><dict><key>CFBundleIdentifier</key>"},
        {"Array.app", "<plist><array><string>com.maker.x</string></array></plist>"},
        {"Number.app",
         "<plist><dict><key>CFBundleShortVersionString</key><integer>2</integer></dict></plist>"},
        {"Empty.app", "<plist><dict><key>CFBundleIdentifier</key><string></string></dict></plist>"},
    };
    for (const Case& c : cases) {
        const std::string url = fixture.makeBundle(fixture.systemApplications() + "/" + c.name, {});
        if (c.contents) {
            writeFile(url + "/Contents/Info.plist", *c.contents);
        }
        const auto app = AppCatalog::readBundle(fixture.environment(), url, std::nullopt, {});
        // Unreadable facts do not drop the application: it is still returned, named after its
        // folder without the ending, so "Broken.app" becomes "Broken".
        ASSERT_TRUE(app.has_value()) << c.name;
        EXPECT_FALSE(app->bundleID.has_value()) << c.name;
        EXPECT_FALSE(app->version.has_value()) << c.name;
        EXPECT_EQ(app->name + ".app", c.name);
    }
}

TEST(ReadBundle, ThisProgramAndNonFoldersAreNotApplications) {
    CatalogueFixture fixture;
    const std::string own = fixture.makeApp("Velmora.app", "org.velmora.Velmora");
    // The ending alone does not make an application: a regular file with the right name is
    // refused, as is a path where nothing exists.
    const std::string file = fixture.systemApplications() + "/File.app";
    writeFile(file, "not a folder");
    const auto environment = fixture.environment();
    EXPECT_FALSE(AppCatalog::readBundle(environment, own, std::nullopt, {}).has_value());
    EXPECT_FALSE(AppCatalog::readBundle(environment, file, std::nullopt, {}).has_value());
    EXPECT_FALSE(
        AppCatalog::readBundle(environment, fixture.path("Missing.app"), std::nullopt, {}));
}

TEST(ReadBundle, RootOwnedSystemApplicationsWithoutReceiptAreLeftOut) {
    // Giving a bundle to another user takes root, and bundles made by this process belong to root
    // only when it runs as root.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to own fixture bundles by root and by another user";
    }
    CatalogueFixture fixture;
    struct Case {
        std::string fileName;
        std::optional<std::string> bundleID;
        bool receipt;
        bool rootOwned;
        bool listed;
    };
    // Only the first case meets all three conditions for being left out: an identifier starting
    // with "com.apple.", root as owner and no receipt. Each later case breaks one of them.
    // "com.applesauce.Other" lacks the dot after "apple", and "COM.APPLE.Upper" shows that the
    // comparison minds upper and lower case.
    const Case cases[] = {
        {"Maps.app", "com.apple.Maps", false, true, false},
        {"Pages.app", "com.apple.iWork.Pages", true, true, true},
        {"Mine.app", "com.apple.Mine", false, false, true},
        {"Other.app", "com.applesauce.Other", false, true, true},
        {"Upper.app", "COM.APPLE.Upper", false, true, true},
        {"Anonymous.app", std::nullopt, false, true, true},
    };
    for (const Case& c : cases) {
        const std::string url = fixture.makeApp(c.fileName, c.bundleID);
        if (c.receipt) {
            writeFile(url + "/Contents/_MASReceipt/receipt", "r");
        }
        if (!c.rootOwned) {
            // Changes the owner of the bundle folder alone, not of what is inside, so the expected
            // answer rests on the folder's own owner.
            ASSERT_EQ(::lchown(url.c_str(), 65534, 65534), 0);
        }
        EXPECT_EQ(AppCatalog::readBundle(fixture.environment(), url, std::nullopt, {}).has_value(),
                  c.listed)
            << c.fileName;
    }
}

TEST(ReadBundle, NeedsAdminWhenTheBundleOrItsLinkCannotBeMoved) {
    CatalogueFixture fixture;
    const std::string url = fixture.makeApp("Tool.app", "com.maker.tool");
    const std::string link = fixture.path("Links/Tool.app");
    makeLink(url, link);
    struct Case {
        const char* what;
        std::set<std::string> readOnly;
        std::set<std::string> sticky;
        bool withLink;
        bool needsAdmin;
    };
    // Moving an item writes to the folder that holds it, and moving a folder elsewhere also needs
    // write permission on the folder itself. The link's folder matters only when a link is passed:
    // the same read-only set gives true with the link and false without it.
    const Case cases[] = {
        {"everything writable", {}, {}, true, false},
        {"application folder read-only", {fixture.systemApplications()}, {}, false, true},
        {"bundle folder read-only", {url}, {}, false, true},
        {"link's folder read-only", {fixture.path("Links")}, {}, true, true},
        {"link's folder read-only, no link", {fixture.path("Links")}, {}, false, false},
        {"bundle held by a sticky folder", {}, {url}, false, true},
    };
    for (const Case& c : cases) {
        // Both sets are replaced for each case, so no restriction carries over from the one
        // before.
        fixture.access->readOnly = c.readOnly;
        fixture.access->heldBySticky = c.sticky;
        const auto app = AppCatalog::readBundle(
            fixture.environment(), url, c.withLink ? std::optional(link) : std::nullopt, {});
        ASSERT_TRUE(app.has_value());
        EXPECT_EQ(app->needsAdmin, c.needsAdmin) << c.what;
        EXPECT_EQ(app->link.has_value(), c.withLink);
    }
}

TEST(ReadBundle, AKnownSizeIsTakenEvenWhenZero) {
    CatalogueFixture fixture;
    const std::string url = fixture.makeApp("Tool.app", "com.maker.tool");
    std::atomic<int> asked = 0;
    const AppCatalog::KnownSize zero = [&](const std::string& path) {
        ++asked;
        EXPECT_EQ(path, url);
        // A zero inside the optional is an answer; an empty optional means the size is not known.
        // Testing the number instead of the optional would measure this bundle again.
        return std::optional<std::int64_t>(0);
    };
    EXPECT_EQ(AppCatalog::readBundle(fixture.environment(), url, std::nullopt, zero)->size, 0);
    // The lookup is asked once for the bundle and not for the paths inside it.
    EXPECT_EQ(asked, 1);
    const AppCatalog::KnownSize unknown = [](const std::string&) {
        return std::optional<std::int64_t>();
    };
    // With no known size the result must equal a direct measurement of the same bundle.
    EXPECT_EQ(AppCatalog::readBundle(fixture.environment(), url, std::nullopt, unknown)->size,
              AppCatalog::regularFilesAllocatedSize(url));
}

TEST(AppGroups, GatherTheBundleItsExtensionsAndLoginItemsLowercased) {
    CatalogueFixture fixture;
    const std::string url = fixture.makeApp("Tool.app", "com.maker.tool");
    const std::string extension = url + "/Contents/PlugIns/Share.appex";
    const std::string hiddenExtension = url + "/Contents/PlugIns/.Hidden.appex";
    const std::string notExtension = url + "/Contents/PlugIns/Other.bundle";
    const std::string loginItem = url + "/Contents/Library/LoginItems/Agent.app";
    for (const std::string& path : {extension, hiddenExtension, notExtension, loginItem}) {
        makeFolder(path);
    }
    // The two spellings of the first group become one after lowercasing, so the five names that
    // count yield four entries. An extension whose name starts with a dot is still read, while
    // Other.bundle is passed over because of its ending.
    fixture.signature->groups[url] = {"group.com.maker.Tool"};
    fixture.signature->groups[extension] = {"GROUP.com.maker.tool", "TEAM.shared"};
    fixture.signature->groups[hiddenExtension] = {"hidden.group"};
    fixture.signature->groups[notExtension] = {"never.read"};
    fixture.signature->groups[loginItem] = {"login.group"};
    EXPECT_EQ(AppCatalog::appGroups(fixture.environment(), url),
              (std::set<std::string>{"group.com.maker.tool", "team.shared", "hidden.group",
                                     "login.group"}));
    EXPECT_TRUE(AppCatalog::appGroups(fixture.environment(), fixture.path("None.app")).empty());
}

TEST(CanRemoveWithoutAdmin, FollowsTheFolderTheItemAndTheStickyBit) {
    CatalogueFixture fixture;
    const std::string folder = fixture.path("Data");
    const std::string file = folder + "/file";
    const std::string sub = folder + "/sub";
    writeFile(file, "x");
    makeFolder(sub);
    struct Case {
        std::string item;
        std::set<std::string> readOnly;
        std::set<std::string> sticky;
        bool expected;
    };
    // Removing an item changes the folder that holds it, so a read-only Data blocks even a
    // writable file. An item that does not exist counts as removable.
    const Case cases[] = {
        {file, {}, {}, true},     {file, {folder}, {}, false},
        {file, {file}, {}, true},  // a file's own permission does not matter
        {sub, {sub}, {}, false},   // a folder's does
        {sub, {}, {sub}, false},  {folder + "/missing", {}, {}, true},
    };
    for (const Case& c : cases) {
        fixture.access->readOnly = c.readOnly;
        fixture.access->heldBySticky = c.sticky;
        EXPECT_EQ(AppCatalog::canRemoveWithoutAdmin(fixture.environment(), c.item), c.expected)
            << c.item;
    }
}

// The system's own write test, run as an unprivileged user in a child process (the tests may
// run as root, for whom everything is writable).
TEST(SystemWriteAccess, AnswersForAnUnprivilegedUser) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "the sticky case needs a second user";
    }
    testing::TemporaryFolder folder;
    const std::string base = folder.path();
    // The child runs as another user and must be able to enter this folder; otherwise the checks
    // inside it would fail for the wrong reason.
    ASSERT_EQ(::chmod(base.c_str(), 0755), 0);
    const std::string readOnly = base + "/readonly";
    const std::string sticky = base + "/sticky";
    const std::string open = base + "/open";
    makeFolder(readOnly);
    makeFolder(sticky);
    makeFolder(open);
    // Written by root, so for the child it is someone else's file. In a sticky folder that anyone
    // may write to, such a file can still be removed only by its owner, the folder's owner or
    // root.
    writeFile(sticky + "/theirs", "x");
    // Modes are set after the folders are made, because the process's umask can remove bits at
    // creation.
    ASSERT_EQ(::chmod(readOnly.c_str(), 0555), 0);
    ASSERT_EQ(::chmod(sticky.c_str(), 01777), 0);
    ASSERT_EQ(::chmod(open.c_str(), 0777), 0);
    const int failures = testing::runUnprivileged([&] {
        const auto access = systemWriteAccess();
        // Each check sets a bit of its own when it goes wrong, so the number tells which ones
        // failed: 5 would be the first and the third, 0 none.
        int found = 0;
        found |= access->isWritable(readOnly) ? 1 : 0;
        found |= access->isWritable(open) ? 0 : 2;
        found |= access->isHeldBySticky(sticky + "/theirs") ? 0 : 4;
        found |= access->isHeldBySticky(open + "/anything") ? 8 : 0;
        return found;
    });
    EXPECT_EQ(failures, 0);
}

TEST(AllocatedSize, CountsRegularFilesBelowWithoutFollowingLinks) {
    testing::TemporaryFolder folder;
    const std::string root = folder.path() + "/item";
    writeSizedFile(root + "/one.bin", 1'000'000);
    writeSizedFile(folder.path() + "/big.bin", 4'000'000);
    // Following this link would add at least the larger file's size, and following the next one
    // would lead back to the folder above and into the item again.
    makeLink(folder.path() + "/big.bin", root + "/link.bin");
    makeLink(folder.path(), root + "/loop");
    writeSizedFile(root + "/nested/deeper/.hidden", 8192);
    // A second path to the same data. Both paths are counted, which is why the expected total
    // holds the file's size twice.
    ASSERT_EQ(::link((root + "/one.bin").c_str(), (root + "/nested/hard.bin").c_str()), 0);
    const std::int64_t one = AppCatalog::regularFilesAllocatedSize(root + "/one.bin");
    const std::int64_t hidden =
        AppCatalog::regularFilesAllocatedSize(root + "/nested/deeper/.hidden");
    // Allocated space comes in whole blocks, so it may exceed the length a little; the test allows
    // a range instead of one number.
    EXPECT_GE(one, 1'000'000);
    EXPECT_LT(one, 1'100'000);
    EXPECT_EQ(AppCatalog::regularFilesAllocatedSize(root), 2 * one + hidden);
    EXPECT_EQ(AppCatalog::regularFilesAllocatedSize(folder.path() + "/missing"), 0);
}

TEST(AllocatedSize, CountsHardLinksAtEveryPathAndLeavesAMountInsideOut) {
    testing::TemporaryFolder folder;
    ::chmod(folder.path().c_str(), 0755);
    const std::string root = folder.path() + "/item";
    writeSizedFile(root + "/one.bin", 200'000);
    ASSERT_EQ(::link((root + "/one.bin").c_str(), (root + "/again.bin").c_str()), 0);
    makeFolder(root + "/tmpfs");
    // Measured before the child starts, so the child can subtract the two hard-linked paths from
    // its own total.
    const std::int64_t one = AppCatalog::regularFilesAllocatedSize(root + "/one.bin");
    // A child does the mounting because leaving the shared mount namespace would otherwise affect
    // the whole test process and the tests after it.
    const auto result = testing::resultFromChild([&] {
        // The order matters: first a mount namespace of its own, then private propagation so the
        // new mount does not spread outside it, then the mount itself. If any step is refused, the
        // child reports "skip".
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", (root + "/tmpfs").c_str(), "tmpfs", 0, "size=4m") != 0) {
            return std::string("skip");
        }
        writeSizedFile(root + "/tmpfs/on-tmpfs.bin", 100'000);
        // Zero means that only the two paths on the original file system were counted; including
        // the mounted file would leave a positive rest.
        return std::to_string(AppCatalog::regularFilesAllocatedSize(root) - 2 * one);
    });
    // A child that delivers no result is a failure, unlike one that reports "skip".
    ASSERT_TRUE(result.has_value());
    if (*result == "skip") {
        GTEST_SKIP() << "no permission to mount in a private namespace";
    }
    EXPECT_EQ(*result, "0");
}

TEST(VolumeName, NamesTheVolumeBelowAMountFolder) {
    // Below /Volumes and /mnt the next part of the path is the volume. Below /media and /run/media
    // a user's folder comes first, so the name is one part further on, and a path that ends at the
    // user's folder names no volume. A mount folder alone, with or without a closing slash, gives
    // none either.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"/Volumes/Backup/Applications/Tool.app", "Backup"},
        {"/Volumes/Backup", "Backup"},
        {"/Volumes/", std::nullopt},
        {"/Volumes", std::nullopt},
        {"/Applications/Tool.app", std::nullopt},
        {"/media/ann/USB Disk/Tool.app", "USB Disk"},
        {"/run/media/ann/Disk/Tool.app", "Disk"},
        {"/mnt/data/Tool.app", "data"},
        {"/media/ann", std::nullopt},
    };
    for (const auto& [url, expected] : cases) {
        EXPECT_EQ(AppCatalog::volumeName(url), expected) << url;
    }
}

}  // namespace
}  // namespace velmora
