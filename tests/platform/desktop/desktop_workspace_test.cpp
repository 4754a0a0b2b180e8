// The desktop's Trash asked of a file manager on the session bus. Runs under its own
// dbus-run-session.
#include "platform/desktop/desktop_workspace.hpp"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>

#include <gtest/gtest.h>

#include "support/fake_file_manager.hpp"

namespace velmora {
namespace {

using testing::FakeFileManager;

TEST(DesktopWorkspace, TheTrashOpensAsTheDesktopsTrashNotItsFolder) {
    FakeFileManager fileManager;
    ASSERT_TRUE(fileManager.registered());
    DesktopWorkspace().showTrash("/home/ann/.local/share/Trash/files");
    fileManager.waitForCalls(1);
    ASSERT_EQ(fileManager.calls.size(), 1u);
    EXPECT_EQ(fileManager.calls[0].member, QStringLiteral("ShowFolders"));
    EXPECT_EQ(fileManager.calls[0].uris, std::vector<std::string>{"trash:///"});
    // The answer reaches the waiting call before the test ends: the bus answers a later call of
    // this connection only after it.
    QDBusConnection::sessionBus().interface()->isServiceRegistered(FakeFileManager::name);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
}  // namespace velmora
