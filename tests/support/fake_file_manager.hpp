#pragma once

// A file manager on the session bus, for the tests that run under their own dbus-run-session.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDeadlineTimer>
#include <QStringList>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace velmora::testing {

// Takes org.freedesktop.FileManager1 on a connection of its own and records each ShowItems and
// ShowFolders call with the URIs it names.
class FakeFileManager final : public QDBusVirtualObject {
  public:
    static inline const QString name = QStringLiteral("org.freedesktop.FileManager1");

    struct Call {
        QString member;  // "ShowItems" or "ShowFolders"
        std::vector<std::string> uris;
    };

    FakeFileManager()
        : bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                             QStringLiteral("file-manager"))) {
        registered_ = bus_.registerVirtualObject(path, this) && bus_.registerService(name);
    }
    ~FakeFileManager() override {
        bus_.unregisterService(name);
        bus_.unregisterObject(path);
        QDBusConnection::disconnectFromBus(QStringLiteral("file-manager"));
    }
    FakeFileManager(const FakeFileManager&) = delete;
    FakeFileManager& operator=(const FakeFileManager&) = delete;

    bool registered() const { return registered_; }

    // Answers the bus until `count` calls came in, or ten seconds passed.
    void waitForCalls(std::size_t count) const {
        const QDeadlineTimer deadline(10'000);
        while (calls.size() < count && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
    }

    QString introspect(const QString& /*path*/) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() != name ||
            (message.member() != "ShowItems" && message.member() != "ShowFolders")) {
            return false;
        }
        Call call{message.member(), {}};
        for (const QString& uri : message.arguments().value(0).toStringList()) {
            call.uris.push_back(uri.toStdString());
        }
        calls.push_back(std::move(call));
        connection.send(message.createReply());
        return true;
    }

    std::vector<Call> calls;

  private:
    static inline const QString path = QStringLiteral("/org/freedesktop/FileManager1");
    QDBusConnection bus_;
    bool registered_ = false;
};

}  // namespace velmora::testing
