/*
 * Receives Notify messages from the bus through handleMessage, unpacks their arguments into a
 * NotificationCall and appends it to the inherited `calls`, the list waitForCalls watches.
 */
#pragma once

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>
#include <cstdint>

#include "support/fake_bus_service.hpp"

namespace velmora::testing {

struct NotificationCall {
    QString appName;
    std::uint32_t replacesId = 0;
    QString appIcon;
    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints;
    std::int32_t expireTimeout = 0;
};

// A notification server on a connection of its own to the session bus (a private one: tests
// run under dbus-run-session). It records each Notify call and answers with ids 1, 2, 3…
class FakeNotificationServer final : public FakeBusService<NotificationCall> {
  public:
    using Call = NotificationCall;
    // Serves as both the service name taken on the bus and the interface a message must carry.
    static inline const QString name = QStringLiteral("org.freedesktop.Notifications");

    FakeNotificationServer()
        : FakeBusService(QStringLiteral("notification-server"), name,
                         QStringLiteral("/org/freedesktop/Notifications")) {}

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        // The signature check guarantees eight arguments of the expected types, so the fixed
        // indexes below stay in range.
        if (message.interface() != name || message.member() != "Notify" ||
            message.signature() != "susssasa{sv}i") {
            return false;
        }
        const QList<QVariant> arguments = message.arguments();
        // The hints arrive as a packed D-Bus argument, so they need qdbus_cast.
        calls.push_back(Call{arguments[0].toString(), arguments[1].toUInt(),
                             arguments[2].toString(), arguments[3].toString(),
                             arguments[4].toString(), arguments[5].toStringList(),
                             qdbus_cast<QVariantMap>(arguments[6]), arguments[7].toInt()});
        // The id is the list's size after the append, so the first call gets 1. The cast makes the
        // reply carry a 32-bit unsigned integer.
        connection.send(
            message.createReply(QVariant::fromValue(static_cast<std::uint32_t>(calls.size()))));
        return true;
    }
};

}  // namespace velmora::testing
