// The desktop's Trash asked of a file manager on the session bus. Runs under its own
// dbus-run-session.
#include "platform/desktop/desktop_workspace.hpp"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDeadlineTimer>
#include <QStringList>

#include <gtest/gtest.h>

namespace velmora {
namespace {

const QString fileManagerName = QStringLiteral("org.freedesktop.FileManager1");
const QString fileManagerPath = QStringLiteral("/org/freedesktop/FileManager1");

// A file manager on a connection of its own that records each ShowFolders call.
class FakeFileManager final : public QDBusVirtualObject {
  public:
    FakeFileManager()
        : bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                             QStringLiteral("file-manager"))) {
        registered_ = bus_.registerVirtualObject(fileManagerPath, this) &&
                      bus_.registerService(fileManagerName);
    }
    ~FakeFileManager() override {
        bus_.unregisterService(fileManagerName);
        bus_.unregisterObject(fileManagerPath);
        QDBusConnection::disconnectFromBus(QStringLiteral("file-manager"));
    }
    FakeFileManager(const FakeFileManager&) = delete;
    FakeFileManager& operator=(const FakeFileManager&) = delete;

    bool registered() const { return registered_; }

    QString introspect(const QString& /*path*/) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() != fileManagerName || message.member() != "ShowFolders") {
            return false;
        }
        folders.push_back(message.arguments().value(0).toStringList());
        connection.send(message.createReply());
        return true;
    }

    std::vector<QStringList> folders;

  private:
    QDBusConnection bus_;
    bool registered_ = false;
};

TEST(DesktopWorkspace, TheTrashOpensAsTheDesktopsTrashNotItsFolder) {
    FakeFileManager fileManager;
    ASSERT_TRUE(fileManager.registered());
    DesktopWorkspace().showTrash("/home/ann/.local/share/Trash/files");
    const QDeadlineTimer deadline(10'000);
    while (fileManager.folders.empty() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    ASSERT_EQ(fileManager.folders.size(), 1u);
    EXPECT_EQ(fileManager.folders[0], QStringList{QStringLiteral("trash:///")});
    // The answer reaches the waiting call before the test ends: the bus answers a later call of
    // this connection only after it.
    QDBusConnection::sessionBus().interface()->isServiceRegistered(fileManagerName);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
}  // namespace velmora
