// The real environment the program gives the model, and its low-space warning reaching a
// notification server. Runs under its own dbus-run-session.
#include <gtest/gtest.h>

#include "engine/system/preference_keys.hpp"
#include "engine/system/space_monitor.hpp"
#include "model/app_model.hpp"
#include "model/model_environment.hpp"
#include "support/environment_override.hpp"
#include "support/fake_notification_server.hpp"
#include "tests/model/model_fixture.hpp"

namespace velmora {
namespace {

// Every service the model reaches is there in the real environment; a service added to the
// environment and forgotten here is a gap this list makes visible. Only the folder dialog is
// the shell's, since it needs the windows.
TEST(RealEnvironment, HoldsEveryServiceTheModelUses) {
    testing::TemporaryFolder folder;
    const testing::EnvironmentOverride config("XDG_CONFIG_HOME", folder / "config");
    const testing::EnvironmentOverride data("XDG_DATA_HOME", folder / "data");
    // A variable of another system's sandbox means nothing here.
    const testing::EnvironmentOverride sandbox("APP_SANDBOX_CONTAINER_ID", "velmora");

    const ModelEnvironment environment = ModelEnvironment::system();
    EXPECT_TRUE(environment.preferences);
    EXPECT_FALSE(environment.historyFile.empty());
    EXPECT_TRUE(environment.bookmarkService.make && environment.bookmarkService.resolve);
    EXPECT_TRUE(environment.clock);
    EXPECT_FALSE(environment.home.empty());
    EXPECT_TRUE(environment.mapping);
    EXPECT_TRUE(environment.appNames);
    EXPECT_TRUE(environment.mountedVolumes);
    EXPECT_TRUE(environment.mountedFileSystems);
    EXPECT_TRUE(environment.diskAccessStatus);
    EXPECT_FALSE(environment.mountTable.empty());
    EXPECT_TRUE(environment.scanner);
    EXPECT_TRUE(environment.runInBackground);
    EXPECT_TRUE(environment.startTimer);
    EXPECT_TRUE(environment.notifications);
    EXPECT_FALSE(environment.folderPicker);
    EXPECT_TRUE(environment.catalogue);
    EXPECT_TRUE(environment.trash);
}

TEST(RealEnvironment, WarnsOfAnAlmostFullStartupDiskThroughTheNotificationServer) {
    testing::FakeNotificationServer server;
    ASSERT_TRUE(server.registered());
    testing::ModelFixture fixture;
    ModelEnvironment environment = fixture.environment();
    environment.notifications = ModelEnvironment::system().notifications;
    // The program registers the alert defaults before it makes the model; so does this test.
    SpaceMonitor::registerDefaults(*environment.preferences);
    environment.preferences->setBoolean(PreferenceKeys::lowSpaceAlerts, true);
    environment.mountedVolumes = [] {
        return std::vector<VolumeInfo>{{"/", "Debian <GNU>", 100'000'000'000, 2'000'000'000}};
    };

    const AppModel model(std::move(environment));
    server.waitForCalls(1);

    ASSERT_EQ(server.calls.size(), 1u);
    EXPECT_EQ(server.calls[0].appName, "Velmora");
    EXPECT_EQ(server.calls[0].appIcon, "velmora");
    EXPECT_EQ(server.calls[0].hints.value("desktop-entry").toString(), "velmora");
    EXPECT_EQ(server.calls[0].summary, "Your disk is almost full");
    EXPECT_TRUE(server.calls[0].body.contains("Debian &lt;GNU&gt;"))
        << server.calls[0].body.toStdString();
}

}  // namespace
}  // namespace velmora
