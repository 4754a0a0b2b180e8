/*
 * Checks where the home folder is placed among the volumes offered for scanning. The table
 * compares only paths, through `urls`, and one further check compares a whole entry with its
 * figures. The model tests then feed the same volumes in through the fixture, which has to be set
 * up before the model is made from it.
 */
#include "model/locations.hpp"

#include <gtest/gtest.h>

#include "model/app_model.hpp"
#include "tests/model/model_fixture.hpp"

namespace velmora {
namespace {

// The figures differ from volume to volume, so an entry that took them from the wrong one would
// show.
const VolumeInfo startup{"/", "Debian GNU/Linux", 1000, 400, true};
const VolumeInfo homes{"/home", "homes", 5000, 3000, true};
const VolumeInfo stick{"/media/ann/STICK", "STICK", 64, 60, false};

std::vector<std::string> urls(const std::vector<VolumeInfo>& locations) {
    std::vector<std::string> result;
    for (const VolumeInfo& location : locations) {
        result.push_back(location.url);
    }
    return result;
}

TEST(OfferedLocations, TheHomeFollowsTheStartupDiskWithItsVolumesFigures) {
    struct Case {
        std::vector<VolumeInfo> volumes;
        const char* home;
        std::vector<std::string> urls;
    };
    // In the second row "/" comes last and the home ends in a slash: the home still follows "/",
    // and is listed as "/home/ann".
    const Case cases[] = {
        {{startup, stick}, "/home/ann", {"/", "/home/ann", "/media/ann/STICK"}},
        {{stick, startup}, "/home/ann/", {"/media/ann/STICK", "/", "/home/ann"}},
        {{startup, homes}, "/home/ann", {"/", "/home/ann", "/home"}},
        // No "/" listed: after the first volume, if one holds the home.
        {{homes, stick}, "/home/ann", {"/home", "/home/ann", "/media/ann/STICK"}},
        {{stick}, "/home/ann", {"/media/ann/STICK"}},
        // Not offered twice, nor for a home that is "/" or not a path.
        {{startup, {"/home/ann", "Mine", 9, 1, true}}, "/home/ann", {"/", "/home/ann"}},
        {{startup}, "/", {"/"}},
        {{startup}, "", {"/"}},
        {{startup}, "relative", {"/"}},
        {{}, "/home/ann", {}},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(urls(offeredLocations(testCase.volumes, testCase.home)), testCase.urls)
            << testCase.home;
    }

    // Both "/" and "/home" contain this home. Its figures come from the deeper mount, 5000 and
    // 3000 and not 1000 and 400, while its place is still right after "/".
    const auto onHomes = offeredLocations(std::vector<VolumeInfo>{startup, homes}, "/home/ann");
    EXPECT_EQ(onHomes[1], (VolumeInfo{"/home/ann", "Home", 5000, 3000, true}));
}

TEST(OfferedLocations, TheModelOffersThemAndNamesTheHomesRecent) {
    testing::ModelFixture fixture;
    fixture.volumes = {startup, stick};
    ModelEnvironment environment = fixture.environment();
    environment.home = fixture.folder.path();
    AppModel model(environment);
    EXPECT_EQ(urls(model.locations()),
              (std::vector<std::string>{"/", fixture.folder.path(), "/media/ann/STICK"}));

    // No background job is run here: the recent entry is there as soon as the scan is requested,
    // under the name "Home" and not the folder's own.
    model.requestScan(fixture.folder.path());
    ASSERT_FALSE(model.recents().empty());
    EXPECT_EQ(model.recents()[0].name, "Home");
}

TEST(OfferedLocations, AHomeThatIsNotThereIsNotOffered) {
    testing::ModelFixture fixture;
    fixture.volumes = {startup, stick};
    ModelEnvironment environment = fixture.environment();
    // Nothing creates this folder, and `homeExists` says the same, so only the two volumes remain.
    environment.home = fixture.folder / "gone";
    environment.homeExists = [] { return false; };
    const AppModel model(environment);
    EXPECT_EQ(urls(model.locations()), (std::vector<std::string>{"/", "/media/ann/STICK"}));
}

}  // namespace
}  // namespace velmora
