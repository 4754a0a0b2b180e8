#include "shell/presence/tray_host.hpp"

#include <xcb/xproto.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QSystemTrayIcon>

namespace velmora {

// Sees X11's events before Qt handles them, and only looks: nothing is filtered out.
class DesktopTrayHost::X11Events final : public QAbstractNativeEventFilter {
  public:
    explicit X11Events(QTimer& coalesce) : coalesce_(coalesce) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message,
                           qintptr* /*result*/) override {
        if (eventType != "xcb_generic_event_t") {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const std::uint8_t type = event->response_type & 0x7F;
        // A tray announces itself with a client message to the root window; the tray window Qt
        // docked into going away is a destroy notification.
        if (type == XCB_CLIENT_MESSAGE || type == XCB_DESTROY_NOTIFY) {
            coalesce_.start();
        }
        return false;
    }

  private:
    QTimer& coalesce_;
};

DesktopTrayHost::DesktopTrayHost(QObject* parent)
    : TrayHost(parent), x11Events_(std::make_unique<X11Events>(coalesce_)) {
    coalesce_.setSingleShot(true);
    coalesce_.setInterval(250);
    connect(&coalesce_, &QTimer::timeout, this, &TrayHost::changed);
    QCoreApplication::instance()->installNativeEventFilter(x11Events_.get());
    auto* watcher = new QDBusServiceWatcher(
        QStringLiteral("org.kde.StatusNotifierWatcher"), QDBusConnection::sessionBus(),
        QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration,
        this);
    connect(watcher, &QDBusServiceWatcher::serviceRegistered, &coalesce_,
            qOverload<>(&QTimer::start));
    connect(watcher, &QDBusServiceWatcher::serviceUnregistered, &coalesce_,
            qOverload<>(&QTimer::start));
}

DesktopTrayHost::~DesktopTrayHost() {
    QCoreApplication::instance()->removeNativeEventFilter(x11Events_.get());
}

bool DesktopTrayHost::available() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

}  // namespace velmora
