// What the uninstaller's real ports ask of the file manager on the session bus. Runs under its
// own dbus-run-session.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDeadlineTimer>
#include <QStringList>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/app_model.hpp"
#include "platform/desktop/desktop_workspace.hpp"
#include "tests/model/model_fixture.hpp"
#include "uninstaller/system_uninstall_ports.hpp"

namespace velmora {
namespace {

const QString fileManagerName = QStringLiteral("org.freedesktop.FileManager1");
const QString fileManagerPath = QStringLiteral("/org/freedesktop/FileManager1");

// A file manager on a connection of its own that records the items each ShowItems call names.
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

    // Answers the bus until `count` calls came in, or ten seconds passed.
    void waitForCalls(std::size_t count) const {
        const QDeadlineTimer deadline(10'000);
        while (shown.size() < count && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
    }

    QString introspect(const QString& /*path*/) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() != fileManagerName || message.member() != "ShowItems") {
            return false;
        }
        std::vector<std::string> uris;
        for (const QString& uri : message.arguments().value(0).toStringList()) {
            uris.push_back(uri.toStdString());
        }
        shown.push_back(std::move(uris));
        connection.send(message.createReply());
        return true;
    }

    std::vector<std::vector<std::string>> shown;

  private:
    QDBusConnection bus_;
    bool registered_ = false;
};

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

    ASSERT_EQ(fileManager.shown.size(), 2U);
    const std::string appUri = "file:///home/ann/Applications/Caf%E9%2050%25.app";
    EXPECT_EQ(fileManager.shown[0],
              (std::vector<std::string>{appUri, "file:///home/ann/.config/caf%E9"}));
    EXPECT_EQ(fileManager.shown[1], std::vector<std::string>{appUri});
}

}  // namespace
}  // namespace velmora
