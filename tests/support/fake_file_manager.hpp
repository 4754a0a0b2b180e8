#pragma once

// A file manager on the session bus, for the tests that run under their own dbus-run-session.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <string>
#include <utility>
#include <vector>

#include "support/fake_bus_service.hpp"

namespace velmora::testing {

struct FileManagerCall {
    QString member;  // "ShowItems" or "ShowFolders"
    std::vector<std::string> uris;
};

// Takes org.freedesktop.FileManager1 on a connection of its own and records each ShowItems and
// ShowFolders call with the URIs it names.
class FakeFileManager final : public FakeBusService<FileManagerCall> {
  public:
    using Call = FileManagerCall;
    static inline const QString name = QStringLiteral("org.freedesktop.FileManager1");

    FakeFileManager()
        : FakeBusService(QStringLiteral("file-manager"), name,
                         QStringLiteral("/org/freedesktop/FileManager1")) {}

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
};

}  // namespace velmora::testing
