#pragma once

#include <string>

namespace velmora {

// A desktop notification, shown at once.
struct UserNotification {
    // Names the notification: a new one with the same identifier replaces the one on screen.
    std::string identifier;
    std::string title;  // plain text
    // Already escaped for markup (servers may render it), so senders pass it on unchanged.
    std::string body;
    bool playsDefaultSound = true;

    friend bool operator==(const UserNotification&, const UserNotification&) = default;
};

// Hands notifications to the desktop. Posting reports nothing back: a notification that the
// desktop refuses or cannot show is simply not shown.
class NotificationSender {
  public:
    virtual ~NotificationSender() = default;
    virtual void post(const UserNotification& notification) = 0;
};

}  // namespace velmora
