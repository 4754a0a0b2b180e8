#pragma once

#include <functional>
#include <memory>

#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>

#include "shell/presence/menu_bar_view.hpp"

class QMenu;
class QSystemTrayIcon;

namespace velmora {

class Places;

// The tray item: the pie icon of the startup volume, its panel on a click and a context menu
// with the same actions. Shown only while `wanted` says so (the "showMenuBar" preference) and
// `trayAvailable` says the desktop has a tray. It reads the model's volumes (`places`, which must
// outlive it).
class StatusTray : public QObject {
  public:
    StatusTray(Places& places, MenuBarActions actions, std::function<bool()> wanted,
               MarkFactory mark, std::function<bool()> trayAvailable, QObject* parent = nullptr);
    ~StatusTray() override;

    // Shows or removes the icon after the preference (or the tray) changed.
    void sync();
    bool shown() const;

    // Opens the panel at the icon, refreshing the volumes first.
    void showPanel();
    QWidget* panel() const { return panel_; }

  private:
    void updateIcon();
    void rebuildMenu();
    // The panel's content for the volumes as they are now.
    MenuBarView* panelView(QWidget* popup);
    // Makes an open panel show the volumes as they are now.
    void refreshPanel();
    // Puts the panel by the icon, whole on the screen it opened on.
    void placePanel();

    Places& places_;
    MenuBarActions actions_;
    std::function<bool()> wanted_;
    MarkFactory mark_;
    std::function<bool()> trayAvailable_;
    std::unique_ptr<QSystemTrayIcon> icon_;
    std::unique_ptr<QMenu> menu_;
    QPointer<QWidget> panel_;
    QPoint panelPointer_;  // where the pointer was when the panel opened
    QRect panelArea_;      // the free area of that screen
};

}  // namespace velmora
