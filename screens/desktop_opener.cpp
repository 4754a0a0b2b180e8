#include "screens/desktop_opener.hpp"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QStringList>
#include <QUrl>

#include <filesystem>
#include <system_error>

namespace velmora {

namespace {

QUrl fileUrl(const std::string& path) {
    return QUrl::fromLocalFile(QString::fromStdString(path));
}

}  // namespace

bool openFolderInFileManager(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::symlink_status(path, error);
    if (error || !std::filesystem::is_directory(status)) {
        return false;
    }
    return QDesktopServices::openUrl(fileUrl(path));
}

void revealInFileManager(const std::string& path) {
    static const QString service = QStringLiteral("org.freedesktop.FileManager1");
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected() && bus.interface() != nullptr &&
        bus.interface()->isServiceRegistered(service).value()) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(service, QStringLiteral("/org/freedesktop/FileManager1"),
                                           service, QStringLiteral("ShowItems"));
        call << QStringList{fileUrl(path).toString()} << QString();
        bus.asyncCall(call);
        return;
    }
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    QDesktopServices::openUrl(fileUrl(parent.string()));
}

}  // namespace velmora
