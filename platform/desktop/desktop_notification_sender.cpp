#include "platform/desktop/desktop_notification_sender.hpp"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFile>
#include <QStringList>
#include <QVariantMap>
#include <map>
#include <string_view>

#include "platform/atomic_file.hpp"

namespace velmora {

// The server's id of the notification last shown for each identifier. Shared with the answers
// still on their way, which may arrive after the sender is gone.
struct DesktopNotificationSender::State {
    std::map<std::string, std::uint32_t> shownIds;
};

DesktopNotificationSender::DesktopNotificationSender(QDBusConnection bus, Application application)
    : bus_(std::move(bus)),
      application_(std::move(application)),
      state_(std::make_shared<State>()) {}

DesktopNotificationSender::~DesktopNotificationSender() = default;

std::string DesktopNotificationSender::imageFile(const QString& source, const std::string& folder,
                                                 const std::string& name) {
    QFile input(source);
    if (folder.empty() || !input.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray read = input.readAll();
    const std::string_view bytes(read.constData(), static_cast<std::size_t>(read.size()));
    // The copy is kept as a store is: a regular file of ours in a folder of ours, read without
    // waiting and no further than the picture's own size, so a FIFO, a device or a link out of
    // the user's folders there is never opened for good or read without end.
    std::string target = folder + "/" + name;
    if (readStoreFile(target, bytes.size()) == bytes) {
        return target;
    }
    if (!makeFolders(folder) || !writeStoreFile(target, bytes)) {
        return {};
    }
    return target;
}

std::uint32_t DesktopNotificationSender::shownId(const std::string& identifier) const {
    const auto shown = state_->shownIds.find(identifier);
    return shown == state_->shownIds.end() ? 0 : shown->second;
}

void DesktopNotificationSender::post(const UserNotification& notification) {
    if (!bus_.isConnected()) {
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    const std::uint32_t replaces = shownId(notification.identifier);
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"),
                 QString::fromStdString(application_.desktopEntry));
    if (!application_.image.empty()) {
        hints.insert(QStringLiteral("image-path"), QString::fromStdString(application_.image));
    }
    if (notification.playsDefaultSound) {
        hints.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));
    } else {
        hints.insert(QStringLiteral("suppress-sound"), true);
    }
    call << QString::fromStdString(application_.name) << replaces
         << QString::fromStdString(application_.icon) << QString::fromStdString(notification.title)
         << QString::fromStdString(notification.body) << QStringList() << hints << std::int32_t{-1};
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), &calls_);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [state = std::weak_ptr<State>(state_),
                      identifier = notification.identifier](QDBusPendingCallWatcher* finished) {
                         const QDBusPendingReply<std::uint32_t> reply = *finished;
                         if (const auto alive = state.lock(); alive && reply.isValid()) {
                             alive->shownIds[identifier] = reply.value();
                         }
                         finished->deleteLater();
                     });
}

}  // namespace velmora
