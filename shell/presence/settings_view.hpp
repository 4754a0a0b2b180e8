#pragma once

#include <string>

#include <functional>
#include <memory>
#include <vector>

#include <QString>
#include <QWidget>

#include "platform/preferences.hpp"
#include "shell/presence/menu_bar_presence.hpp"
#include "shell/presence/settings_presenter.hpp"

class QCheckBox;
class QComboBox;

namespace velmora {

// The Settings window's content: the tray and login toggles, the low-space alert and its
// threshold, the privacy promise with the way into the access assistant, and the version.
// The preferences are read and written at each use, so the tray, the presence and the
// low-space monitor see every change at once.
class SettingsView : public QWidget {
  public:
    struct Actions {
        // After "showMenuBar" changed (already stored): show or remove the tray icon and
        // apply the presence's policy rule.
        std::function<void()> showMenuBarChanged;
        // Opens a main window when none is open, then the permission assistant on it.
        std::function<void()> openAccessAssistant;
        // Whether the desktop has a system tray now; null: it has.
        std::function<bool()> trayAvailable = {};
    };

    SettingsView(std::shared_ptr<Preferences> preferences, LoginItemControl loginItem,
                 Actions actions, const QString& buildVersion, QWidget* parent = nullptr);

    static constexpr int windowWidth = 480;

    // The "Open at login" change: register or unregister; on failure the alert, and the toggle
    // set back to the real state without running this again.
    void setOpenAtLogin(bool enabled);

  private:
    void lowSpaceAlertsChanged(bool enabled);

    std::shared_ptr<Preferences> preferences_;
    LoginItemControl loginItem_;
    Actions actions_;
    QCheckBox* launchAtLogin_ = nullptr;
    QComboBox* threshold_ = nullptr;
};

}  // namespace velmora
