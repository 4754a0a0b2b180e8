#pragma once

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDeadlineTimer>
#include <QVariantMap>
#include <cstdint>
#include <vector>

namespace velmora::testing {

// A notification server on a connection of its own to the session bus (a private one: tests
// run under dbus-run-session). It records each Notify call and answers with ids 1, 2, 3…
class FakeNotificationServer final : public QDBusVirtualObject {
  public:
    struct Call {
        QString appName;
        std::uint32_t replacesId = 0;
        QString appIcon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        std::int32_t expireTimeout = 0;
    };

    FakeNotificationServer()
        : bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                             QStringLiteral("notification-server"))) {
        registered_ = bus_.registerVirtualObject(path(), this) && bus_.registerService(name());
    }
    ~FakeNotificationServer() override {
        bus_.unregisterService(name());
        bus_.unregisterObject(path());
        QDBusConnection::disconnectFromBus(QStringLiteral("notification-server"));
    }
    FakeNotificationServer(const FakeNotificationServer&) = delete;
    FakeNotificationServer& operator=(const FakeNotificationServer&) = delete;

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
        if (message.interface() != name() || message.member() != "Notify" ||
            message.signature() != "susssasa{sv}i") {
            return false;
        }
        const QList<QVariant> arguments = message.arguments();
        calls.push_back(Call{arguments[0].toString(), arguments[1].toUInt(),
                             arguments[2].toString(), arguments[3].toString(),
                             arguments[4].toString(), arguments[5].toStringList(),
                             qdbus_cast<QVariantMap>(arguments[6]), arguments[7].toInt()});
        connection.send(
            message.createReply(QVariant::fromValue(static_cast<std::uint32_t>(calls.size()))));
        return true;
    }

    std::vector<Call> calls;

  private:
    static QString name() { return QStringLiteral("org.freedesktop.Notifications"); }
    static QString path() { return QStringLiteral("/org/freedesktop/Notifications"); }

    QDBusConnection bus_;
    bool registered_ = false;
};

}  // namespace velmora::testing
