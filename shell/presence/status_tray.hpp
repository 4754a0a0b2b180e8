#pragma once

#include <functional>
#include <memory>

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QRect>

#include "shell/presence/menu_bar_view.hpp"

class QMenu;
class QSystemTrayIcon;

namespace velmora {

class AppModel;

// Where the panel opens: under the tray icon (above it when the icon sits at the bottom of the
// screen), else at the pointer when the tray gives the icon no geometry; kept on `screen`.
QPoint trayPanelPosition(const QRect& iconGeometry, const QPoint& pointer, const QSize& panel,
                         const QRect& screen);

// The tray item: the pie icon of the startup volume, its panel on a click and a context menu
// with the same actions. Shown only while `wanted` says so (the "showMenuBar" preference) and
// the desktop has a tray.
class StatusTray : public QObject {
  public:
    // `available` says whether a tray host runs now; none means Qt's own answer.
    StatusTray(AppModel& model, MenuBarActions actions, std::function<bool()> wanted, QIcon mark,
               QObject* parent = nullptr, std::function<bool()> available = {});
    ~StatusTray() override;

    // Shows or removes the icon after the preference (or the tray) changed.
    void sync();
    // Whether the icon is on screen: made, and a tray host still runs to show it (a host that
    // stopped takes the icon with it, whatever this object still holds).
    bool shown() const;

    // Opens the panel at the icon, refreshing the volumes first.
    void showPanel();
    QWidget* panel() const { return panel_; }

  private:
    void updateIcon();
    void rebuildMenu();

    AppModel& model_;
    MenuBarActions actions_;
    std::function<bool()> wanted_;
    std::function<bool()> available_;
    QIcon mark_;
    std::unique_ptr<QSystemTrayIcon> icon_;
    std::unique_ptr<QMenu> menu_;
    QPointer<QWidget> panel_;
};

}  // namespace velmora
