#pragma once

#include <functional>

#include <QObject>

#include "shell/presence/menu_bar_presence.hpp"

class QWidget;

namespace velmora {

// A main window is a top-level window whose object name begins with "main"; Settings, the tray
// panel, alerts and sheets are not.
bool isMainWindow(const QWidget* window);

// The presence's desktop: the application's top-level windows, timers of the event loop, and
// the program's own ways to open and raise a main window. It also watches every window, telling
// the presence when a main window closes or becomes active.
class QtPresenceHost final : public QObject, public PresenceHost {
  public:
    struct Actions {
        std::function<bool()> trayShown;
        std::function<bool()> trayWanted;
        std::function<void()> openMainWindow;
        std::function<void()> activate;
    };

    explicit QtPresenceHost(Actions actions, QObject* parent = nullptr);
    ~QtPresenceHost() override;

    // Starts telling `presence` about main windows closing and becoming active.
    void watch(MenuBarPresence& presence);

    std::vector<PresenceWindow> windows() const override;
    ActivationPolicy policy() const override { return policy_; }
    void setPolicy(ActivationPolicy policy) override { policy_ = policy; }
    bool trayShown() const override { return actions_.trayShown(); }
    bool trayWanted() const override { return actions_.trayWanted(); }
    void closeMainWindows() override;
    void openMainWindow() override { actions_.openMainWindow(); }
    void activate() override { actions_.activate(); }
    void runLater(std::chrono::milliseconds delay, std::function<void()> work) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Actions actions_;
    ActivationPolicy policy_ = ActivationPolicy::regular;
    MenuBarPresence* presence_ = nullptr;
};

}  // namespace velmora
