/*
 * Registers the screenshot scenes of the suggestions, tray, duplicates and changes screens. Each
 * constant at namespace scope exists for its initialiser, which hands registerScene() a name, a
 * window size and a builder while the program starts. A builder makes a host widget, fills a view
 * with invented data, puts the view in the host and returns the host. The trees behind the data
 * are stored in the host as well, since the views are given raw node pointers. Dates and sizes are
 * fixed or counted from the scene's own clock, so a picture does not change from day to day.
 */
#include <QApplication>
#include <QDragEnterEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QTimer>
#include <QVBoxLayout>

#include "screens/changes_view.hpp"
#include "screens/cleanup_tray_view.hpp"
#include "screens/duplicates_view.hpp"
#include "screens/suggestions_view.hpp"
#include "tests/kit/screenshots/screenshot_scene.hpp"
#include "tool_fixture.hpp"

namespace velmora::screenshots {
namespace {

using testing::RecordingToolActions;
using testing::SuggestionsFixture;
using testing::TreeBuilder;

// A window that owns the fixtures and the recorded actions of the widget it shows.
class ToolSceneHost : public QWidget {
  public:
    // The views take a reference to this recorder, so it lives in the host and not among the
    // locals of the builder, which are gone once the scene is returned.
    RecordingToolActions actions;
    SuggestionsFixture suggestions;
    // Filled by trayData(), duplicateGroups() or changesScene(); the suggestions scenes use the
    // tree of their own fixture instead.
    std::shared_ptr<ScanTree> tree;

