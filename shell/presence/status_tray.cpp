#include "shell/presence/status_tray.hpp"

#include <algorithm>

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QVBoxLayout>

#include "kit/display_text.hpp"
#include "kit/symbol_table.hpp"
#include "model/places.hpp"
#include "shell/presence/tray_icon.hpp"

namespace velmora {

StatusTray::StatusTray(Places& places, MenuBarActions actions, std::function<bool()> wanted,
                       MarkFactory mark, std::function<bool()> trayAvailable, QObject* parent)
    : QObject(parent),
      places_(places),
      actions_(std::move(actions)),
      wanted_(std::move(wanted)),
      mark_(std::move(mark)),
      trayAvailable_(std::move(trayAvailable)) {
    connect(&places_, &Places::volumesChanged, this, [this] {
        updateIcon();
        rebuildMenu();
        refreshPanel();
    });
}

StatusTray::~StatusTray() {
    delete panel_;
}

bool StatusTray::shown() const {
    return icon_ != nullptr;
}

void StatusTray::sync() {
    const bool wanted = wanted_() && trayAvailable_();
    if (wanted == shown()) {
        return;
    }
    if (!wanted) {
        delete panel_;
        icon_.reset();
        menu_.reset();
        return;
    }
    icon_ = std::make_unique<QSystemTrayIcon>();
    // The name some trays show on hover; not translated.
    icon_->setToolTip(QStringLiteral("Velmora"));
    menu_ = std::make_unique<QMenu>();
    rebuildMenu();
    icon_->setContextMenu(menu_.get());
    connect(icon_.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) {
                    showPanel();
                }
            });
    updateIcon();
    icon_->show();
}

void StatusTray::updateIcon() {
    if (icon_) {
        icon_->setIcon(trayIcon(places_.startupVolume(), QApplication::palette()));
    }
}

void StatusTray::rebuildMenu() {
    if (!menu_) {
        return;
    }
    menu_->clear();
    auto add = [this](const QString& title, const char* symbol,
                      const std::function<void()>& action) {
        QAction* item = menu_->addAction(menuSafe(title));
        item->setIcon(symbolIcon(symbol, 28, menu_->palette().color(QPalette::WindowText)));
        connect(item, &QAction::triggered, this, [action] {
            if (action) {
                action();
            }
        });
    };
    add(uiText("Open Velmora"), "macwindow", actions_.openMainWindow);
    if (places_.startupVolume()) {
        add(uiText("Scan Startup Disk"), "internaldrive", actions_.scanStartupDisk);
    }
    add(uiText("Settings…"), "gearshape", actions_.openSettings);
    menu_->addSeparator();
    add(uiText("Quit Velmora"), "power", actions_.quit);
}

MenuBarView* StatusTray::panelView(QWidget* popup) {
    // Each action closes the panel before it runs, as a menu would.
    auto closing = [this](const std::function<void()>& action) -> std::function<void()> {
        return [this, action] {
            if (panel_) {
                panel_->close();
            }
            if (action) {
                action();
            }
        };
    };
    const MenuBarActions actions{closing(actions_.openMainWindow),
                                 closing(actions_.scanStartupDisk), closing(actions_.openSettings),
                                 closing(actions_.quit)};
    return new MenuBarView(places_.volumes(), places_.startupVolume().has_value(), actions, mark_,
                           popup);
}

void StatusTray::refreshPanel() {
    if (!panel_) {
        return;
    }
    // A disk mounted or removed while the panel is open: its rows follow, where it stands.
    delete panel_->findChild<MenuBarView*>(QString(), Qt::FindDirectChildrenOnly);
    MenuBarView* view = panelView(panel_);
    panel_->layout()->addWidget(view);
    // A widget added to a window on screen would show only on a later turn of the loop, and
    // the layout leaves it out until then: the panel would be placed by an empty size. Shown
    // now, it is sized and placed by its new rows.
    view->show();
    panel_->adjustSize();
    placePanel();
}

void StatusTray::placePanel() {
    const QRect iconGeometry = icon_ ? icon_->geometry() : QRect();
    panel_->move(trayPanelPosition(iconGeometry, panelPointer_, panel_->size(), panelArea_));
}

void StatusTray::showPanel() {
    delete panel_;
    places_.refreshVolumes();
    // A panel has no frame on any desktop: the place it is moved to is its own.
    auto* popup = new QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setObjectName("trayPanel");
    auto* layout = new QVBoxLayout(popup);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panelView(popup));
    popup->adjustSize();
    panelPointer_ = QCursor::pos();
    const QScreen* screen = QGuiApplication::screenAt(panelPointer_);
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    panelArea_ = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
    panel_ = popup;
    placePanel();
    popup->show();
}

}  // namespace velmora
