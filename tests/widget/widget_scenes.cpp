// Scenes of the desktop widget in its two sizes.
#include <QPainter>

#include "tests/kit/screenshots/screenshot_scene.hpp"
#include "widget/disk_widget_view.hpp"

namespace velmora::screenshots {
namespace {

constexpr std::int64_t GB = 1'000'000'000;

// The widget on a plain page, as a desktop would show it.
class WidgetScene : public QWidget {
  public:
    WidgetScene(DiskWidgetFamily family, DiskEntry entry)
        : family_(family), entry_(std::move(entry)) {
        setAutoFillBackground(true);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The 20 points kept free at the left and top are half of the 40 that widgetScene adds to
        // each dimension, so the margin is equal on all four sides; change both together.
        paintDiskWidget(painter, QRectF(QPointF(20, 20), diskWidgetSize(family_)), family_, entry_);
    }

  private:
    DiskWidgetFamily family_;
    DiskEntry entry_;
};

// Takes the first `count` volumes of the list, so its order decides what a scene shows: 2 gives
// Debian and Backup Drive, 5 adds the long label, the disk with more free than total and the empty
// one. `count` must lie between 0 and 5, or the copy would run past the end.
DiskEntry entry(int count) {
    DiskEntry e;
    const std::vector<DiskEntry::Volume> all = {
        {"Debian", 512 * GB, 155 * GB},
        {"Backup Drive", 2000 * GB, 150 * GB},
        {"Photos with a label far too long for its row", 1000 * GB, 60 * GB},
        {"Old Disk", 250 * GB, 300 * GB},
        {"Empty", 0, 0},
    };
    e.volumes.assign(all.begin(), all.begin() + count);
    return e;
}

void widgetScene(const std::string& name, DiskWidgetFamily family, DiskEntry e) {
    const QSize size = diskWidgetSize(family) + QSize(40, 40);
    registerScene("widget-" + name, size,
                  [family, e](const SceneContext&) -> std::unique_ptr<QWidget> {
                      return std::make_unique<WidgetScene>(family, e);
                  });
}

// The scenes are registered as a side effect of initialising this constant; the bool only gives
// the lambda something to return.
const bool widgets = [] {
    widgetScene("small", DiskWidgetFamily::small, entry(2));
    widgetScene("medium-one", DiskWidgetFamily::medium, entry(1));
    widgetScene("medium-five", DiskWidgetFamily::medium, entry(5));
    // More available than total, and a volume of no size: both show 0 %, an empty arc.
    DiskEntry odd;
    odd.volumes = {{"Old Disk", 250 * GB, 300 * GB}, {"Empty", 0, 0}};
    widgetScene("small-more-free-than-total", DiskWidgetFamily::small, odd);
    widgetScene("medium-placeholder", DiskWidgetFamily::medium,
                DiskProvider([] { return std::vector<VolumeInfo>{}; }).currentEntry());
    return true;
}();

}  // namespace
}  // namespace velmora::screenshots
