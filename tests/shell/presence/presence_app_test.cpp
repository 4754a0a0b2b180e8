// The program's presence with its real windows, offscreen (where no tray exists).
#include <gtest/gtest.h>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QStringList>
#include <QWindow>

#include "engine/system/preference_keys.hpp"
#include "kit/elided_label.hpp"
#include "model/app_model.hpp"
#include "shell/presence/qt_presence_host.hpp"
#include "shell/presence/status_tray.hpp"
#include "shell/presence/tray_host.hpp"
#include "shell/shell_fixture.hpp"
#include "shell/velmora_app.hpp"
#include "shell/window_list.hpp"
#include "support/model_states.hpp"

namespace velmora {
namespace {

// A tray the test switches on and off.
class FakeTrayHost final : public TrayHost {
  public:
    bool available() const override { return present; }
    void set(bool value) {
        present = value;
        emit changed();
    }
    bool present = false;
};

struct PresenceApp {
    testing::ShellFixture fixture;
    int registrations = 0;
    FakeTrayHost* trayHost = nullptr;
    std::unique_ptr<VelmoraApp> app;

    explicit PresenceApp(bool tray = false) {
        auto host = std::make_unique<FakeTrayHost>();
        host->present = tray;
        trayHost = host.get();
        app = std::make_unique<VelmoraApp>(
            fixture.environment(), ShellScreens{}, nullptr,
            LoginItemControl{[] { return LoginItemStatus::notRegistered; },
                             [this] {
                                 ++registrations;
                                 return true;
                             },
                             [] { return true; }},
            std::move(host));
    }
    std::size_t mainWindows() const { return app->windows().windows().size(); }
};

TEST(PresenceApp, WithoutATrayEveryLaunchShowsAWindow) {
    for (const bool loginLaunch : {false, true}) {
        PresenceApp run;
        // A login launch that wants the tray waits for it first (below); this one wants none.
        run.app->model().environment().preferences->setBoolean(PreferenceKeys::showMenuBar,
                                                               !loginLaunch);
        ASSERT_FALSE(run.app->tray().shown());
        run.app->launch(loginLaunch);
        QCoreApplication::processEvents();
        EXPECT_EQ(run.mainWindows(), 1u) << loginLaunch;
        EXPECT_TRUE(isMainWindow(run.app->windows().windows().front()));
        EXPECT_TRUE(run.app->quitsAfterLastWindowClosed());
    }
}

// The tray's host can stop while the program runs: from then on no icon leads back to it, so
// closing the last window must end it.
TEST(PresenceApp, ATrayWhoseHostStoppedKeepsNothingRunning) {
    PresenceApp run(true);
    run.app->model().environment().preferences->setBoolean(PreferenceKeys::showMenuBar, true);
    run.app->tray().sync();
    ASSERT_TRUE(run.app->tray().shown());
    EXPECT_FALSE(run.app->quitsAfterLastWindowClosed()) << "the icon leads back";

    run.trayHost->set(false);
    QCoreApplication::processEvents();
    EXPECT_FALSE(run.app->tray().shown());
    EXPECT_TRUE(run.app->quitsAfterLastWindowClosed());
}

TEST(PresenceApp, TheFirstLaunchRegistersTheLoginItemOnce) {
    PresenceApp run;
    run.app->launch(false);
    EXPECT_EQ(run.registrations, 1);
    EXPECT_TRUE(
        run.app->model().environment().preferences->boolean(PreferenceKeys::openAtLoginSetUp));
    run.app->launch(false);
    EXPECT_EQ(run.registrations, 1);
}

TEST(PresenceApp, OpenVelmoraRaisesTheFirstWindowOrOpensOne) {
    PresenceApp run;
    run.app->activate();
    EXPECT_EQ(run.mainWindows(), 1u);
    run.app->openMainWindow();
    run.app->activate();
    EXPECT_EQ(run.mainWindows(), 2u);
}

TEST(PresenceApp, SetUpAccessWithNoWindowOpensOneFirst) {
    PresenceApp run;
    ASSERT_EQ(run.mainWindows(), 0u);
    run.app->openAccessAssistant();
    EXPECT_EQ(run.mainWindows(), 1u);
    EXPECT_TRUE(run.app->model().showPermissionAssistant());
}

TEST(PresenceApp, SettingsIsOneWindowOfItsOwn) {
    PresenceApp run;
    run.app->showSettings();
    QWidget* first = run.app->settingsWindow();
    ASSERT_NE(first, nullptr);
    run.app->showSettings();
    EXPECT_EQ(run.app->settingsWindow(), first);
    EXPECT_FALSE(isMainWindow(first));
    EXPECT_EQ(first->parentWidget(), nullptr);
}

void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

QWindow* transientParentOf(const QWidget* window) {
    return window->windowHandle() != nullptr ? window->windowHandle()->transientParent() : nullptr;
}

// Window managers keep a transient window above the window it belongs to: Settings is one of the
// main window, so a click into that window never buries it. It is still nobody's child: it
// outlives its main window, and goes with the next one.
TEST(PresenceApp, SettingsStaysAboveItsMainWindowAndOutlivesIt) {
    PresenceApp run;
    run.app->launch(false);
    QMainWindow* main = run.app->windows().windows().front();
    settle();
    run.app->showSettings();
    settle();
    QWidget* settings = run.app->settingsWindow();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->parentWidget(), nullptr);
    EXPECT_EQ(settings->windowType(), Qt::Dialog);
    EXPECT_FALSE(settings->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        << "above its main window, not above every other program";
    ASSERT_NE(main->windowHandle(), nullptr);
    EXPECT_EQ(transientParentOf(settings), main->windowHandle());

    // Asked for again while the main window is in front: the same window comes to the front.
    main->activateWindow();
    settle();
    ASSERT_EQ(QApplication::activeWindow(), main);
    run.app->showSettings();
    settle();
    EXPECT_EQ(run.app->settingsWindow(), settings);
    EXPECT_TRUE(settings->isVisible());
    EXPECT_EQ(QApplication::activeWindow(), settings);

    // Its main window closes (to the tray): Settings stays, and belongs to the next one.
    run.trayHost->set(true);
    run.app->model().environment().preferences->setBoolean(PreferenceKeys::showMenuBar, true);
    run.app->tray().sync();
    main->close();
    settle();
    ASSERT_EQ(run.mainWindows(), 0u);
    ASSERT_EQ(run.app->settingsWindow(), settings);
    EXPECT_TRUE(settings->isVisible());
    EXPECT_EQ(transientParentOf(settings), nullptr);
    run.app->activate();
    settle();
    ASSERT_EQ(run.mainWindows(), 1u);
    EXPECT_EQ(transientParentOf(settings), run.app->windows().windows().front()->windowHandle());
    EXPECT_TRUE(settings->isVisible());
}

TEST(PresenceApp, TheIconFollowsTheTrayComingAndGoing) {
    PresenceApp run;
    run.app->launch(false);
    EXPECT_FALSE(run.app->tray().shown());
    run.trayHost->set(true);
    EXPECT_TRUE(run.app->tray().shown());
    EXPECT_FALSE(run.app->quitsAfterLastWindowClosed());

    // Closed to the tray, then the tray goes: a window comes back.
    run.app->windows().windows().front()->close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(run.mainWindows(), 0u);
    run.trayHost->set(false);
    EXPECT_FALSE(run.app->tray().shown());
    EXPECT_EQ(run.mainWindows(), 1u);
    EXPECT_TRUE(run.app->quitsAfterLastWindowClosed());
}

// A disk mounted or removed while the panel is open shows there at once, in the same panel.
TEST(PresenceApp, TheOpenPanelFollowsTheVolumes) {
    PresenceApp run;
    run.app->launch(false);
    run.trayHost->set(true);
    ASSERT_TRUE(run.app->tray().shown());
    run.app->tray().showPanel();
    QWidget* panel = run.app->tray().panel();
    ASSERT_NE(panel, nullptr);
    const auto rowNames = [&] {
        QStringList names;
        for (const ElidedLabel* name : panel->findChildren<ElidedLabel*>("volumeName")) {
            names.push_back(name->text());
        }
        return names;
    };
    AppModel& model = run.app->model();
    AppModel::Volumes volumes = model.volumes();
    const QStringList before = rowNames();
    EXPECT_EQ(static_cast<std::size_t>(before.size()), volumes.size());

    volumes.push_back(VolumeInfo{"/media/ann/Stick", "Stick", 1000, 500, false});
    ModelStates(model).setVolumes(volumes);
    EXPECT_EQ(rowNames(), before + QStringList{QStringLiteral("Stick")});
    volumes.pop_back();
    ModelStates(model).setVolumes(volumes);
    EXPECT_EQ(rowNames(), before);
    EXPECT_EQ(run.app->tray().panel(), panel);
}

// The panel is placed by its laid-out size: a refresh while it is open leaves it where it opened
// (a row more grows it away from the icon), whole on the screen, in a corner of the screen too.
TEST(PresenceApp, TheOpenPanelStaysWhereItOpenedWhenTheVolumesChange) {
    PresenceApp run;
    run.app->launch(false);
    run.trayHost->set(true);
    ASSERT_TRUE(run.app->tray().shown());
    AppModel& model = run.app->model();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The offscreen tray gives its icon no geometry: the panel opens at the pointer.
    for (const QPoint corner : {screen.topRight(), screen.bottomRight()}) {
        const bool bottom = corner.y() == screen.bottom();
        QCursor::setPos(corner + QPoint(-4, bottom ? -4 : 4));
        run.app->tray().showPanel();
        QWidget* panel = run.app->tray().panel();
        ASSERT_NE(panel, nullptr);
        QCoreApplication::processEvents();
        const QRect opened = panel->geometry();
        EXPECT_TRUE(screen.contains(opened)) << bottom;
        EXPECT_GE(opened.width(), MenuBarView::panelWidth);

        const auto settled = [&] {
            QCoreApplication::processEvents();
            return panel->geometry();
        };
        // The periodic refresh: the same disks, other numbers.
        AppModel::Volumes volumes = model.volumes();
        volumes.front().available -= 1'000'000;
        ModelStates(model).setVolumes(volumes);
        EXPECT_EQ(settled(), opened) << bottom;

        // A disk mounted: one row more, the edge at the icon kept.
        volumes.push_back(VolumeInfo{"/media/ann/Stick", "Stick", 1000, 500, false});
        ModelStates(model).setVolumes(volumes);
        const QRect grown = settled();
        EXPECT_TRUE(screen.contains(grown)) << bottom;
        EXPECT_GT(grown.height(), opened.height());
        EXPECT_EQ(grown.x(), opened.x());
        EXPECT_EQ(bottom ? grown.bottom() : grown.top(), bottom ? opened.bottom() : opened.top());

        // And removed again: back where it opened.
        volumes.pop_back();
        ModelStates(model).setVolumes(volumes);
        EXPECT_EQ(settled(), opened) << bottom;
        panel->close();
    }
}

TEST(PresenceApp, ALoginLaunchGoesToATrayThatStartsAfterIt) {
    PresenceApp run;
    run.app->launch(true);
    QCoreApplication::processEvents();
    // No tray yet: nothing shows while the program waits for it, so nothing flashes and closes.
    EXPECT_EQ(run.mainWindows(), 0u);
    run.trayHost->set(true);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(run.app->tray().shown());
    EXPECT_EQ(run.mainWindows(), 0u);
}

TEST(PresenceApp, ClosingTheLastMainWindowKeepsTheRegularPolicyWithoutATray) {
    PresenceApp run;
    run.app->launch(false);
    run.app->windows().windows().front()->close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(run.app->presence().mainWindowPresent());
}

}  // namespace
}  // namespace velmora
