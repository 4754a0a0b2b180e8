// The tray panel at three fill levels, the tray icons and the Settings window.
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "engine/system/preference_keys.hpp"
#include "engine/system/space_monitor.hpp"
#include "kit/display_text.hpp"
#include "onboarding/marks.hpp"
#include "shell/presence/menu_bar_view.hpp"
#include "shell/presence/settings_view.hpp"
#include "shell/presence/tray_icon.hpp"
#include "support/temporary_folder.hpp"
#include "tests/kit/screenshots/screenshot_scene.hpp"

namespace velmora::screenshots {
namespace {

// Registers named scenes that each build a widget on demand at a fixed size: the tray panel at
// three fill levels, the tray icons side by side, and the Settings window. The panel scenes share
// one builder and differ only in the free share of the startup volume. The volumes and the login
// item are made up here, so the pictures do not depend on the machine's disks or autostart state.
constexpr std::int64_t terabyte = 1'000'000'000'000;

// startupFree is a fraction from 0 to 1 and applies only to the first volume: 0.05 leaves 25 GB of
// 500 GB free. The other two keep their numbers, so scenes differ in one row.
std::vector<VolumeInfo> threeVolumes(double startupFree) {
    const auto total = 500'000'000'000;
    // The product is a double, which braces would refuse to narrow to an integer without the cast.
    return {{"/", "System", total, static_cast<std::int64_t>(total * startupFree), true},
            {"/media/ann/Photos", "Photos", 2 * terabyte, 1'240'000'000'000, false},
            {"/media/ann/Backup Disk with a Rather Long Name",
             "Backup Disk with a Rather Long Name", 4 * terabyte, 310'000'000'000, false}};
}

std::unique_ptr<QWidget> panel(double startupFree) {
    auto frame = std::make_unique<QWidget>();
    frame->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(frame.get());
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout hands the view to the frame as its child, so the returned frame owns everything
    // in it. The factory does the same for the mark by passing on the parent it is given.
    layout->addWidget(new MenuBarView(threeVolumes(startupFree), true, {}, [](QWidget* parent) {
        return new OrbitMark(false, parent);
    }));
    // The stretch takes the spare height, so the panel's rows stay together at the top of the
    // scene.
    layout->addStretch(1);
    return frame;
}

// Registration happens while the namespace's constants are initialised; the bool exists to give
// the call a place to run. The widget itself is built only when the scene's function is called.
const bool panel5 = registerScene("presence-tray-panel-5", {300, 420},
                                  [](const SceneContext&) { return panel(0.05); });
const bool panel15 = registerScene("presence-tray-panel-15", {300, 420},
                                   [](const SceneContext&) { return panel(0.15); });
const bool panel25 = registerScene("presence-tray-panel-25", {300, 420},
                                   [](const SceneContext&) { return panel(0.25); });

const bool icons = registerScene("presence-tray-icons", {420, 150}, [](const SceneContext&) {
    auto frame = std::make_unique<QWidget>();
    frame->setAutoFillBackground(true);
    auto* grid = new QGridLayout(frame.get());
    // Free space out of 1000 gives the captions directly: 50 is 5 %, 150 is 15 % and 250 is 25 %.
    // The empty optional draws the icon for no volume at all.
    const std::pair<const char*, std::optional<VolumeInfo>> cases[] = {
        {"none", std::nullopt},
        {"5 %", VolumeInfo{"/", "System", 1000, 50, true}},
        {"15 %", VolumeInfo{"/", "System", 1000, 150, true}},
        {"25 %", VolumeInfo{"/", "System", 1000, 250, true}},
    };
    int column = 0;
    for (const auto& [name, volume] : cases) {
        auto* small = new QLabel(frame.get());
        // Each case is drawn twice, at 22 and at 64 pixels, with the frame's palette so that the
        // icon's colours suit the background behind it.
        small->setPixmap(QPixmap::fromImage(trayIconImage(volume, 22, frame->palette())));
        auto* large = new QLabel(frame.get());
        large->setPixmap(QPixmap::fromImage(trayIconImage(volume, 64, frame->palette())));
        auto* caption = new QLabel(QString::fromLatin1(name), frame.get());
        grid->addWidget(small, 0, column, Qt::AlignCenter);
        grid->addWidget(large, 1, column, Qt::AlignCenter);
        grid->addWidget(caption, 2, column, Qt::AlignCenter);
        ++column;
    }
    return frame;
});

// Settings over preferences of its own, alerts on at 15 %, the login item enabled.
class SettingsScene : public QWidget {
  public:
    SettingsScene() {
        setAutoFillBackground(true);
        preferences_ = std::make_shared<Preferences>(folder_ / "preferences.json");
        // The defaults cover whatever the two settings below leave unset.
        SpaceMonitor::registerDefaults(*preferences_);
        preferences_->setBoolean(PreferenceKeys::lowSpaceAlerts, true);
        preferences_->setInteger(PreferenceKeys::lowSpaceThreshold, 15);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        // The view shares ownership of the preferences. Its login item reports enabled and accepts
        // both changes without touching the system, and no action is wired up.
        layout->addWidget(
            new SettingsView(preferences_,
                             LoginItemControl{[] { return LoginItemStatus::enabled; },
                                              [] { return true; }, [] { return true; }},
                             {}, QStringLiteral("0.1.0"), this));
        layout->addStretch(1);
    }

  private:
    // Declared first, so the folder exists before the constructor's body places the preferences
    // file in it.
    testing::TemporaryFolder folder_;
    std::shared_ptr<Preferences> preferences_;
};

const bool settings = registerScene("presence-settings", {480, 460}, [](const SceneContext&) {
    return std::make_unique<SettingsScene>();
});

}  // namespace
}  // namespace velmora::screenshots
