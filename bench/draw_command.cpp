/*
 * Times the layout and painting of the sunburst, treemap and orbit maps of a scanned folder,
 * drawing into images instead of a window. The scanned tree goes into an AppModel cut off from the
 * machine's background work, whose map state then supplies the segments and the hovered item. The
 * three views share that model, so each timing clears the hover when it is done. The QApplication
 * has to exist before the views, which are widgets.
 */
#include <QApplication>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "bench/bench_support.hpp"
#include "bench/commands.hpp"
#include "engine/classifier/app_name_cache.hpp"
#include "kit/fixed_appearance.hpp"
#include "map/geometry/orbit_layout.hpp"
#include "map/geometry/sunburst_geometry.hpp"
#include "map/geometry/treemap_layout.hpp"
#include "map/model_map_actions.hpp"
#include "map/orbit_view.hpp"
#include "map/sunburst_view.hpp"
#include "map/treemap_view.hpp"
#include "model/app_model.hpp"
#include "platform/path_mapping.hpp"
#include "platform/preferences.hpp"

namespace velmora::bench {
namespace {

// An even number of runs has no single middle; medianMilliseconds takes the upper one.
constexpr int runs = 50;
constexpr int side = 1000;

// Runs the work 50 times and picks the time at index 25, the 26th smallest, so a few slow runs do
// not move the figure. nth_element is enough, as only that one place has to be in order.
double medianMilliseconds(const std::function<void()>& work) {
    std::vector<double> times;
    times.reserve(runs);
    for (int i = 0; i < runs; ++i) {
        Stopwatch watch;
        work();
        times.push_back(watch.seconds() * 1000);
    }
    std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
    return times[runs / 2];
}

// A model that reads and starts nothing of the machine's: its preferences live in a folder of
// its own that is removed at the end.
struct QuietModel {
    explicit QuietModel(const std::string& folder) {
        // Stands in for a real timer: startTimer below drops the callback it is given, so nothing
        // in the model runs periodically.
        struct Idle final : RepeatingTimer {};
        ModelEnvironment environment;
        // Preferences and history point into the given folder, so the account's own files are left
        // alone.
        environment.preferences = std::make_shared<Preferences>(folder + "/preferences.json");
        environment.historyFile = folder + "/history.json";
        environment.mapping = std::make_shared<const PathMapping>(PathMapping::current());
        environment.appNames = std::shared_ptr<AppNameCache>(AppNameCache::forCurrentUser());
        environment.mountedVolumes = [] { return std::vector<VolumeInfo>{}; };
        environment.mountedFileSystems = [] { return std::vector<VolumeUsage::Mounted>{}; };
        environment.diskAccessStatus = [](const std::optional<std::string>&) {
            return Permissions::Status::granted;
        };
        // The work is dropped, not run later, so a result the model expects from the background
        // never arrives during the timings.
        environment.runInBackground = [](std::function<void()>) {};
        environment.startTimer = [](std::chrono::milliseconds, std::function<void()>) {
            return std::make_unique<Idle>();
        };
        model = std::make_unique<AppModel>(std::move(environment));
    }
    std::unique_ptr<AppModel> model;
};

// At ratio 2 the image has 2,000 by 2,000 pixels, but the device pixel ratio keeps painting in
// 1,000 by 1,000 units, so the view's size fits both ratios.
QImage canvas(qreal ratio) {
    QImage image(QSize(side, side) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    return image;
}

// Times a full redraw (every cached picture dropped) and a hover redraw (the hover moving
// between two items over the cached pictures) of `view`.
void timeView(const char* name, MapView& view, AppModel& model, FileNode* first, FileNode* second,
              double layoutMs) {
    // The view is never shown; it only needs its size before render paints it into the image.
    view.resize(side, side);
    for (qreal ratio : {1.0, 2.0}) {
        const std::string suffix = ratio == 1.0 ? "_ms" : "_ms_ratio2";
        QImage image = canvas(ratio);
        // No item is hovered during the full redraws, so they carry no highlight.
        model.mapState().setHovered(nullptr);
        const double full = medianMilliseconds([&] {
            // Must be repeated in each run: after the first, the cached pictures would otherwise
            // be reused and the figure would be that of a cheap redraw.
            view.invalidateLayers();
            image.fill(Qt::transparent);
            view.render(&image);
        });
        bool flip = false;
        const double hover = medianMilliseconds([&] {
            // Switching items makes the hover differ from the run before. When first and second
            // are the same item, the hover stays put and the figure covers only the repaint.
            flip = !flip;
            model.mapState().setHovered(flip ? first : second);
            image.fill(Qt::transparent);
            view.render(&image);
        });
        model.mapState().setHovered(nullptr);
        // The layout was timed once by the caller, so the same value is printed for both ratios.
        printFigure(std::string(name) + "_layout" + suffix, layoutMs);
        printFigure(std::string(name) + "_full" + suffix, full);
        printFigure(std::string(name) + "_hover" + suffix, hover);
    }
}

}  // namespace

// Scans PATH, then times the three maps of its root at 1000 × 1000, offscreen, at pixel ratios 1
// and 2: the layout, a full redraw and a hover redraw, each the median of 50.
int drawCommand(std::span<char* const> arguments) {
    if (arguments.size() != 1) {
        std::fprintf(stderr, "usage: velmora-bench draw PATH\n");
        return 2;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // QApplication keeps references to argc and argv, which must stay valid as long as it lives,
    // hence the static storage.
    static int argc = 1;
    static char name[] = "velmora-bench";
    static char* argv[] = {name, nullptr};
    // Qt picks its platform plugin here, so QT_QPA_PLATFORM has to be set before this line.
    QApplication app(argc, argv);
    applyFixedAppearance(app, Appearance::light);

    ScanProgress progress;
    auto [tree, scanSeconds] = timedScan(arguments[0], progress);
    printFigure("scan_seconds", scanSeconds);
    FileNode* root = tree->root();
    if (root == nullptr) {
        std::fprintf(stderr, "velmora-bench: nothing scanned\n");
        return 1;
    }

    std::string folder = (std::filesystem::temp_directory_path() / "velmora-bench-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) {
        std::fprintf(stderr, "velmora-bench: no temporary folder\n");
        return 1;
    }
    int status = 0;
    {
        // The block destroys the views and the model before their folder is removed below.
        QuietModel quiet(folder);
        AppModel& model = *quiet.model;
        model.setTree(tree);
        // The root has to be shown before the segments are read, as they come from the map state.
        model.mapState().showRoot(*root);
        const auto& segments = model.mapState().segments();
        printFigure("segments", static_cast<std::int64_t>(segments.size()));
        // Two ring-1 items, so the hover moves between two branches.
        FileNode* first = !segments.empty() ? segments.front().node : nullptr;
        // Stays equal to first when ring 1 has no other item.
        FileNode* second = first;
        for (const auto& s : segments) {
            if (s.depth == 1 && s.node != first) {
                second = s.node;
                break;
            }
        }

        // A fresh vector in each run means the time includes its allocations, as it does for the
        // tiles below.
        const double sunburstLayout = medianMilliseconds([&] {
            std::vector<SunburstSegment> built;
            SunburstSegment::build(*root, 1, 0, built, 0, 2 * std::numbers::pi);
            const auto geo = SunburstGeometry::forSize(side, side);
            (void)geo;
        });
        ModelMapActions actions(model);
        const MapParts parts = mapPartsOf(model, actions);
        SunburstView sunburst(parts);
        timeView("sunburst", sunburst, model, first, second, sunburstLayout);

        // Set inside the timed work, so the count can be printed without another layout.
        std::size_t tileCount = 0;
        const double treemapLayout = medianMilliseconds([&] {
            std::vector<TreemapTile> tiles;
            layoutTiles(root->children(), root->size(), 1, 0, true, tiles, {0, 0, side, side});
            tileCount = tiles.size();
        });
        printFigure("tiles", static_cast<std::int64_t>(tileCount));
        TreemapView treemap(parts);
        timeView("treemap", treemap, model, first, second, treemapLayout);

        const double orbitLayout =
            medianMilliseconds([&] { (void)OrbitLayout::compute(*root, side, side); });
        OrbitView orbit(parts);
        timeView("orbit", orbit, model, first, second, orbitLayout);
        // The budgets every map's figures are held to.
        printFigure("hover_ms_budget", 16.0);
        // These limits are printed for comparison only; exceeding them does not change the exit
        // status.
        printFigure("full_ms_budget_ratio1", 50.0);
    }
    std::error_code ignored;
    // A folder that cannot be removed is left behind without an error.
    std::filesystem::remove_all(folder, ignored);
    return status;
}

}  // namespace velmora::bench
