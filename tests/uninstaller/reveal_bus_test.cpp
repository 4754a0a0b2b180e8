// What the uninstaller's real ports ask of the file manager on the session bus. Runs under its
// own dbus-run-session.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <memory>
#include <string>
#include <vector>

#include "model/app_model.hpp"
#include "platform/desktop/desktop_workspace.hpp"
#include "support/fake_file_manager.hpp"
#include "tests/model/model_fixture.hpp"
#include "uninstaller/system_uninstall_ports.hpp"

namespace velmora {
namespace {

using testing::FakeFileManager;

TEST(UninstallerReveal, FileManagerGetsTheNamesOwnBytes) {
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
    FakeFileManager fileManager;
    ASSERT_TRUE(fileManager.registered());

    // A Latin-1 name (not UTF-8) and a percent sign: a URI of anything but the raw bytes names
    // another, missing file.
    const std::string app = "/home/ann/Applications/Caf\xE9 50%.app";
    const std::string leftover = "/home/ann/.config/caf\xE9";
    testing::ModelFixture fixture;
    AppModel model{fixture.environment()};

    const auto workspace = std::make_shared<DesktopWorkspace>();
    systemUninstallPorts(std::make_shared<const CatalogueEnvironment>(), workspace)
        .reveal({app, leftover});
    fileManager.waitForCalls(1);
    systemDetailPorts(model, workspace).reveal(app);
    fileManager.waitForCalls(2);

    ASSERT_EQ(fileManager.calls.size(), 2U);
    const std::string appUri = "file:///home/ann/Applications/Caf%E9%2050%25.app";
    EXPECT_EQ(fileManager.calls[0].member, QStringLiteral("ShowItems"));
    EXPECT_EQ(fileManager.calls[0].uris,
              (std::vector<std::string>{appUri, "file:///home/ann/.config/caf%E9"}));
    EXPECT_EQ(fileManager.calls[1].member, QStringLiteral("ShowItems"));
    EXPECT_EQ(fileManager.calls[1].uris, std::vector<std::string>{appUri});
}

}  // namespace
}  // namespace velmora
