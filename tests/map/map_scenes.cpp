// Scenes of the three maps on a sample home folder: by folder with a hovered and a selected item,
// and by kind with a kind filter.
#include <QVBoxLayout>

#include "map/orbit_view.hpp"
#include "map/sunburst_view.hpp"
#include "map/treemap_view.hpp"
#include "map_fixture.hpp"
#include "tests/kit/screenshots/screenshot_scene.hpp"

namespace velmora::screenshots {
namespace {

using testing::MapModel;
using testing::SampleTree;

// MapPage's constructor turns each value into one concrete view, so a new value needs a case there
// and a registerMap call below.
enum class Map { sunburst, treemap, orbit };
enum class State { hoverAndSelection, kindFilter };

// A page in the window colour that owns its model and tree and shows one map filling it.
class MapPage : public QWidget {
  public:
    MapPage(Map map, State state, const SceneContext& context) : sample_(testing::sampleTree()) {
        setAutoFillBackground(true);
        // The tree goes into the model before the view is built, so the view's constructor already
        // finds it there.
        fixture_.show(sample_.tree);
        AppModel& model = fixture_.model();
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(16, 16, 16, 16);
        QWidget* view = nullptr;
        switch (map) {
            case Map::sunburst:
                view = new SunburstView(fixture_.parts(), this);
                break;
            case Map::treemap:
                view = new TreemapView(fixture_.parts(), this);
                break;
            case Map::orbit:
                // Of the three views only this one is handed the scene's clock.
                view = new OrbitView(fixture_.parts(), context.clock, this);
                break;
        }
        layout->addWidget(view);
        switch (state) {
            case State::hoverAndSelection:
                model.mapState().setHovered(sample_.projects);
                // The movie lies inside the videos folder: the orbit scene selects that folder,
                // the other two the file itself.
                model.mapState().setSelected(map == Map::orbit ? sample_.videos : sample_.movie);
                break;
            case State::kindFilter:
                model.mapState().setColorMode(AppModel::ColorMode::byKind);
                model.mapState().setKindFilter(FileKind::video);
                break;
        }
    }

  private:
    // Declared before fixture_, so it is built first and destroyed after the model that shows its
    // tree.
    SampleTree sample_;
    MapModel fixture_;
};

// Registers two scenes for one map: "orbit" gives "map-orbit-folders-hover-selection" and
// "map-orbit-kinds-filter-video".
void registerMap(const char* name, Map map, QSize size) {
    const std::string base = std::string("map-") + name;
    // The factory holds its own copy of map, so it can run after registerMap has returned.
    registerScene(base + "-folders-hover-selection", size, [map](const SceneContext& c) {
        return std::make_unique<MapPage>(map, State::hoverAndSelection, c);
    });
    registerScene(base + "-kinds-filter-video", size, [map](const SceneContext& c) {
        return std::make_unique<MapPage>(map, State::kindFilter, c);
    });
}

// Initialising this constant makes the calls during static initialisation, so no other code has to
// call registerMap: three maps with two states give six scenes.
const bool registered = [] {
    registerMap("sunburst", Map::sunburst, {760, 760});
    registerMap("treemap", Map::treemap, {1000, 700});
    registerMap("orbit", Map::orbit, {1000, 700});
    return true;
}();

}  // namespace
}  // namespace velmora::screenshots
