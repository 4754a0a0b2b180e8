/*
 * Registers pictures of the overview and of its cards as named scenes, each with a size and a
 * builder. A builder runs only when it is called with a context: it creates a host, fills a view
 * or card with fixed data, gives it the host's recorder for its actions, and returns the host as a
 * plain widget. Nothing calls the registrations by name; they run as the initializers of the
 * constants, in the order written.
 */
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

#include "overview_fixture.hpp"
#include "screens/category_card.hpp"
#include "screens/hidden_space_card.hpp"
#include "screens/overview_view.hpp"
#include "tests/kit/screenshots/screenshot_scene.hpp"

namespace velmora::screenshots {
namespace {

using testing::OverviewFixture;
using testing::RecordingActions;

// A window that owns the fixture tree, the recorded actions and the widget that shows them.
class SceneHost : public QWidget {
  public:
    // The content is a child widget, which the QWidget destructor deletes only after this class's
    // own members are gone. So the content must not use the fixture or the actions while it is
    // being destroyed.
    OverviewFixture fixture;
    RecordingActions actions;

    // A screen fills the window; a card keeps its own height at the top.
    void hold(QWidget* content, bool fill = true) {
        // Puts a layout on the host itself, and a widget takes only one, so this is called once
        // per host. Adding the content makes the host its parent and owner.
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        if (fill) {
            column->addWidget(content);
        } else {
            // Only the vertical alignment is set, so the card still takes the full width.
            column->addWidget(content, 0, Qt::AlignTop);
        }
    }
};

// The overview over `data` (taken from the host's fixture); `prepare` runs once the window is
// laid out, before the picture is taken.
SceneBuilder overview(std::function<OverviewData(const OverviewFixture&)> data,
                      std::function<void(OverviewView&)> prepare = {}) {
    // Both functions are captured by copy, since overview() has returned by the time the builder
    // runs.
    return [data, prepare](const SceneContext&) -> std::unique_ptr<QWidget> {
        auto host = std::make_unique<SceneHost>();
        auto* view = new OverviewView(host->actions);
        view->setData(data(host->fixture));
        host->hold(view);
        if (prepare) {
            // With `view` as the context object, the call is dropped if the view is deleted before
            // the timer fires.
            QTimer::singleShot(0, view, [view, prepare] { prepare(*view); });
        }
        return host;
    };
}

OverviewData full(const OverviewFixture& fixture) {
    return fixture.data;
}

const bool overviewFull = registerScene("overview-full", {1000, 1500}, overview(full));
const bool overviewNarrow = registerScene("overview-narrow", {640, 900}, overview(full));
const bool overviewEmpty = registerScene(
    "overview-empty", {1000, 500}, overview([](const OverviewFixture&) { return OverviewData{}; }));
const bool overviewSmall =
    registerScene("overview-small-categories", {1000, 700},
                  overview([](const OverviewFixture& fixture) { return fixture.smallOnly(); }));
// Nothing large enough for the bar at all: the summary says why it has none.
const bool overviewNoBar =
    registerScene("overview-no-bar", {1000, 500}, overview([](const OverviewFixture& fixture) {
                      OverviewData data = fixture.smallOnly();
                      data.hiddenBytes = 0;
                      return data;
                  }));

const bool overviewExpanded = registerScene(
    "overview-expanded-card", {1000, 1300},
    overview(
        [](const OverviewFixture& fixture) {
            OverviewData data = fixture.data;
            data.tray = {fixture.cacheFolder};
            data.diskAccess = Permissions::Status::granted;
            return data;
        },
        [](OverviewView& view) {
            // The cast is unchecked, so this id must belong to a category card.
            static_cast<CategoryCard*>(view.card(QStringLiteral("category-10")))->setExpanded(true);
        }));

const bool overviewTrash = registerScene(
    "overview-trash-card", {1000, 900},
    overview(full, [](OverviewView& view) { view.jump(QStringLiteral("category-12")); }));

const bool overviewVolumes = registerScene(
    "overview-system-volumes", {1000, 900},
    overview(
        [](const OverviewFixture& fixture) {
            OverviewData data = fixture.data;
            // Largest first, from 7.2 GB down to 6 MB, 9.315 GB in all.
            data.systemVolumes = {{"/System/Volumes/Preboot", "disk3s2", 7'200'000'000},
                                  {"/System/Volumes/VM", "disk3s6", 2'100'000'000},
                                  {"/System/Volumes/Update", "disk3s4", 9'000'000},
                                  {"/System/Volumes/xarts", "disk1s2", 6'000'000}};
            return data;
        },
        [](OverviewView& view) { view.jump(QStringLiteral("volumes")); }));

const bool appRows = registerScene("card-app-bundle-rows", {560, 330}, [](const SceneContext&) {
    auto host = std::make_unique<SceneHost>();
    // Taken by position: the fixture needs at least three entries, and another order there changes
    // the picture.
    host->hold(new CategoryCard(host->fixture.data.overview[2], 40'000'000'000, host->actions, {}),
               false);
    return std::unique_ptr<QWidget>(std::move(host));
});

SceneBuilder hiddenCard(Permissions::Status access) {
    return [access](const SceneContext&) -> std::unique_ptr<QWidget> {
        auto host = std::make_unique<SceneHost>();
        host->hold(new HiddenSpaceCard(4'000'000'000, access, host->actions), false);
        return host;
    };
}

const bool hiddenPrompt =
    registerScene("card-hidden-prompt", {480, 300}, hiddenCard(Permissions::Status::missing));
const bool hiddenNote =
    registerScene("card-hidden-note", {480, 300}, hiddenCard(Permissions::Status::granted));

}  // namespace
}  // namespace velmora::screenshots
