/*
 * Turns local paths into file URIs and asks the desktop's file manager over D-Bus to select them.
 * Two cases fall back to opening the parent folder of the first path: a missing session bus, seen
 * at once, and an error reply, seen later in the watcher's callback.
 */
#include "uninstaller/file_manager.hpp"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFile>
#include <QStringList>
#include <QUrl>

#include "platform/file_path.hpp"

namespace velmora {
namespace {

QUrl fileUrl(const std::string& path) {
    return QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(path)));
}

void openFolderOf(const std::string& path) {
    QDesktopServices::openUrl(fileUrl(parentPath(path)));
}

}  // namespace

void revealInFileManager(const std::vector<std::string>& paths) {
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
        // The encoded form escapes what a URI may not hold: a space in a name travels as %20.
        uris.push_back(QString::fromUtf8(fileUrl(path).toEncoded()));
    }
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.FileManager1",
                                                       "/org/freedesktop/FileManager1",
                                                       "org.freedesktop.FileManager1", "ShowItems");
    call << uris << QString();
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), QCoreApplication::instance());
    // The first path is copied into the callback, since `paths` belongs to the caller and may be
    // gone when the reply comes.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [watcher, first = paths.front()] {
                         if (watcher->isError()) {
                             openFolderOf(first);
                         }
                         // Not deleted directly, because this runs inside the watcher's own
                         // signal.
                         watcher->deleteLater();
                     });
}

}  // namespace velmora
