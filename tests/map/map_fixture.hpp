/*
 * Gives map tests a real AppModel with inert surroundings, a tree to put in it and a way to turn a
 * widget into pixels. A test passes a finished tree to show(), builds a view on parts() and paints
 * it with renderWidget(). The views work on the fixture's model and actions, so declare the
 * fixture before them and let it outlive them.
 */
#pragma once

#include <QImage>
#include <QWidget>

#include <memory>
#include <string>

#include "map/model_map_actions.hpp"
#include "model/app_model.hpp"
#include "platform/path_mapping.hpp"
#include "platform/preferences.hpp"
#include "support/fake_application_lookup.hpp"
#include "support/map_test_access.hpp"
#include "support/temporary_folder.hpp"
#include "support/tree_builder.hpp"

namespace velmora::testing {

// A model on a temporary folder that touches nothing of the machine: no volumes, no timers that
// fire, no background work. The maps only need its tree, focus and view state.
class MapModel {
  public:
    MapModel() {
        // Handed out by startTimer below, which drops the callback: the caller gets a real object
        // to hold, but nothing ever ticks.
        struct Idle final : RepeatingTimer {};
        ModelEnvironment environment;
        environment.preferences = std::make_shared<Preferences>(folder_ / "preferences.json");
        environment.historyFile = folder_ / "history.json";
        environment.home = "/home/ann";
        environment.mapping = std::make_shared<const PathMapping>(
            PathMapping::Places{.home = "/home/ann", .userName = "ann"});
        environment.appNames =
            std::make_shared<AppNameCache>(std::make_shared<FakeApplicationLookup>());
        environment.mountedVolumes = [] { return std::vector<VolumeInfo>{}; };
        environment.mountedFileSystems = [] { return std::vector<VolumeUsage::Mounted>{}; };
        environment.diskAccessStatus = [](const std::optional<std::string>&) {
            return Permissions::Status::granted;
        };
        // The task is discarded, not run in place, so a result the model expects from background
        // work never arrives.
        environment.runInBackground = [](std::function<void()>) {};
        environment.startTimer = [](std::chrono::milliseconds, std::function<void()>) {
            return std::make_unique<Idle>();
        };
        model_ = std::make_unique<AppModel>(std::move(environment));
        actions_ = std::make_unique<ModelMapActions>(*model_);
    }

    AppModel& model() { return *model_; }
    MapState& map() { return model_->mapState(); }
    // The model's parts the map's widgets are built on, with the model's actions.
    MapParts parts() { return mapPartsOf(*model_, *actions_); }

    // Shows `tree` with `focus` (its root when none is given).
    void show(std::shared_ptr<ScanTree> tree, FileNode* focus = nullptr) {
        // Read before the move below, which leaves `tree` empty. A given focus has to be a node of
        // the same tree.
        FileNode* root = tree->root();
        model_->setTree(std::move(tree));
        MapTestAccess::focusOn(model_->mapState(), focus != nullptr ? focus : root);
    }

  private:
    // Members are destroyed in reverse order: the actions go before the model they were built on,
    // and the model before the folder its files are placed in.
    TemporaryFolder folder_;
    std::unique_ptr<AppModel> model_;
    std::unique_ptr<ModelMapActions> actions_;
};

// The widget painted into a transparent picture of its size at `pixelRatio`.
inline QImage renderWidget(QWidget& widget, qreal pixelRatio = 1) {
    // Sized in device pixels: a 500 × 500 widget at ratio 2 gives 1000 × 1000. Setting the ratio
    // on the image lets the widget still paint in points.
    QImage image(widget.size() * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    // Without DrawWindowBackground the widget's background is left out, so spots it doesn't paint
    // itself stay transparent.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// A home folder of a few kinds and levels, for views and screenshots.
struct SampleTree {
    // The pointers below are nodes of this tree, so keep it for as long as they are used.
    std::shared_ptr<ScanTree> tree;
    FileNode* root = nullptr;
    FileNode* videos = nullptr;
    FileNode* movie = nullptr;
    FileNode* projects = nullptr;
    FileNode* app = nullptr;
};

inline SampleTree sampleTree() {
    TreeBuilder b("/home/ann", "ann");
    SampleTree s;
    s.root = b.root();
    s.videos = b.folder(s.root, "Videos");
    s.movie = b.file(s.videos, "Holiday 2025.mp4", 9'200 * MiB);
    b.file(s.videos, "Concert.mkv", 4'100 * MiB);
    FileNode* clips = b.folder(s.videos, "Clips");
    for (int i = 0; i < 6; ++i) {
        b.file(clips, "clip-" + std::to_string(i) + ".mov", (900 - 120 * i) * MiB);
    }
    FileNode* photos = b.folder(s.root, "Pictures");
    // Seven albums of five: the first photo grows by 40 MiB a year, from 300 to 540, and each next
    // one in an album is 30 smaller. year * 10 + i keeps the names distinct, as in IMG_20190 and
    // IMG_20251.
    for (int year = 2019; year <= 2025; ++year) {
        FileNode* album = b.folder(photos, std::to_string(year));
        for (int i = 0; i < 5; ++i) {
            b.file(album, "IMG_" + std::to_string(year * 10 + i) + ".jpg",
                   (300 + 40 * (year - 2019) - 30 * i) * MiB);
        }
    }
    s.projects = b.folder(s.root, "Projects");
    // The deepest branch: layout.cpp lies six levels below the root, through Projects, engine,
    // src, core and detail.
    FileNode* engine = b.folder(s.projects, "engine");
    FileNode* src = b.folder(engine, "src");
    FileNode* deep = b.folder(src, "core");
    FileNode* deeper = b.folder(deep, "detail");
    b.file(deeper, "layout.cpp", 600 * MiB);
    b.file(deep, "tree.cpp", 500 * MiB);
    b.file(src, "main.cpp", 400 * MiB);
    b.file(engine, "build.log", 900 * MiB);
    FileNode* site = b.folder(s.projects, "website");
    b.file(site, "bundle.js", 700 * MiB);
    b.file(site, "index.html", 200 * MiB);
    FileNode* music = b.folder(s.root, "Music");
    for (int i = 0; i < 8; ++i) {
        b.file(music, "track-" + std::to_string(i) + ".flac", (520 - 40 * i) * MiB);
    }
    FileNode* downloads = b.folder(s.root, "Downloads");
    b.file(downloads, "installer.dmg", 2'400 * MiB);
    b.file(downloads, "backup.zip", 1'700 * MiB);
    b.file(downloads, "report.pdf", 90 * MiB);
    FileNode* docs = b.folder(s.root, "Documents");
    b.file(docs, "thesis.pdf", 800 * MiB);
    b.file(docs, "notes.txt", 120 * MiB);
    FileNode* apps = b.folder(s.root, "Applications");
    s.app = b.package(apps, "Editor.app");
    b.file(s.app, "Editor", 1'300 * MiB);
    b.file(s.root, ".cache-blob.bin", 650 * MiB);
    // Sixteen slivers from 40 down to 10 MiB, 400 MiB together, beside folders of 900 MiB and
    // more.
    for (int i = 0; i < 16; ++i) {
        b.file(s.root, "small-" + std::to_string(i) + ".txt", (40 - 2 * i) * MiB);
    }
    s.tree = b.finish();
    return s;
}

}  // namespace velmora::testing
