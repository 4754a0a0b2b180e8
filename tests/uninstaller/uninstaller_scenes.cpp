/*
 * Builds the fixed screens used for screenshots of the uninstaller: the apps screen over invented
 * app lists, and the uninstall sheet over sessions driven to a chosen step. Each bool at namespace
 * scope exists for its initializer, which registers one or more named scenes with a size and a
 * builder. An apps builder makes a list, picks the selected app by its URL and hands both to a
 * widget that owns its own model. A sheet builder takes its session through a scripted sequence
 * against a fake world before the sheet is created. Ages are counted back from the time in the
 * scene's context, so they stay the same from run to run.
 */
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "kit/painted_list.hpp"
#include "model/app_model.hpp"
#include "support/model_states.hpp"
#include "tests/kit/screenshots/screenshot_scene.hpp"
#include "tests/model/model_fixture.hpp"
#include "tests/uninstaller/fake_uninstall_world.hpp"
#include "uninstaller/apps_screen.hpp"
#include "uninstaller/model_apps_link.hpp"
#include "uninstaller/uninstall_sheet.hpp"

namespace velmora::screenshots {
namespace {

using namespace std::chrono_literals;
using Step = UninstallSession::Step;

// The flags are positional, so a caller that needs admin rights has to spell out the shared and
// optional arguments first, as the launch items below do.
Leftover leftover(const std::string& path, Leftover::Kind kind, std::int64_t size,
                  std::optional<std::string> shared = std::nullopt, bool optional = false,
                  bool needsAdmin = false) {
    Leftover item;
    item.url = path;
    item.kind = kind;
    item.size = size;
    item.sharedWith = std::move(shared);
    item.optional = optional;
    item.needsAdmin = needsAdmin;
    return item;
}

// Ten applications: one running (Chat), one not opened for a year (Old Maps), two named with
// numbers, one with shared and optional leftovers (Studio).
std::vector<InstalledApp> fixtureApps(Date now) {
    struct Row {
        const char* name;
        std::int64_t size;
        // Left empty for the two Player rows, which gives the list apps without a last-use date
        // next to dated ones.
        std::optional<Date> lastUsed;
    };
    // Order matters: code below and the scenes pick apps by index, with Studio at 0 and Chat at 1.
    // Ages are relative to now, so Old Maps is always 400 days back, past a year. Player 2 and
    // Player 10 tell number-aware sorting from plain text order, which would put 10 before 2.
    const std::vector<Row> rows = {
        {"Studio", 2'400'000'000, now - 3 * 86'400s},
        {"Chat", 420'000'000, now - 3'600s},
        {"Old Maps", 310'000'000, now - 400 * 86'400s},
        {"Photo Lab", 880'000'000, now - 20 * 86'400s},
        {"Notes", 12'000'000, now - 86'400s},
        {"Player 2", 95'000'000, std::nullopt},
        {"Player 10", 96'000'000, std::nullopt},
        {"Terminal Plus", 45'000'000, now - 2 * 86'400s},
        {"Zip Tool", 3'000'000, now - 90 * 86'400s},
        {"Écrit", 150'000'000, now - 8 * 86'400s},
    };
    std::vector<InstalledApp> apps;
    for (const Row& row : rows) {
        InstalledApp app;
        app.name = row.name;
        // The scenes pass this URL as the selected app's ID, so names in the table must stay
        // distinct.
        app.url = "/home/ann/Applications/" + app.name + ".app";
        app.size = row.size;
        app.lastUsed = row.lastUsed;
        app.version = "1.4";
        apps.push_back(app);
    }
    // This reference points into the vector and would dangle if another app were pushed after it
    // and the storage moved; the loop above must therefore be finished.
    InstalledApp& studio = apps[0];
    studio.bundleID = "org.example.studio";
    // One leftover for each case the detail has to show: two ordinary ones, an optional one, one
    // shared with Photo Lab (itself a row above) and one that needs admin rights.
    studio.leftovers = {
        leftover("/home/ann/.config/Studio", Leftover::Kind::support, 640'000'000),
        leftover("/home/ann/.cache/studio", Leftover::Kind::cache, 1'200'000'000),
        leftover("/home/ann/Android/Sdk", Leftover::Kind::support, 6'100'000'000, std::nullopt,
                 true),
        leftover("/home/ann/.local/share/fonts-shared", Leftover::Kind::support, 40'000'000,
                 "Photo Lab"),
        leftover("/etc/xdg/autostart/studio-helper.desktop", Leftover::Kind::launchItem, 4'096,
                 std::nullopt, false, true),
    };
    // Chat also counts as running, because AppsScene matches that name when it is asked for
    // running instances.
    apps[1].leftovers = {leftover("/home/ann/.config/Chat", Leftover::Kind::support, 90'000'000)};
    return apps;
}

// What a Linux home has: AppImages, Flatpak apps of both installations and one bundle, none with
// a last-use date (Linux keeps none).
std::vector<InstalledApp> linuxApps() {
    // Leaves lastUsed unset, and needsAdmin and the leftovers at their defaults; the lines after
    // the list fill those in by index.
    const auto make = [](const char* name, InstalledApp::Kind kind, std::string url,
                         std::int64_t size, const char* version, const char* id) {
        InstalledApp app;
        app.kind = kind;
        app.name = name;
        app.url = std::move(url);
        app.size = size;
        app.version = version;
        app.bundleID = id;
        return app;
    };
    // linuxScenes selects from this list by position: 0 is the user Flatpak, 1 the AppImage, 2 the
    // system Flatpak and 4 the bundle. Reordering the entries would put the wrong app under a
    // scene's name, and would also misplace the leftovers assigned below.
    std::vector<InstalledApp> apps = {
        make("GNU Image Manipulation Program", InstalledApp::Kind::userFlatpak,
             "/home/ann/.local/share/flatpak/app/org.gimp.GIMP", 1'350'000'000, "2.10.38",
             "org.gimp.GIMP"),
        make("Obsidian", InstalledApp::Kind::appImage,
             "/home/ann/Applications/Obsidian-1.5.3.AppImage", 118'000'000, "1.5.3",
             "appimagekit_4f2-Obsidian"),
        make("VLC", InstalledApp::Kind::systemFlatpak, "/var/lib/flatpak/app/org.videolan.VLC",
             240'000'000, "3.0.21", "org.videolan.VLC"),
        make("Krita", InstalledApp::Kind::appImage,
             "/home/ann/Applications/Krita-5.2.2-x86_64.appimage", 310'000'000, "5.2.2", "krita"),
        make("Studio", InstalledApp::Kind::bundle, "/home/ann/Applications/Studio.app", 90'000'000,
             "3.0", "com.example.studio"),
    };
    apps[0].leftovers = {
        leftover("/home/ann/.var/app/org.gimp.GIMP", Leftover::Kind::container, 420'000'000),
        leftover("/home/ann/.config/GIMP", Leftover::Kind::preferences, 3'000'000),
    };
    // The menu entry and the icon carry the app's appimagekit_4f2 prefix in their file names,
    // while the command has size 0, which covers a leftover that takes no space.
    apps[1].leftovers = {
        leftover("/home/ann/.config/obsidian", Leftover::Kind::preferences, 24'000'000),
        leftover("/home/ann/.local/share/applications/appimagekit_4f2-Obsidian.desktop",
                 Leftover::Kind::menuEntry, 4'096),
        leftover("/home/ann/.local/share/icons/hicolor/256x256/apps/appimagekit_4f2_obsidian.png",
                 Leftover::Kind::icon, 40'960),
        leftover("/home/ann/.local/bin/obsidian", Leftover::Kind::command, 0),
    };
    // Admin rights are set at both levels here: for the system-wide app itself and for its
    // autostart entry under /etc. Krita's autostart entry below lies in the home folder and needs
    // none.
    apps[2].needsAdmin = true;
    apps[2].leftovers = {
        leftover("/home/ann/.var/app/org.videolan.VLC", Leftover::Kind::container, 12'000'000),
        leftover("/etc/xdg/autostart/vlc-tray.desktop", Leftover::Kind::launchItem, 4'096,
                 std::nullopt, false, true),
    };
    apps[3].leftovers = {
        leftover("/home/ann/.local/share/krita", Leftover::Kind::support, 300'000'000),
        leftover("/home/ann/.config/autostart/krita-tray.desktop", Leftover::Kind::launchItem,
                 4'096),
    };
    return apps;
}

// The apps screen over a model of its own.
class AppsScene : public QWidget {
  public:
    // The model is filled completely before the screen is built on it, so the screen starts with
    // the list, the loaded state and the selection in place. Passing no selection is allowed, as
    // the empty scene does.
    AppsScene(const SceneContext& context, std::vector<InstalledApp> apps,
              std::optional<std::string> selected)
        : model_(fixture_.environment()) {
        *fixture_.now = context.now;
        ModelStates(model_).setApps(std::move(apps));
        ModelStates(model_).setAppsState(AppModel::AppsState::loaded);
        model_.setSelectedAppID(std::move(selected));
        AppDetailPorts ports;
        // Replaces the lookup of real processes, so the result does not depend on what runs on the
        // machine. Only an app named Chat gets an instance, a made-up one with a
        // default-constructed descriptor; linuxApps has no such name, so nothing there is running.
        ports.runningInstances = [](const InstalledApp& app) {
            std::vector<std::shared_ptr<RunningInstance>> running;
            if (app.name == "Chat") {
                running.push_back(std::make_shared<RunningInstance>(7, "/x", FileDescriptor()));
            }
            return running;
        };
        ports.now = context.clock;
        // Matches the /home/ann prefix of the paths in both app lists.
        ports.home = "/home/ann";
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        screen_ = new AppsScreen(model_.installedApps(), link_, ports, this);
        layout->addWidget(screen_);
    }
    AppsScreen& screen() { return *screen_; }
    AppModel& model() { return model_; }

  private:
    // The order of these members matters: model_ is constructed from fixture_, and link_ from
    // model_. Members are initialized in declaration order, so moving one up would use an object
    // that does not exist yet.
    testing::ModelFixture fixture_;
    AppModel model_;
    ModelAppsLink link_{model_};
    AppsScreen* screen_;
};

const bool appsList = registerScene("uninstaller-apps", {1180, 820}, [](const SceneContext& c) {
    auto apps = fixtureApps(c.now);
    // Copied out before the list is moved into the scene, since the string inside the vector goes
    // with it. The other apps scenes do the same.
    const std::string selected = apps[0].url;
    return std::make_unique<AppsScene>(c, std::move(apps), selected);
});

// The list reached by the keyboard: the second row is current and shows the focus ring.
const bool appsKeyboard =
    registerScene("uninstaller-apps-keyboard", {1180, 820}, [](const SceneContext& c) {
        auto apps = fixtureApps(c.now);
        const std::string selected = apps[0].url;
        auto scene = std::make_unique<AppsScene>(c, std::move(apps), selected);
        QWidget* top = scene.get();
        // The zero timer fires once control is back in the event loop, after this builder has
        // returned the scene. Passing top as the context object drops the call if the scene is
        // destroyed first.
        QTimer::singleShot(0, top, [top] {
            PaintedList* list = top->findChild<PaintedList*>();
            // Comes before setFocus because Qt gives a widget keyboard focus only while its window
            // is active. The Tab reason then marks the focus as coming from the keyboard, and row
            // 1 is the second row, counted from zero.
            QApplication::setActiveWindow(top);
            list->setFocus(Qt::TabFocusReason);
            list->setCurrentRow(1);
        });
        return scene;
    });

// The default window right after an uninstall: the result banner above the detail, whose
// Uninstall button stays in view.
const bool appsResult =
    registerScene("uninstaller-apps-result-banner", {1180, 820}, [](const SceneContext& c) {
        auto apps = fixtureApps(c.now);
        const std::string selected = apps[0].url;
        auto scene = std::make_unique<AppsScene>(c, std::move(apps), selected);
        // Only the message is set. No uninstall takes place, so Chat is still in the list behind
        // the banner.
        ModelStates(scene->model())
            .setLastUninstall(QStringLiteral("“Chat” was uninstalled. 1.2 GB went to the Trash."));
        return scene;
    });

const bool appsRunning =
    registerScene("uninstaller-apps-running", {1180, 820}, [](const SceneContext& c) {
        auto apps = fixtureApps(c.now);
        // Index 1 is Chat in the order of fixtureApps, not in the order shown. The selection goes
        // by URL, so the sort by name set below does not change which app is chosen.
        const std::string selected = apps[1].url;
        auto scene = std::make_unique<AppsScene>(c, std::move(apps), selected);
        scene->screen().setSort(AppSort::name);
        return scene;
    });

// Registers four scenes that differ only in the selected app, one for each kind in linuxApps.
const bool linuxScenes = [] {
    const std::pair<const char*, std::size_t> selections[] = {
        {"uninstaller-apps-linux", 1},  // the AppImage
        {"uninstaller-apps-flatpak-user", 0},
        {"uninstaller-apps-flatpak-system", 2},
        {"uninstaller-apps-bundle", 4},
    };
    for (const auto& [name, index] : selections) {
        // The index is copied into the builder because selections is a local array that is gone
        // once this initializer returns; a captured reference would dangle.
        registerScene(name, {1180, 820}, [index = index](const SceneContext& c) {
            auto apps = linuxApps();
            const std::string selected = apps[index].url;
            return std::make_unique<AppsScene>(c, std::move(apps), selected);
        });
    }
    return true;
}();

// The detail area of a main window at its minimum size (1040 × 680, less the narrowest sidebar
// and the splitter's handle), and of a common laptop window.
const bool appsMinimum =
    registerScene("uninstaller-apps-minimum-window", {799, 680}, [](const SceneContext& c) {
        auto apps = fixtureApps(c.now);
        const std::string selected = apps[0].url;
        return std::make_unique<AppsScene>(c, std::move(apps), selected);
    });
// The same window under its menu bar with a running app chosen: the banner about it too.
const bool appsMinimumRunning =
    registerScene("uninstaller-apps-minimum-window-running", {799, 659}, [](const SceneContext& c) {
        // The height is 21 less than in the scene above (680 - 659), the part the menu bar takes.
        auto apps = fixtureApps(c.now);
        const std::string selected = apps[1].url;
        return std::make_unique<AppsScene>(c, std::move(apps), selected);
    });
// The width leaves 265 of the window's 1366 pixels to what stands beside the detail area.
const bool appsLaptop =
    registerScene("uninstaller-apps-1366x720-window", {1101, 720}, [](const SceneContext& c) {
        auto apps = fixtureApps(c.now);
        const std::string selected = apps[0].url;
        return std::make_unique<AppsScene>(c, std::move(apps), selected);
    });

// A search that finds no app: the list says so and no detail is shown.
const bool appsNoMatch =
    registerScene("uninstaller-apps-no-match", {1180, 820}, [](const SceneContext& c) {
        auto apps = linuxApps();
        const std::string selected = apps[0].url;
        auto scene = std::make_unique<AppsScene>(c, std::move(apps), selected);
        // The field is found by its object name, so renaming it in the screen makes findChild
        // return null here. No name in linuxApps contains the search text.
        scene->screen().findChild<QLineEdit*>("appSearch")->setText("photoshop");
        return scene;
    });

const bool appsEmpty =
    registerScene("uninstaller-apps-empty", {1180, 620}, [](const SceneContext& c) {
        // The state is still set to loaded, so this shows a finished search for apps that found
        // none, not one in progress.
        return std::make_unique<AppsScene>(c, std::vector<InstalledApp>{}, std::nullopt);
    });

// The sheet of a session driven to one step over the fake world.
class SheetScene : public QWidget {
  public:
    // Order matters: the app and its leftovers are put into the fake world, the session is made
    // over them, drive moves it to the wanted step, and only then is the sheet created. The sheet
    // thus opens on a session that is already in that step.
    SheetScene(const std::function<void(testing::FakeUninstallWorld&,
                                        std::shared_ptr<UninstallSession>&)>& drive,
               bool needsAdmin, bool adminLeftover,
               InstalledApp::Kind kind = InstalledApp::Kind::bundle) {
        InstalledApp app;
        app.kind = kind;
        // The scripts in sheetCases repeat the bundle path and the path of the first leftover
        // literally to refuse or move them, so a change here has to be made there too.
        app.url = app.isFlatpak() ? "/var/lib/flatpak/app/org.example.Studio"
                                  : "/home/ann/Applications/Studio.app";
        app.bundleID = "org.example.Studio";
        app.name = "Studio";
        app.size = 2'400'000'000;
        app.needsAdmin = needsAdmin;
        world_.add(app.url);
        std::vector<Leftover> leftovers = {
            leftover("/home/ann/.config/Studio", Leftover::Kind::support, 640'000'000)};
        world_.add(leftovers[0].url);
        // Adds a second leftover, outside the home folder, which needs admin rights even when the
        // app itself does not.
        if (adminLeftover) {
            leftovers.push_back(leftover("/etc/xdg/autostart/studio.desktop",
                                         Leftover::Kind::launchItem, 4'096, std::nullopt, false,
                                         true));
            world_.add(leftovers[1].url);
        }
        session_ = world_.session(app, leftovers);
        drive(world_, session_);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        sheet_ = new UninstallSheet(session_, this);
        // Clears any window flags so that the sheet is laid out as a plain child inside the scene
        // and does not open as a window of its own.
        sheet_->setWindowFlags(Qt::Widget);
        // With an alignment the layout keeps the sheet at its preferred size instead of stretching
        // it over the scene.
        layout->addWidget(sheet_, 0, Qt::AlignTop | Qt::AlignHCenter);
    }

  private:
    testing::FakeUninstallWorld world_;
    std::shared_ptr<UninstallSession> session_;
    UninstallSheet* sheet_;
};

// One row per sheet scene. The name becomes the end of the scene's name, and kind comes last with
// a default so that bundle rows can leave it out.
struct SheetCase {
    const char* name;
    bool needsAdmin;
    bool adminLeftover;
    std::function<void(testing::FakeUninstallWorld&, std::shared_ptr<UninstallSession>&)> drive;
    InstalledApp::Kind kind = InstalledApp::Kind::bundle;
};

// The list is a function-local static because the registered builders keep references to its
// elements; returning a copy would leave them dangling.
const std::vector<SheetCase>& sheetCases() {
    static const std::vector<SheetCase> cases = {
        {"removing", false, false, [](auto&, auto&) {}},
        {"asking", true, false, [](auto&, auto& s) { s->askFinderForApp(); }},
        {"asking-items", false, true, [](auto&, auto& s) { s->run(true); }},
        {"waiting-app", true, false,
         [](auto& w, auto& s) {
             // The request has to be made before it can be answered, as the answer refers to it by
             // index, here the first. Being cancelled leads to waiting for the app; the next case
             // gets there for leftovers through a refusal.
             s->askFinderForApp();
             w.answer(0, FinderTrash::Result::cancelled());
         }},
        {"waiting-items", false, true,
         [](auto& w, auto& s) {
             s->run(true);
             w.answer(0, FinderTrash::Result::notAllowed());
         }},
        {"moved-elsewhere", true, false,
         [](auto& w, auto& s) {
             // The app is moved while the session is already waiting for it, and to a folder in
             // the home instead of the Trash; tick() follows so that the session can notice.
             s->askFinderForApp();
             s->waitForApp();
             w.moveElsewhere("/home/ann/Applications/Studio.app", "/home/ann/Studio.app");
             w.tick();
         }},
        {"blocked", false, false,
         [](auto& w, auto& s) {
             // The refusal must be in place before run(). Refusing the app's own path blocks the
             // uninstall, whereas done-failed refuses just the leftover and still reaches the end.
             w.refused.insert("/home/ann/Applications/Studio.app");
             s->run(true);
         }},
        {"done-offer", false, false, [](auto&, auto& s) { s->run(true); }},
        {"done-failed", false, false,
         [](auto& w, auto& s) {
             w.refused.insert("/home/ann/.config/Studio");
             s->run(true);
         }},
        {"done-erased", false, false,
         [](auto& w, auto& s) {
             // Erasing follows a completed run. The erase stays pending until it is answered, and
             // at(0) throws if none was started.
             s->run(true);
             s->eraseForGood();
             w.erases.at(0).answer(AppCatalog::EraseSummary{2'400'000'000, {"Studio"}});
         }},
        {"erasing", false, false,
         [](auto&, auto& s) {
             // The same steps as done-erased without the answer, which holds the sheet in the
             // middle of erasing.
             s->run(true);
             s->eraseForGood();
         }},
        {"flatpak-removing", false, false, [](auto&, auto& s) { s->start(); },
         InstalledApp::Kind::userFlatpak},
        {"flatpak-removing-system", true, false, [](auto&, auto& s) { s->start(); },
         InstalledApp::Kind::systemFlatpak},
        {"flatpak-failed", true, false,
         [](auto& w, auto& s) {
             // Flatpak cases begin with start() and get their outcome through answerFlatpak(),
             // unlike the bundle cases, which go through run() or askFinderForApp(). Leaving out
             // the answer gives the two flatpak-removing scenes.
             s->start();
             w.answerFlatpak(0, FlatpakRemoval::Result::failed(
                                    FlatpakRemoval::Result::Reason::flatpakError,
                                    "Flatpak system operation Uninstall not allowed for user"));
         },
         InstalledApp::Kind::systemFlatpak},
        {"flatpak-failed-long", true, false,
         [](auto& w, auto& s) {
             // Joins 40 numbered sentences, steps 1 to 40, into one message of over 4,600
             // characters without a line break, to show how the sheet copes with very long error
             // output.
             s->start();
             std::string said;
             for (int line = 0; line < 40; ++line) {
                 said +=
                     "error: Failed to uninstall org.example.Studio: the system policy "
                     "refuses this operation for this account (step " +
                     std::to_string(line + 1) + "). ";
             }
             w.answerFlatpak(0, FlatpakRemoval::Result::failed(
                                    FlatpakRemoval::Result::Reason::flatpakError, said));
         },
         InstalledApp::Kind::systemFlatpak},
        {"flatpak-cancelled", false, false,
         [](auto& w, auto& s) {
             s->start();
             w.answerFlatpak(0, FlatpakRemoval::Result::cancelled());
         },
         InstalledApp::Kind::userFlatpak},
        {"flatpak-done-offer", true, false,
         [](auto& w, auto& s) {
             s->start();
             w.answerFlatpak(0, FlatpakRemoval::Result::uninstalled());
         },
         InstalledApp::Kind::systemFlatpak},
        {"flatpak-done-erased", false, false,
         [](auto& w, auto& s) {
             s->start();
             w.answerFlatpak(0, FlatpakRemoval::Result::uninstalled());
             s->eraseForGood();
             // The amount equals the size of the one leftover that SheetScene sets up; the app's
             // own 2'400'000'000 bytes are not part of it.
             w.erases.at(0).answer(AppCatalog::EraseSummary{640'000'000, {}});
         },
         InstalledApp::Kind::userFlatpak},
    };
    return cases;
}

// Registers every row of sheetCases, for example "asking-items" as
// "uninstaller-sheet-asking-items". Capturing c by reference is sound because it refers to an
// element of the static list, not to a loop copy.
const bool sheets = [] {
    for (const SheetCase& c : sheetCases()) {
        registerScene(
            std::string("uninstaller-sheet-") + c.name, {600, 560}, [&c](const SceneContext&) {
                return std::make_unique<SheetScene>(c.drive, c.needsAdmin, c.adminLeftover, c.kind);
            });
    }
    return true;
}();

}  // namespace
}  // namespace velmora::screenshots
