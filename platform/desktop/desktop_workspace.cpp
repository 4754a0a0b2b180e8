#include "platform/desktop/desktop_workspace.hpp"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QStringList>
#include <QUrl>

#include <functional>

#include "platform/desktop/file_uri.hpp"

namespace velmora {
namespace {

QUrl urlOf(const std::string& path) {
    return QUrl::fromEncoded(QByteArray::fromStdString(fileUri(path)), QUrl::StrictMode);
}

void openFolderOf(const std::string& path) {
    QDesktopServices::openUrl(urlOf(parentFolder(path)));
}

// Asks the desktop's file manager to show `uris` with `method`; without a session bus, or when no
// file manager answers, `otherwise` shows them as well as it can. Asynchronous, so a file manager
// that is slow to start never blocks the window; one that is missing answers with an error at once.
void askFileManager(const QString& method, const QStringList& uris,
                    const std::function<void()>& otherwise) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        otherwise();
        return;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
                                       QStringLiteral("/org/freedesktop/FileManager1"),
                                       QStringLiteral("org.freedesktop.FileManager1"), method);
    call << uris << QString();
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [otherwise](QDBusPendingCallWatcher* finished) {
                         if (finished->isError()) {
                             otherwise();
                         }
                         finished->deleteLater();
                     });
}

}  // namespace

void DesktopWorkspace::reveal(const std::vector<std::string>& paths) {
    if (paths.empty()) {
        return;
    }
    QStringList uris;
    for (const std::string& path : paths) {
        uris.append(QString::fromLatin1(fileUri(path)));
    }
    askFileManager(QStringLiteral("ShowItems"), uris,
                   [first = paths.front()] { openFolderOf(first); });
}

void DesktopWorkspace::showTrash(const std::string& folder) {
    askFileManager(QStringLiteral("ShowFolders"), {QStringLiteral("trash:///")},
                   [folder] { QDesktopServices::openUrl(urlOf(folder)); });
}

bool DesktopWorkspace::open(const std::string& path) {
    return QDesktopServices::openUrl(urlOf(path));
}

}  // namespace velmora
