#include "platform/desktop/desktop_workspace.hpp"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QStringList>
#include <QUrl>

#include "platform/desktop/file_uri.hpp"

namespace velmora {
namespace {

QUrl urlOf(const std::string& path) {
    return QUrl::fromEncoded(QByteArray::fromStdString(fileUri(path)), QUrl::StrictMode);
}

void openFolderOf(const std::string& path) {
    QDesktopServices::openUrl(urlOf(parentFolder(path)));
}

}  // namespace

void DesktopWorkspace::reveal(const std::vector<std::string>& paths) {
    if (paths.empty()) {
        return;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openFolderOf(paths.front());
        return;
    }
    QStringList uris;
    for (const std::string& path : paths) {
        uris.append(QString::fromLatin1(fileUri(path)));
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << uris << QString();
    // Asynchronous, so a file manager that is slow to start never blocks the window; one that is
    // missing answers with an error at once and the folder opens instead.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [first = paths.front()](QDBusPendingCallWatcher* finished) {
                         if (finished->isError()) {
                             openFolderOf(first);
                         }
                         finished->deleteLater();
                     });
}

void DesktopWorkspace::showTrash(const std::string& folder) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        open(folder);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowFolders"));
    call << QStringList{QStringLiteral("trash:///")} << QString();
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [folder](QDBusPendingCallWatcher* finished) {
                         if (finished->isError()) {
                             QDesktopServices::openUrl(urlOf(folder));
                         }
                         finished->deleteLater();
                     });
}

bool DesktopWorkspace::open(const std::string& path) {
    return QDesktopServices::openUrl(urlOf(path));
}

}  // namespace velmora
