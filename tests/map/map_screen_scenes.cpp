// Scenes of the map screen in a window of the program's size: each view, a search, the largest
// files, a kind filter, the denied banner, the hover card over a file and over a folder, and the
// item menu.
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

#include "kit/backdrop_image.hpp"
#include "kit/theme.hpp"
#include "map/map_screen.hpp"
#include "map/node_menu.hpp"
#include "map_fixture.hpp"
#include "model/scan_analysis.hpp"
#include "support/fake_workspace.hpp"
#include "support/model_states.hpp"
#include "tests/kit/screenshots/screenshot_scene.hpp"

namespace velmora::screenshots {
namespace {

using testing::MapModel;
using testing::SampleTree;

// The detail area's backdrop behind the screen, as the main window paints it.
class Backdrop : public QWidget {
  public:
    explicit Backdrop(QWidget* parent) : QWidget(parent) {}

  protected:
    // The image is requested at the widget's current size, pixel ratio and palette on each paint,
    // so a resize or a palette change shows at the next one.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(QPointF(0, 0), Theme::backdropImage(size(), devicePixelRatioF(),
                                                              Theme::accent(palette()), palette()));
    }
};

// Each value is one scene. The constructor's switch prepares the model for it, and menu alone
// needs a second step once the screen exists.
enum class State {
    sunburst,
    treemap,
    orbit,
    search,
    largest,
    kindFilter,
    denied,
    hoverFile,
    hoverFolder,
    menu,
};

// A main window that owns its model and tree and shows the map screen in one state.
class MapScreenPage : public QMainWindow {
  public:
    // The model is filled and put into its state first and the screen is built last, so the screen
    // starts from the finished state. MapPage in map_scenes.cpp does it the other way round.
    MapScreenPage(State state, const SceneContext& context) : sample_(testing::sampleTree()) {
        AppModel& model = fixture_.model();
        // The sample home lies under /home, so this volume holds it and the header has a volume
        // chip to show.
        ModelStates(model).setVolumes(
            {VolumeInfo{.url = "/home", .name = "Home", .total = 512'000'000'000}});
        fixture_.show(sample_.tree);
        ScanProgress::State progress;
        // This count is set by hand and is independent of the sample tree's size. With the
        // duration below, the toolbar's subtitle reads 1,204,551 files in 38.2 s.
        progress.files = 1'204'551;
        ModelStates(model).setProgress(progress);
        ModelStates(model).setScanDuration(38.24);
        ModelStates(model).setPhase(AppModel::Phase::done);
        model.setTool(AppModel::Tool::map);
        // Filled in for every state, though the list shows these files only once its mode is
        // largest.
        ModelStates(model).setLargestFiles(largestFiles(*sample_.root));

        switch (state) {
            case State::sunburst:
                // Cases that set no visualization, like this one, keep the model's initial one,
                // the sunburst.
                model.mapState().setSelected(sample_.movie);
                break;
            case State::treemap:
                model.mapState().setVisualization(AppModel::Visualization::treemap);
                MapTestAccess::focusOn(model.mapState(), sample_.videos);
                break;
            case State::orbit:
                model.mapState().setVisualization(AppModel::Visualization::orbit);
                break;
            case State::search: {
                // Setting the text on the model starts no search, so the results have to be
                // supplied below.
                model.setSearchText(QStringLiteral("clip"));
                std::vector<FileNode*> results;
                // Takes every child of Clips without comparing its name to the search text. The
                // sample's videos folder must contain Clips, as the pointer is used unchecked.
                for (FileNode* clip : sample_.videos->child("Clips")->children()) {
                    results.push_back(clip);
                }
                // The folder matches the text too. It is appended last, and the sort then puts it
                // in its place by size.
                results.push_back(sample_.videos->child("Clips"));
                sortBySize(results);
                ModelStates(model).setSearchResults(results);
                break;
            }
            case State::largest:
                model.mapState().setListMode(AppModel::ListMode::largest);
                model.mapState().setColorMode(AppModel::ColorMode::byKind);
                break;
            case State::kindFilter:
                model.mapState().setColorMode(AppModel::ColorMode::byKind);
                model.mapState().setKindFilter(FileKind::image);
                model.mapState().setVisualization(AppModel::Visualization::treemap);
                break;
            case State::denied:
                // The count alone brings up the banner: any number above zero shows it, and zero
                // takes it away.
                ModelStates(model).setDeniedFolders(1'204);
                break;
            case State::hoverFile:
                // The movie's own folder gets the focus first, so the hovered file is a direct
                // item of the folder on show.
                MapTestAccess::focusOn(model.mapState(), sample_.videos);
                model.mapState().setHovered(sample_.movie);
                break;
            case State::hoverFolder:
                model.mapState().setHovered(sample_.projects);
                model.addToTray(*sample_.projects, false);
                break;
            case State::menu:
                model.addToTray(*sample_.videos->child("Clips"), false);
                // Videos is the first row of the list at the root, so the hovered row is the one
                // whose menu is opened below.
                model.mapState().setHovered(sample_.videos);
                break;
        }

        auto* backdrop = new Backdrop(this);
        auto* layout = new QVBoxLayout(backdrop);
        layout->setContentsMargins(0, 0, 0, 0);
        screen_ = new MapScreen(fixture_.parts(), nullptr, context.clock, backdrop);
        layout->addWidget(screen_);
        // The main window takes ownership of the backdrop, which in turn owns the layout and the
        // screen.
        setCentralWidget(backdrop);

        if (state == State::menu) {
            // A popup is a window of its own that a grab of this one would miss: the menu is
            // shown as a child where a secondary click on the first row would open it.
            QMenu* menu = makeNodeMenu(fixture_.parts(), *sample_.videos, workspace_, screen_);
            // Replacing the window flags drops the popup type and also hides the widget, so show()
            // has to come after this.
            menu->setWindowFlags(Qt::Widget);
            // No layout manages the menu and popup() is never called, so its size has to be set
            // here.
            menu->resize(menu->sizeHint());
            // Gives x = 1080, which is 110 to the right of a point 350 in from the right edge. The
            // 1320 repeats the scene width in registerState, so the two must change together.
            menu->move(1320 - 350 + 110, 88);
            menu->show();
            menu->raise();
        }
    }

  private:
    SampleTree sample_;
    MapModel fixture_;
    // A member rather than a local, so it is still there after the constructor returns, while the
    // menu is on show.
    testing::FakeWorkspace workspace_;
    // Not owned here: the backdrop is its parent. It stays null until the switch over the states
    // is done, so no case there may use it.
    MapScreen* screen_ = nullptr;
};

// All states share one window size, which the menu's fixed position relies on. The name "orbit"
// becomes the scene "map-screen-orbit".
void registerState(const char* name, State state) {
    registerScene(std::string("map-screen-") + name, {1320, 840}, [state](const SceneContext& c) {
        return std::make_unique<MapScreenPage>(state, c);
    });
}

// Runs during static initialisation and registers ten scenes, one for each State. The unnamed
// namespace keeps this constant and State apart from those of the same name in map_scenes.cpp.
const bool registered = [] {
    registerState("rings-selected-file", State::sunburst);
    registerState("blocks-videos", State::treemap);
    registerState("orbit", State::orbit);
    registerState("search-results", State::search);
    registerState("largest-files-by-type", State::largest);
    registerState("kind-filter-images", State::kindFilter);
    registerState("denied-banner", State::denied);
    registerState("hover-card-file", State::hoverFile);
    registerState("hover-card-folder-in-tray", State::hoverFolder);
    registerState("item-menu", State::menu);
    return true;
}();

}  // namespace
}  // namespace velmora::screenshots
