#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <QDBusConnection>
#include <QObject>

#include "platform/notification_sender.hpp"

namespace velmora {

// Posts notifications to the desktop's notification server
// (org.freedesktop.Notifications.Notify on the session bus), under the program's name, icon and
// desktop entry. A later notification with the same identifier replaces the one the server
// showed for it. Calls are asynchronous: a slow or missing server never blocks the caller, and
// its answer (or error) is only used to remember what to replace. Main thread only.
class DesktopNotificationSender final : public NotificationSender {
  public:
    struct Application {
        std::string name;          // "Velmora"
        std::string icon;          // an icon-theme name or an absolute file path
        std::string desktopEntry;  // the desktop entry's id, without ".desktop"
        // A PNG file of the icon, sent as the picture itself ("image-path"), so a server shows
        // it even where the icon theme does not know the name (a build folder, a fresh
        // install); empty: none.
        std::string image = {};
    };

    // Copies the picture at `source` (a file or a Qt resource) to `folder`/`name`, unless an
    // identical copy is there, and gives that file's path; empty when it cannot be read or
    // written. The copy is read and written as a store (`readStoreFile`, `writeStoreFile`):
    // never through a link out of the user's own folders, never into another account's folder.
    static std::string imageFile(const QString& source, const std::string& folder,
                                 const std::string& name);

    DesktopNotificationSender(QDBusConnection bus, Application application);
    ~DesktopNotificationSender() override;
    DesktopNotificationSender(const DesktopNotificationSender&) = delete;
    DesktopNotificationSender& operator=(const DesktopNotificationSender&) = delete;

    // Sends the title as plain text and the body as the notification already escaped it.
    void post(const UserNotification& notification) override;

    // The server's id of the notification it last showed under `identifier`, once its answer
    // came in; 0 before that.
    std::uint32_t shownId(const std::string& identifier) const;

  private:
    struct State;
    QDBusConnection bus_;
    Application application_;
    std::shared_ptr<State> state_;
    // Parent of the calls still waiting for their answer: they go with the sender.
    QObject calls_;
};

}  // namespace velmora
