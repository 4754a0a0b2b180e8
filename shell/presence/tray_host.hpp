#pragma once

#include <QObject>
#include <QTimer>
#include <memory>

namespace velmora {

// The desktop's system tray as the program sees it: whether one is there, and a signal whenever
// that may have changed. A panel often starts after the programs of a login, and a tray can
// restart or go away at any time.
class TrayHost : public QObject {
    Q_OBJECT

  public:
    using QObject::QObject;
    virtual bool available() const = 0;

  signals:
    void changed();
};

// The real tray: Qt's answer, asked again when a StatusNotifierItem host
// (org.kde.StatusNotifierWatcher) registers on or leaves the session bus, or when an XEmbed tray
// announces itself on the root window (MANAGER) or a window it watched is destroyed. The events
// are coalesced, so a burst of them asks once.
class DesktopTrayHost final : public TrayHost {
  public:
    explicit DesktopTrayHost(QObject* parent = nullptr);
    ~DesktopTrayHost() override;

    bool available() const override;

  private:
    class X11Events;
    std::unique_ptr<X11Events> x11Events_;
    QTimer coalesce_;
};

}  // namespace velmora
