// Scenes of the welcome screen, the permission assistant and the marks.
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <vector>

#include "onboarding/mark_painters.hpp"
#include "onboarding/permission_assistant.hpp"
#include "onboarding/solar_system_scene.hpp"
#include "onboarding/welcome_view.hpp"
#include "tests/kit/screenshots/screenshot_scene.hpp"

namespace velmora::screenshots {
namespace {

// Decimal, and 64 bits wide because a size such as 2000 * GB is far beyond 32 bits.
constexpr std::int64_t GB = 1'000'000'000;

// Gives the first `count` samples, so a larger scene adds cards to a smaller one: 1 is the startup
// disk alone, 2 adds the backup drive. `count` must lie between 0 and 5, as the end iterator is
// not checked.
std::vector<VolumeInfo> sampleVolumes(int count) {
    const std::vector<VolumeInfo> all = {
        {"/", "Debian", 512 * GB, 141 * GB, true},
        {"/media/ada/Backup Drive", "Backup Drive", 2000 * GB, 1400 * GB, false},
        {"/srv/photos", "Photos and a very long volume label that cannot fit", 1000 * GB, 40 * GB,
         true},
        {"/mnt/old", "Old Disk", 250 * GB, 300 * GB, false},  // more free than total
        {"/media/ada/USB", "USB", 64 * GB, 0, false},
    };
    return {all.begin(), all.begin() + count};
}

// Facts stay as the scene set them and the actions do nothing, so a press can change only the
// assistant's own state.
struct SceneHost : AssistantHost {
    AssistantFacts state;
    AssistantFacts facts() const override { return state; }
    void refreshDiskAccess() override {}
    void scanAnyway() override {}
    void resumePendingScan() override {}
    void dismiss() override {}
};

// The assistant owns its host for the scene's life.
class AssistantScene : public QWidget {
  public:
    AssistantScene(AssistantFacts facts, const std::vector<AssistantButton>& presses) {
        // Set before the assistant is made, since it reads its facts through the host.
        host_.state = facts;
        setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        assistant_ = new PermissionAssistant(host_, this);
        layout->addWidget(assistant_);
        // Takes up the spare height, so the assistant stays at the top of a taller scene.
        layout->addStretch(1);
        assistant_->appear();
        for (const AssistantButton button : presses) {
            assistant_->press(button);
        }
    }

  private:
    SceneHost host_;
    PermissionAssistant* assistant_;
};

// The assistant on the startup volume "Debian", after `presses` from where it opens.
void assistantScene(const std::string& name, AssistantFacts f,
                    std::vector<AssistantButton> presses = {}) {
    f.hasStartupVolume = true;
    f.startupVolumeName = "Debian";
    // The factory holds copies of the facts and presses, because it can run long after this
    // function has returned.
    registerScene("onboarding-assistant-" + name, {640, 640},
                  [f, presses](const SceneContext&) -> std::unique_ptr<QWidget> {
                      return std::make_unique<AssistantScene>(f, presses);
                  });
}

// The lambda runs during static initialization, which registers the scenes without a call from
// elsewhere; the bool exists only to trigger it. The two constants further down work the same way.
const bool assistants = [] {
    // The startup disk is always readable, so the assistant opens past its step; Back shows it.
    assistantScene("step0-held", {.hasPendingScan = true}, {AssistantButton::back});
    assistantScene("step1", {});
    assistantScene("step1-held", {.hasPendingScan = true});
    assistantScene("step2-granted", {.accessGranted = true});
    // Designated initializers have to follow the order in which AssistantFacts declares its
    // members.
    assistantScene("step2-granted-held", {.accessGranted = true, .hasPendingScan = true});
    return true;
}();

// The name spells out the case: 820, 1 and missing give "onboarding-welcome-820-1-volume", while
// 1320, 0 and granted give "onboarding-welcome-1320-0-volumes-granted".
void welcomeScene(int width, int volumes, Permissions::Status access) {
    const std::string name = "onboarding-welcome-" + std::to_string(width) + "-" +
                             std::to_string(volumes) + "-volume" + (volumes == 1 ? "" : "s") +
                             (access == Permissions::Status::granted ? "-granted" : "");
    registerScene(name, {width, 1180},
                  [volumes, access](const SceneContext& c) -> std::unique_ptr<QWidget> {
                      auto page = std::make_unique<QWidget>();
                      page->setAutoFillBackground(true);
                      auto* layout = new QVBoxLayout(page.get());
                      layout->setContentsMargins(0, 0, 0, 0);
                      // The clock comes from the scene context, so the view takes its time from
                      // there and not from the system.
                      auto* view = new WelcomeView(WelcomeActions{}, page.get(), c.clock);
                      view->setVolumes(sampleVolumes(volumes));
                      view->setDiskAccess(access);
                      layout->addWidget(view);
                      return page;
                  });
}

const bool welcomes = [] {
    // Two widths by three volume counts make six scenes without access; the empty list with access
    // granted is added once, below.
    for (int width : {820, 1320}) {
        for (int volumes : {1, 2, 5}) {
            welcomeScene(width, volumes, Permissions::Status::missing);
        }
    }
    welcomeScene(1320, 0, Permissions::Status::granted);
    return true;
}();

// Marks at a given moment: the orbit mark at several sizes and the solar system.
class MarksScene : public QWidget {
  public:
    MarksScene(double seconds) : seconds_(seconds) { setAutoFillBackground(true); }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(QRectF(0, 0, width(), 300), QColor(12, 14, 30));
        // Keeps whatever the solar system sets on the painter from reaching the marks drawn after
        // it.
        painter.save();
        paintSolarSystem(painter, heroScene(width(), 300, seconds_));
        painter.restore();
        // The share of a 60-second turn that has passed: 75 seconds leave 15, which is 0.25.
        const double turn = std::fmod(seconds_, 60.0) / 60.0;
        double x = 20;
        for (double side : {22.0, 44.0, 96.0, 180.0}) {
            paintOrbitMark(painter, QRectF(x, 320, side, side), turn,
                           palette().color(QPalette::Highlight));
            // Leaves a gap of 24 after each mark, so they start at 20, 66, 134 and 254, and the
            // wide frame below at 458.
            x += side + 24;
        }
        // A frame that is not square draws its square of the smaller side, centred.
        painter.setPen(QPen(palette().color(QPalette::Mid), 1, Qt::DashLine));
        const QRectF wide(x, 320, 180, 90);
        painter.drawRect(wide);
        paintOrbitMark(painter, wide, turn, palette().color(QPalette::Highlight));
        // The icon is given a size but no turn or colour, so it looks the same at both moments. It
        // starts 20 past the right edge of the 180-wide frame.
        painter.drawImage(QPointF(x + 200, 320), orbitMarkIcon(128));
    }

  private:
    double seconds_;
};

const bool marks = [] {
    // The second moment is 20 seconds on, a third of a turn for the orbit marks. Scene names carry
    // the offset, t0 or t20, and not the absolute time.
    for (double offset : {0.0, 20.0}) {
        registerScene("onboarding-marks-t" + std::to_string(static_cast<int>(offset)), {980, 520},
                      [offset](const SceneContext& c) -> std::unique_ptr<QWidget> {
                          return std::make_unique<MarksScene>(c.referenceSeconds + offset);
                      });
    }
    return true;
}();

}  // namespace
}  // namespace velmora::screenshots