    // Adding the content to the layout makes it a child of the host, which from then on deletes
    // it. Call it once for a host, as a widget takes one layout. With fill the content covers the
    // window edge to edge; without it the content keeps a 10 px margin, spans the width and sits
    // at the bottom at its own height.
    void hold(QWidget* content, bool fill = true) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(fill ? 0 : 10, fill ? 0 : 10, fill ? 0 : 10, fill ? 0 : 10);
        if (fill) {
            column->addWidget(content);
        } else {
            column->addWidget(content, 0, Qt::AlignBottom);
        }
    }
};

SceneBuilder suggestionsScene(bool withTrash, bool empty, bool scanCoversHome = false) {
    // The flags are captured by value, because the builder is called after this function has
    // returned.
    return [withTrash, empty, scanCoversHome](const SceneContext&) -> std::unique_ptr<QWidget> {
        auto host = std::make_unique<ToolSceneHost>();
        auto* view = new SuggestionsView(host->actions);
        std::vector<Suggestion> list;
        // An empty list wins over withTrash, which then has no effect.
        if (!empty) {
            list = host->suggestions.suggestions;
            if (!withTrash) {
                // Drops the Trash, which the fixture lists last; the cards left are review, safe
                // and caution.
                list.pop_back();
            }
        }
        // One card partly in the tray, one wholly through the folder above its items.
        view->setData(list, {host->suggestions.caches, host->suggestions.downloadItems[0]},
                      scanCoversHome);
        host->hold(view);
        return host;
    };
}

const bool suggestionsNone =
    registerScene("suggestions-none", {1000, 560}, suggestionsScene(false, true));
const bool suggestionsNoneAtHome = registerScene("suggestions-none-home-scanned", {1000, 560},
                                                 suggestionsScene(false, true, true));
const bool suggestionsMixed =
    registerScene("suggestions-mixed", {1000, 900}, suggestionsScene(false, false));
const bool suggestionsTrash =
    registerScene("suggestions-trash-card", {1100, 900}, suggestionsScene(true, false));
// The same four cards as the scene above at 640 px instead of 1100, to show how they cope with
// little width.
const bool suggestionsNarrow =
    registerScene("suggestions-narrow", {640, 900}, suggestionsScene(true, false));

// The tray's items: a safe cache, a download to check, a personal video, more safe caches.
CleanupTrayData trayData(ToolSceneHost& host, std::size_t count) {
    // Builds a new tree for the first count items and leaves it in the host, replacing one stored
    // there before. A count above the eight items stops at eight, and zero gives empty data over a
    // tree with just its root.
    TreeBuilder builder("/home/ann", "ann");
    FileNode* root = builder.root();
    struct Item {
        const char* name;
        std::int64_t size;
        Insight::Verdict verdict;
        const char* impact;
    };
    const Item items[] = {
        {"thumbnails", 1'200'000'000, Insight::Verdict::safe, "Made again when shown."},
        {"ubuntu-24.04-desktop-amd64-with-a-long-name.iso", 6'100'000'000, Insight::Verdict::review,
         "You may need it to install again."},
        {"Holiday 2024.mov", 14'000'000'000, Insight::Verdict::personal,
         "Only you know if you still need it."},
        {"pip", 400'000'000, Insight::Verdict::safe, "Downloaded again when needed."},
        {"npm", 700'000'000, Insight::Verdict::safe, "Downloaded again when needed."},
        {"go-build", 300'000'000, Insight::Verdict::safe, "Made again on the next build."},
        {"yarn", 200'000'000, Insight::Verdict::safe, "Downloaded again when needed."},
        {"old-logs", 90'000'000, Insight::Verdict::review, "Check them before deleting."},
    };
    CleanupTrayData data;
    for (std::size_t i = 0; i < count && i < std::size(items); ++i) {
        FileNode* node = builder.file(root, items[i].name, items[i].size);
        Insight insight;
        insight.verdict = items[i].verdict;
        insight.impact = SourceText::verbatim(items[i].impact);
        data.items.push_back({node, insight});
        // Adds up in the same loop as the rows, so the totals match the items shown. With three
        // items they are 1.2 GB safe, 6.1 GB review and 14 GB personal; with all eight, 2.8, 6.19
        // and 14 GB.
        data.bytesByVerdict[items[i].verdict] += items[i].size;
    }
    // Closes the tree after the last file is added; the node pointers collected in the loop are
    // used from here on.
    host.tree = builder.finish();
    return data;
}

// Count is the number of rows, and freed is what the last clean-up gave back, or nothing if there
// was none. The optional prepare step puts the view into a state that data alone cannot give, such
// as focus or a drag.
SceneBuilder trayScene(std::size_t count, std::optional<std::int64_t> freed,
                       std::function<void(ToolSceneHost&, CleanupTrayView&)> prepare = {}) {
    return [count, freed, prepare](const SceneContext&) -> std::unique_ptr<QWidget> {
        auto host = std::make_unique<ToolSceneHost>();
        auto* view = new CleanupTrayView(host->actions);
        CleanupTrayData data = trayData(*host, count);
        data.lastFreed = freed;
        view->setData(std::move(data));
        host->hold(view, false);
        // Runs last, when the view has its data and its place in the host. The default is an empty
        // function, which must not be called.
        if (prepare) {
            prepare(*host, *view);
        }
        return host;
    };
}

const bool trayHint = registerScene("tray-hint", {260, 200}, trayScene(0, std::nullopt));
// Has no rows, like the hint scene; only the freed amount differs, so it alone selects the other
// text.
const bool trayDone = registerScene("tray-done", {260, 200}, trayScene(0, 2'300'000'000));
const bool trayOne = registerScene("tray-one-row", {260, 240}, trayScene(1, std::nullopt));
const bool trayEight = registerScene("tray-eight-rows", {260, 340}, trayScene(8, 2'300'000'000));
// The list reached by the keyboard: its third row is current and shows the focus ring.
const bool trayKeyboard =
    registerScene("tray-keyboard-row", {260, 340},
                  trayScene(8, std::nullopt, [](ToolSceneHost& host, CleanupTrayView& view) {
                      // Waits for the event loop, since focus needs a window that is already set
                      // up. The host is the timer's context, so the call is dropped if the host is
                      // deleted first, and the captured references are not used after that.
                      QTimer::singleShot(0, &host, [&host, &view] {
                          auto* list = view.findChild<TrayList*>(QStringLiteral("trayList"));
                          // Comes before setFocus(), because a widget receives keyboard focus only
                          // in the active window.
                          QApplication::setActiveWindow(&host);
                          list->setFocus(Qt::TabFocusReason);
                          list->setCurrentRow(2);
                      });
                  }));
const bool trayTargeted = registerScene(
    "tray-drop-targeted", {260, 240},
    trayScene(1, std::nullopt, [](ToolSceneHost&, CleanupTrayView& view) {
        // The event does not take ownership of the mime data, so the view is made its parent and
        // deletes it.
        auto* mime = new QMimeData;
        mime->setParent(&view);
        mime->setUrls({QUrl::fromLocalFile(QStringLiteral("/home/ann/Downloads/a.iso"))});
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, mime, Qt::LeftButton, {});
        // Delivered before the call returns, so the event can live on the stack. No leave or drop
        // follows, which keeps the view in its targeted look for the picture.
        QApplication::sendEvent(&view, &enter);
    }));
// The tray as the narrowest sidebar (240) holds it, within its 10 px margins, with the keyboard on
// its first row: at a large desktop font its header and rows must still fit.
const bool trayNarrowest =
    registerScene("tray-narrowest-sidebar", {240, 420},
                  trayScene(8, std::nullopt, [](ToolSceneHost& host, CleanupTrayView& view) {
                      // The 240 px window less the two 10 px margins set by hold() leaves 220.
                      view.setFixedWidth(220);
                      QTimer::singleShot(0, &host, [&host, &view] {
                          auto* list = view.findChild<TrayList*>(QStringLiteral("trayList"));
                          QApplication::setActiveWindow(&host);
                          list->setFocus(Qt::TabFocusReason);
                          list->setCurrentRow(0);
                      });
                  }));

// The confirmation drawn inside the scene's window, beside the tray that asked for it.
const bool trayConfirmation = registerScene("tray-confirmation", {760, 420},
                                            [](const SceneContext&) -> std::unique_ptr<QWidget> {
                                                auto host = std::make_unique<ToolSceneHost>();
                                                // A row of its own instead of hold(), which places a
                                                // single widget, because the tray and the message
                                                // box stand side by side.
                                                auto* row = new QHBoxLayout(host.get());
                                                auto* view = new CleanupTrayView(host->actions);
                                                // Three items are enough to have one of each verdict
                                                // in use: safe, review and personal.
                                                view->setData(trayData(*host, 3));
                                                view->setFixedWidth(260);
                                                row->addWidget(view, 0, Qt::AlignBottom);
                                                // Must come before confirmation(), which hands out
                                                // the box that this call opens.
                                                view->confirmMove();
                                                QMessageBox* box = view->confirmation();
                                                // Turns the dialog into an ordinary child: it stops
                                                // blocking the window, loses its window flags and
                                                // then moves into the host. Left as a window of its
                                                // own, it would not be part of the host's picture.
                                                box->setWindowModality(Qt::NonModal);
                                                box->setWindowFlags(Qt::Widget);
                                                box->setParent(host.get());
                                                // A child widget does not paint a background of its
                                                // own by default, so without this the host would
                                                // show through the box.
                                                box->setAutoFillBackground(true);
                                                row->addWidget(box, 1);
                                                return std::unique_ptr<QWidget>(std::move(host));
                                            });

// Duplicate groups of a photo library and its backup: newest copy first.
std::vector<DuplicateGroup> duplicateGroups(ToolSceneHost& host, std::vector<FileNode*>& tray) {
    // Builds the tree into the host and returns four groups, the largest files first: 6.1 GB, 1.4
    // GB, 10 MB and 4.2 MB. The tray is an output: it is overwritten with the folder that the
    // scene treats as already chosen.
    TreeBuilder builder("/home/ann", "ann");
    FileNode* root = builder.root();
    FileNode* pictures = builder.folder(root, "Pictures");
    FileNode* backup = builder.folder(builder.folder(root, "Backups"),
                                      "2024-old-laptop-full-backup-of-the-home-folder");
    FileNode* downloads = builder.folder(root, "Downloads");
    // Returns the node it dated, so that a file can be made, dated and listed in a single
    // expression.
    const auto dated = [](FileNode* node, int year, unsigned month, unsigned day) {
        node->setModified(std::chrono::sys_days{std::chrono::year{year} /
                                                std::chrono::month{month} / std::chrono::day{day}});
        return node;
    };
    std::vector<DuplicateGroup> groups;
    groups.push_back(
        {"b",
         {dated(builder.file(downloads, "ubuntu-24.04-desktop-amd64.iso", 6'100'000'000), 2026, 1,
                20),
          dated(builder.file(backup, "ubuntu-24.04-desktop-amd64.iso", 6'100'000'000), 2025, 5,
                7)}});
    // The third copy is given no date here and stands last, after the dated ones of 2026 and 2024.
    groups.push_back({"a",
                      {dated(builder.file(pictures, "Holiday 2024.mov", 1'400'000'000), 2026, 2, 3),
                       dated(builder.file(backup, "Holiday 2024.mov", 1'400'000'000), 2024, 9, 1),
                       builder.file(downloads, "Holiday 2024.mov", 1'400'000'000)}});
    groups.push_back({"c",
                      {dated(builder.file(pictures, "IMG_0042.jpg", 10'000'000), 2026, 3, 14),
                       dated(builder.file(backup, "IMG_0042.jpg", 10'000'000), 2024, 7, 2)}});
    // Two copies in one folder: only their names tell them apart.
    groups.push_back(
        {"d",
         {dated(builder.file(pictures, "Scan 2025-11-02 (1).pdf", 4'200'000), 2025, 11, 2),
          dated(builder.file(pictures, "Scan 2025-11-02.pdf", 4'200'000), 2025, 11, 2)}});
    host.tree = builder.finish();
    // Holds the backup folder itself, not its files, so the second copy in each of the first three
    // groups is covered through its parent. The last group has no copy there.
    tray = {backup};
    return groups;
}

// Without groups the view gets an empty list and an empty tray, so the state alone decides what it
// shows.
SceneBuilder duplicatesScene(AppModelTypes::DuplicateState state, bool withGroups,
                             bool onlyAppCopies = false) {
    return [state, withGroups, onlyAppCopies](const SceneContext&) -> std::unique_ptr<QWidget> {
        auto host = std::make_unique<ToolSceneHost>();
        auto* view = new DuplicatesView(host->actions);
        std::vector<FileNode*> tray;
        std::vector<DuplicateGroup> groups;
        if (withGroups) {
            groups = duplicateGroups(*host, tray);
        }
        // Copies "Select Extra Copies" never takes: it keeps them all and says so.
        OwnCopyTest isOwnCopy;
        if (onlyAppCopies) {
            // Answers false for each copy, so all the groups are affected alike.
            isOwnCopy = [](const FileNode&) { return false; };
        }
        view->setData(state, groups, tray, isOwnCopy);
        host->hold(view);
        return host;
    };
}

using DuplicateState = AppModelTypes::DuplicateState;
const bool duplicatesIdle = registerScene("duplicates-not-started", {1000, 400},
                                          duplicatesScene(DuplicateState::notStarted(), false));
const bool duplicatesRunning = registerScene("duplicates-running", {1000, 400},
                                             duplicatesScene(DuplicateState::running(0.42), false));
const bool duplicatesFound = registerScene("duplicates-found", {1000, 900},
                                           duplicatesScene(DuplicateState::finished(), true));
const bool duplicatesAppCopies =
    registerScene("duplicates-only-app-copies", {1000, 500},
                  duplicatesScene(DuplicateState::finished(), true, true));
const bool duplicatesNone = registerScene("duplicates-none-found", {1000, 500},
                                          duplicatesScene(DuplicateState::finished(), false));
// Differs from the scene above just in the 4 passed to finished(), so the two pictures compare the
// same empty result with and without it.
const bool duplicatesProtected =
    registerScene("duplicates-none-found-protected-left-out", {1000, 500},
                  duplicatesScene(DuplicateState::finished(4), false));

// Count is the number of change entries; the first four are named and the rest are generated.
// Without a baseline its date and total are left unset, which is how the first scene differs from
// the unchanged one, as both have no entries.
SceneBuilder changesScene(std::size_t count, bool withBaseline) {
    return [count, withBaseline](const SceneContext& context) -> std::unique_ptr<QWidget> {
        auto host = std::make_unique<ToolSceneHost>();
        TreeBuilder builder("/home/ann", "ann");
        FileNode* projects = builder.folder(builder.root(), "Projects");
        FileNode* app = builder.folder(projects, "web-app");
        builder.file(builder.folder(app, "node_modules"), "deps", 1'900'000'000);
        builder.file(builder.folder(builder.root(), "Videos"), "clip.mov", 4'000'000'000);
        builder.folder(builder.root(), ".cache");
        FileNode* archive = builder.folder(builder.folder(builder.root(), "Documents"), "archive");
        // Starts at 3 because the fourth named entry, at index 3, is Documents/archive/3. With 250
        // entries this makes folders 3 to 249, so the generated paths exist in the tree.
        for (std::size_t i = 3; i < count; ++i) {
            builder.file(builder.folder(archive, std::to_string(i)), "data", 1'000'000);
        }
        host->tree = builder.finish();
        ChangesView::Data data;
        data.root = builder.root();
        if (withBaseline) {
            // Counted from the scene's clock, not the system's, so the baseline is nine days old
            // in each run.
            data.baselineDate = context.now - std::chrono::days{9};
            // Read after finish(), when the tree is complete. With no entries the root holds 5.9
            // GB, so the baseline is 3.6 GB and the growth 2.3 GB.
            data.baselineTotal = data.root->size() - 2'300'000'000;
        }
        constexpr std::int64_t MB = 1'000'000;
        // Path, size before and size now, ordered by the size of the change: up 2,500 MB, up
        // 1,500, down 1,100 and down 400. Downloads/installers has shrunk to 0 and has no folder
        // in the tree.
        const std::vector<ChangeEntry> named{
            {"Videos", 1'500 * MB, 4'000 * MB},
            {"Projects/web-app/node_modules", 400 * MB, 1'900 * MB},
            {"Downloads/installers", 1'100 * MB, 0},
            {"Documents/archive/3", 700 * MB, 300 * MB},
        };
        for (std::size_t i = 0; i < count; ++i) {
            if (i < named.size()) {
                data.changes.push_back(named[i]);
            } else {
                // Carries the falling order on below the named 400 MB: entry 4 grows by 296 MB and
                // entry 249 by 51 MB. The floor of 21 MB would take over from entry 280.
                const auto size = static_cast<std::int64_t>(300 - i) * MB;
                data.changes.push_back({"Documents/archive/" + std::to_string(i), 0,
                                        std::max<std::int64_t>(size, 21 * MB)});
            }
        }
        auto* view = new ChangesView(host->actions);
        view->setData(std::move(data));
        host->hold(view);
        return host;
    };
}

const bool changesNone = registerScene("changes-no-baseline", {1000, 460}, changesScene(0, false));
const bool changesSame = registerScene("changes-unchanged", {1000, 460}, changesScene(0, true));
const bool changesMany = registerScene("changes-250-entries", {1000, 900}, changesScene(250, true));

}  // namespace
}  // namespace velmora::screenshots
