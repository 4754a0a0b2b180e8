/*
 * Runs the application listing over a scratch tree of bundles and leftover items, then checks the
 * order by total size, the names, and which leftovers are marked as shared with another
 * application. A test builds its own CatalogueFixture, puts bundles and folders on disk through
 * it, and then calls AppCatalog::installedApps, so the disk has to be set up before the call it is
 * meant to affect. Sizes come from a callback in the tests about order; the others pass an empty
 * one and check no totals.
 */
#include "catalogue/app_listing.hpp"

#include <gtest/gtest.h>

#include <mutex>

#include "support/catalogue_fixture.hpp"

namespace velmora {
namespace {

using testing::CatalogueFixture;
using testing::makeFolder;
using testing::writeFile;

// Keeps the order of the listing, so comparing the result checks the sorting as well as which
// applications are there.
std::vector<std::string> names(const std::vector<InstalledApp>& apps) {
    std::vector<std::string> result;
    for (const InstalledApp& app : apps) {
        result.push_back(app.name);
    }
    return result;
}

// The first call comes before this test makes either folder, the second when both exist with
// nothing in them.
TEST(InstalledApps, EmptyOrMissingApplicationFoldersGiveAnEmptyList) {
    CatalogueFixture fixture;
    EXPECT_TRUE(AppCatalog::installedApps(fixture.environment(), {}).empty());
    makeFolder(fixture.systemApplications());
    makeFolder(fixture.homeApplications());
    EXPECT_TRUE(AppCatalog::installedApps(fixture.environment(), {}).empty());
}

// A total is the bundle plus its leftovers: Big Bundle has 200 + 100 = 300 megabytes, Small Bundle
// 100 + 400 = 500. Sorting by bundle size alone would turn the order round.
TEST(InstalledApps, LargerTotalComesFirstEvenWithTheSmallerBundle) {
    constexpr std::int64_t megabyte = 1'000'000;
    CatalogueFixture fixture;
    const std::string big = fixture.makeApp("Big Bundle.app", "com.maker.big");
    const std::string small = fixture.makeApp("Small Bundle.app", "com.maker.small");
    const std::string bigCache = fixture.path("home/Library/Caches/com.maker.big");
    const std::string smallSupport =
        fixture.path("home/Library/Application Support/com.maker.small");
    makeFolder(bigCache);
    makeFolder(smallSupport);
    // Guards the set of asked paths, so that the callback stays correct if the listing calls it
    // from several threads at once.
    std::mutex mutex;
    std::set<std::string> asked;
    const AppCatalog::KnownSize known =
        [&](const std::string& path) -> std::optional<std::int64_t> {
        {
            const std::lock_guard lock(mutex);
            asked.insert(path);
        }
        if (path == big) {
            return 200 * megabyte;
        }
        if (path == bigCache) {
            return 100 * megabyte;
        }
        if (path == small) {
            return 100 * megabyte;
        }
        if (path == smallSupport) {
            return 400 * megabyte;
        }
        // A path outside the four has no known size, and it would also turn up in the asked set
        // and fail the last check.
        return std::nullopt;
    };
    const auto apps = AppCatalog::installedApps(fixture.environment(), known);
    EXPECT_EQ(names(apps), (std::vector<std::string>{"Small Bundle", "Big Bundle"}));
    EXPECT_EQ(apps[0].total(), 500 * megabyte);
    EXPECT_EQ(apps[1].total(), 300 * megabyte);
    // Holds in both directions: the listing asked for each of the four paths and for nothing else.
    // Being a set, it doesn't mind a path asked for twice.
    EXPECT_EQ(asked, (std::set<std::string>{big, small, bigCache, smallSupport}));
}

TEST(InstalledApps, LeftOutBundlesAreNotOtherApplicationsEither) {
    CatalogueFixture fixture;
    const std::string alpha = fixture.makeApp("Alpha.app", "com.maker.alpha");
    // This program's own bundle: its name would mark Alpha's support folder as shared and its
    // identifier would take Alpha's helper preferences, if it were passed on.
    fixture.makeApp("com.maker.alpha.app", "com.maker.alpha.helper");
    // A plain file with a bundle's extension, which has to drop out of the listing without
    // disturbing Alpha.
    writeFile(fixture.systemApplications() + "/Broken.app", "not a bundle");
    const std::string support = fixture.path("home/Library/Application Support/com.maker.alpha");
    const std::string helperPreferences =
        fixture.path("home/Library/Preferences/com.maker.alpha.helper.plist");
    makeFolder(support);
    writeFile(helperPreferences, "x");
    auto environment = fixture.environment();
    environment.ownBundleID = "com.maker.alpha.helper";
    const auto apps = AppCatalog::installedApps(environment, {});
    ASSERT_EQ(names(apps), std::vector<std::string>{"Alpha"});
    ASSERT_EQ(apps[0].url, alpha);
    // The support folder carries Alpha's identifier exactly, while the preferences file extends it
    // with ".helper". Both count as Alpha's once no other listed application claims the longer
    // identifier.
    ASSERT_EQ(apps[0].leftovers.size(), 2u);
    for (const Leftover& leftover : apps[0].leftovers) {
        EXPECT_FALSE(leftover.sharedWith.has_value()) << leftover.url;
    }
}

// Covers two ways of sharing. Tool and Tool Copy have one identifier and so one cache folder,
// while Reader's bundle name equals the name of the Notebook application, so both match the same
// support folder.
TEST(InstalledApps, SharedItemsNameAnotherListedApplication) {
    CatalogueFixture fixture;
    fixture.makeApp("Tool.app", "com.maker.tool");
    fixture.makeBundle(fixture.homeApplications() + "/Tool Copy.app",
                       {{"CFBundleIdentifier", std::string("com.maker.tool")}});
    fixture.makeApp("Reader.app", "com.other.reader", {{"CFBundleName", std::string("Notebook")}});
    fixture.makeApp("Notebook.app", "com.maker.notebook");
    makeFolder(fixture.path("home/Library/Caches/com.maker.tool"));
    makeFolder(fixture.path("home/Library/Application Support/Notebook"));
    const auto apps = AppCatalog::installedApps(fixture.environment(), {});
    ASSERT_EQ(apps.size(), 4u);
    // Gathers one entry for each leftover, so an expected list of one element also proves that the
    // application has exactly one leftover.
    std::map<std::string, std::vector<std::optional<std::string>>> shared;
    for (const InstalledApp& app : apps) {
        for (const Leftover& leftover : app.leftovers) {
            shared[app.name].push_back(leftover.sharedWith);
        }
    }
    using Notes = std::vector<std::optional<std::string>>;
    EXPECT_EQ(shared["Tool"], (Notes{"Tool Copy"}));
    EXPECT_EQ(shared["Tool Copy"], (Notes{"Tool"}));
    EXPECT_EQ(shared["Reader"], (Notes{"Notebook"}));
    EXPECT_EQ(shared["Notebook"], (Notes{"Reader"}));
}

// With 1000 bytes for each path the totals tie, so size can't decide the order and something
// stable has to.
TEST(InstalledApps, EqualTotalsComeInTheSameOrderEveryTime) {
    CatalogueFixture fixture;
    for (int i = 0; i < 40; ++i) {
        fixture.makeApp("App " + std::to_string(i) + ".app", "com.maker.app" + std::to_string(i));
    }
    const AppCatalog::KnownSize same = [](const std::string&) {
        return std::optional<std::int64_t>(1000);
    };
    const auto first = names(AppCatalog::installedApps(fixture.environment(), same));
    ASSERT_EQ(first.size(), 40u);
    // The comparison is by characters, not by number: "App 10" comes before "App 2".
    EXPECT_TRUE(std::is_sorted(first.begin(), first.end())) << "bundles come in name order";
    for (int run = 0; run < 3; ++run) {
        EXPECT_EQ(names(AppCatalog::installedApps(fixture.environment(), same)), first);
    }
}

}  // namespace
}  // namespace velmora
