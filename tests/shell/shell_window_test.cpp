/*
 * Tests drive the desktop shell through its model and check what the commands, detail area,
 * sidebar and alerts make of it. Most build an App, put the AppModel into a state by hand or with
 * a scan, and then call refreshNow(), rebuildNow() or updateNow() so that the widgets take up that
 * state before they are checked. Widget pointers are fetched after that call, because a change of
 * state can replace screens and rows. Tests of a single row need no model: they paint it into an
 * image and measure contrast between pixels. Motion is stepped to chosen moments instead of being
 * waited for.
 */
#include <filesystem>
#include <fstream>
#include <map>

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSignalSpy>
#include <QSplitter>
#include <QTest>

#include "engine/system/preference_keys.hpp"
#include "kit/filled_button.hpp"
#include "kit/fixed_appearance.hpp"
#include "kit/slide_in_box.hpp"
#include "kit/text_style.hpp"
#include "kit/theme.hpp"
#include "shell/alert_center.hpp"
#include "shell/app_commands.hpp"
#include "shell/main_window.hpp"
#include "shell/scanning_view.hpp"
#include "shell/sidebar_view.hpp"
#include "shell/velmora_app.hpp"
#include "shell/window_list.hpp"
#include "support/desktop_font_size.hpp"
#include "support/map_test_access.hpp"
#include "support/model_states.hpp"
#include "support/tree_builder.hpp"
#include "tests/kit/motion_on.hpp"
#include "tests/shell/shell_fixture.hpp"

namespace velmora {
namespace {

using Phase = AppModel::Phase;
using Tool = AppModel::Tool;

// The program's object on a fixture environment.
struct App {
    // Members are destroyed in reverse order, so the program object below goes first, while the
    // fixture and the screens it was built from still exist.
    testing::ShellFixture fixture;
    ShellScreens screens;
    std::unique_ptr<VelmoraApp> app;

    // Built in the body from the fixture as it stands at that moment. A test that changes the
    // fixture's volumes or access afterwards assigns a second VelmoraApp to put the change in
    // place from the start.
    App() { app = std::make_unique<VelmoraApp>(fixture.environment(), screens); }
    AppModel& model() { return app->model(); }
};

// Gives an empty string when the screen has no label of that object name, so a wrong screen shows
// up as a failed comparison of titles and not as a crash.
QString emptyViewTitle(QWidget* screen) {
    auto* label = screen->findChild<QLabel*>(QStringLiteral("emptyViewTitle"));
    return label ? label->text() : QString();
}

// Puts the model where a finished scan would leave it, without scanning: a tree, the focus on its
// root and the phase done. The detail area and the sidebar are not refreshed here; callers do that
// themselves.
void installTree(AppModel& model, const std::shared_ptr<ScanTree>& tree) {
    model.setTree(tree);
    MapTestAccess::focusOn(model.mapState(), tree->root());
    ModelStates(model).setPhase(Phase::done);
}

// Follows the commands through four states: no tree, focus on the root, focus on an inner folder,
// and a scan under way. Choosing a folder to scan stays possible when the others are off.
TEST(AppCommands, EnablingFollowsTheScan) {
    App app;
    AppCommands& commands = app.app->commands();
    EXPECT_TRUE(commands.scanFolder()->isEnabled());
    EXPECT_FALSE(commands.scanAgain()->isEnabled());
    EXPECT_FALSE(commands.enclosingFolder()->isEnabled());
    for (const Tool tool : AppModel::allTools) {
        EXPECT_FALSE(commands.tool(tool)->isEnabled());
    }

    // The tree is root, then inner, then a.txt. With the focus on the root there is nothing above
    // to go to, so Enclosing Folder stays off until inner has the focus.
    testing::TreeBuilder builder;
    FileNode* inner = builder.folder(builder.root(), "inner");
    builder.file(inner, "a.txt", 10);
    installTree(app.model(), builder.finish());
    EXPECT_TRUE(commands.scanAgain()->isEnabled());
    EXPECT_TRUE(commands.tool(Tool::apps)->isEnabled());
    EXPECT_FALSE(commands.enclosingFolder()->isEnabled());

    MapTestAccess::focusOn(app.model().mapState(), inner);
    EXPECT_TRUE(commands.enclosingFolder()->isEnabled());
    // Triggering moves the focus from inner to its parent, the root, and that same move must turn
    // the command off again.
    commands.enclosingFolder()->trigger();
    EXPECT_EQ(app.model().focus(), app.model().root());
    EXPECT_FALSE(commands.enclosingFolder()->isEnabled());

    // A new scan clears the root: the commands that need one turn off until it finishes.
    testing::TemporaryFolder scanned;
    app.model().startScan(scanned.path());
    // Nothing drains the fixture here, so the model is seen while the scan is still under way.
    EXPECT_EQ(app.model().phase(), Phase::scanning);
    EXPECT_FALSE(commands.scanAgain()->isEnabled());
    EXPECT_FALSE(commands.tool(Tool::map)->isEnabled());
    EXPECT_TRUE(commands.scanFolder()->isEnabled());
}

TEST(AppCommands, GoMenuHoldsTheToolsInOrderThenEnclosingFolder) {
    App app;
    MainWindow* window = app.app->openMainWindow();
    QMenu* go = nullptr;
    for (QAction* action : window->menuBar()->actions()) {
        // The ampersand marks the menu's mnemonic and is part of the text, so the comparison has
        // to include it.
        if (action->text() == QStringLiteral("&Go")) {
            go = action->menu();
        }
    }
    // An ASSERT, because the lines below go through the pointer and would crash if the menu were
    // missing.
    ASSERT_NE(go, nullptr);
    const auto actions = go->actions();
    // Six tools, one separator and Enclosing Folder. The count is asserted because the checks
    // below index up to actions[7].
    ASSERT_EQ(actions.size(), 8);
    const QString titles[] = {"Overview",   "Disk Map", "Suggestions",
                              "Duplicates", "Changes",  "Uninstall Apps"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(actions[i]->text(), titles[i]);
        // Shortcuts count from 1 while the index counts from 0: the first title has Ctrl+1 and the
        // sixth has Ctrl+6.
        EXPECT_EQ(actions[i]->shortcut(), QKeySequence(QStringLiteral("Ctrl+%1").arg(i + 1)));
    }
    EXPECT_TRUE(actions[6]->isSeparator());
    EXPECT_EQ(actions[7]->text(), QStringLiteral("Enclosing Folder"));
    EXPECT_EQ(actions[7]->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Up));
}

TEST(AppCommands, ChoosingTheCurrentToolAgainAnnouncesNothing) {
    App app;
    testing::TreeBuilder builder;
    installTree(app.model(), builder.finish());
    // Set before the spy is attached, so the spy counts only what the two triggers below announce:
    // none for the tool already chosen, one for the change to another.
    app.model().setTool(Tool::map);
    QSignalSpy spy(&app.model(), &AppModel::toolChanged);
    app.app->commands().tool(Tool::map)->trigger();
    EXPECT_EQ(spy.count(), 0);
    app.app->commands().tool(Tool::changes)->trigger();
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(app.model().tool(), Tool::changes);
}

TEST(MainWindow, DetailAreaShowsTheScreenOfPhaseAndTool) {
    App app;
    MainWindow* window = app.app->openMainWindow();
    DetailArea* detail = window->detail();
    EXPECT_EQ(detail->currentScreen(), DetailScreen::welcome);
    EXPECT_EQ(emptyViewTitle(detail->screenWidget()), QStringLiteral("Welcome"));
    // There is no tree yet, and the apps tool must still get its own screen in place of the
    // welcome.
    app.model().setTool(Tool::apps);
    // The refresh is called directly, since the event loop does not run between the change of the
    // model and the check.
    detail->refreshNow();
    EXPECT_EQ(emptyViewTitle(detail->screenWidget()), QStringLiteral("Uninstall Apps"));

    ModelStates(app.model()).setPhase(Phase::scanning);
    detail->refreshNow();
    // The scanning screen is recognised by its type, whatever tool is chosen; the apps tool is
    // still the current one here.
    EXPECT_NE(dynamic_cast<ScanningView*>(detail->screenWidget()), nullptr);

    testing::TreeBuilder builder;
    installTree(app.model(), builder.finish());
    const std::pair<Tool, const char*> done[] = {
        {Tool::overview, "Overview"},       {Tool::map, "Disk Map"},
        {Tool::suggestions, "Suggestions"}, {Tool::duplicates, "Duplicates"},
        {Tool::changes, "Changes"},         {Tool::apps, "Uninstall Apps"},
    };
    // With a result in place each tool has its own screen. The names are compared through the
    // empty views, which stand in for tools that app.screens has no entry for.
    for (const auto& [tool, title] : done) {
        app.model().setTool(tool);
        detail->refreshNow();
        EXPECT_EQ(emptyViewTitle(detail->screenWidget()), QString::fromLatin1(title));
    }
}

TEST(MainWindow, ScreensGivenByOtherLayersReplaceTheEmptyViews) {
    App app;
    // The maker must be registered before the window below is constructed, because the welcome
    // screen is checked right after construction with no refresh in between.
    app.screens.screens[DetailScreen::welcome] = [](AppModel&, QWidget* parent) {
        auto* label = new QLabel(QStringLiteral("real welcome"), parent);
        label->setObjectName(QStringLiteral("realWelcome"));
        return label;
    };
    // Declared before the window, so the list outlives the window that was given it.
    WindowList windows;
    MainWindow window(ModelCommands(app.model()), app.screens, windows);
    EXPECT_EQ(window.detail()->screenWidget()->objectName(), QStringLiteral("realWelcome"));
}

TEST(MainWindow, KeepsBuiltScreensWhileThePhaseLasts) {
    App app;
    std::map<DetailScreen, int> built;
    for (const DetailScreen screen : {DetailScreen::overview, DetailScreen::map}) {
        // The counter is captured by reference, to be read after the window has built its screens,
        // but the screen by value, because the loop variable is gone by then.
        app.screens.screens[screen] = [&built, screen](AppModel&, QWidget* parent) {
            ++built[screen];
            return new QWidget(parent);
        };
    }
    WindowList windows;
    MainWindow window(ModelCommands(app.model()), app.screens, windows);
    DetailArea* detail = window.detail();
    testing::TreeBuilder builder;
    installTree(app.model(), builder.finish());
    detail->refreshNow();
    QWidget* overview = detail->screenWidget();
    app.model().setTool(Tool::map);
    detail->refreshNow();
    QWidget* map = detail->screenWidget();
    // The screen left behind is hidden, not deleted, so the pointer stays good for the comparison
    // below.
    EXPECT_TRUE(overview->isHidden());
    app.model().setTool(Tool::overview);
    detail->refreshNow();
    // The same pointer means the same widget; the counters below also rule out a second build
    // whose result was thrown away.
    EXPECT_EQ(detail->screenWidget(), overview) << "shown again, not rebuilt";
    EXPECT_TRUE(map->isHidden());
    EXPECT_EQ(built[DetailScreen::overview], 1);
    EXPECT_EQ(built[DetailScreen::map], 1);

    // A new scan and its result start every screen afresh.
    ModelStates(app.model()).setPhase(Phase::scanning);
    detail->refreshNow();
    ModelStates(app.model()).setPhase(Phase::done);
    detail->refreshNow();
    EXPECT_EQ(built[DetailScreen::overview], 2);
}

// The map's screen is the costliest to build: a result builds it ahead, off screen, so its first
// visit only shows it.
TEST(MainWindow, BuildsTheMapAheadOfItsFirstVisit) {
    App app;
    int built = 0;
    // A default QSize is -1 by -1, which no widget's size equals, so the comparison below can
    // succeed only after a paint has happened.
    QSize paintedAt;
    class Painted : public QWidget {
      public:
        // Holds a reference to the test's local variable. The window that owns this widget is
        // declared later than that variable and is destroyed before it.
        Painted(QSize& at, QWidget* parent) : QWidget(parent), at_(at) {}

      protected:
        void paintEvent(QPaintEvent*) override { at_ = size(); }

      private:
        QSize& at_;
    };
    app.screens.screens[DetailScreen::map] = [&](AppModel&, QWidget* parent) {
        ++built;
        return new Painted(paintedAt, parent);
    };
    WindowList windows;
    MainWindow window(ModelCommands(app.model()), app.screens, windows);
    window.show();
    DetailArea* detail = window.detail();
    // Building ahead depends on a result. Without one the call must leave the map unbuilt, or the
    // screen would be made for a tree that is not there.
    detail->buildMapAheadNow();
    EXPECT_FALSE(detail->hasBuilt(DetailScreen::map)) << "no result yet";

    testing::TreeBuilder builder;
    installTree(app.model(), builder.finish());
    detail->refreshNow();
    detail->buildMapAheadNow();
    // The current screen must stay the overview: building the map ahead may not switch to it.
    EXPECT_EQ(detail->currentScreen(), DetailScreen::overview);
    ASSERT_TRUE(detail->hasBuilt(DetailScreen::map));
    EXPECT_EQ(built, 1);
    EXPECT_EQ(paintedAt, detail->size()) << "painted once, off screen, at the size it will show";

    // The first visit must take the widget already built, so the counter stays at 1. The further
    // call to build ahead then finds the map present and adds nothing.
    app.model().setTool(Tool::map);
    detail->refreshNow();
    EXPECT_EQ(detail->currentScreen(), DetailScreen::map);
    EXPECT_EQ(built, 1) << "the screen built ahead is the one shown";
    detail->buildMapAheadNow();
    EXPECT_EQ(built, 1);
}

TEST(MainWindow, ANewPhaseFadesInOverTheBackdropAndANewToolShowsWholeAtOnce) {
    App app;
    WindowList windows;
    MainWindow window(ModelCommands(app.model()), app.screens, windows);
    window.show();
    DetailArea* detail = window.detail();
    testing::TreeBuilder builder;
    installTree(app.model(), builder.finish());
    // The first refresh runs before MotionOn exists, so the change to the done phase has to end
    // with no cover at all.
    detail->refreshNow();
    EXPECT_EQ(detail->coverOpacity(), 0) << "the motion switch is off";

    testing::MotionOn motion;
    // A tool's screen appears whole in the very frame of the switch: no blank backdrop first.
    app.model().setTool(Tool::map);
    detail->refreshNow();
    EXPECT_FALSE(detail->screenWidget()->isHidden());
    // No running spring and no cover together mean that the switch of tool did not start a fade,
    // although motion is now on.
    EXPECT_EQ(runningSpring(detail, "fade"), nullptr);
    EXPECT_EQ(detail->coverOpacity(), 0);

    // A change of focus alone replaces nothing.
    MapTestAccess::focusOn(app.model().mapState(), app.model().root());
    detail->refreshNow();
    EXPECT_EQ(runningSpring(detail, "fade"), nullptr);

    // A new phase does fade in over the backdrop.
    ModelStates(app.model()).setPhase(Phase::scanning);
    detail->refreshNow();
    EXPECT_FALSE(detail->screenWidget()->isHidden()) << "shown at once, under the cover";
    // The cover is the backdrop lying over the new screen. It is opaque at the start, partly clear
    // at 100 and gone at the end, so what looks like a fade in is the cover fading out.
    ASSERT_TRUE(testing::springAt(detail, "fade", 0));
    EXPECT_EQ(detail->coverOpacity(), 1);
    ASSERT_TRUE(testing::springAt(detail, "fade", 100));
    EXPECT_GT(detail->coverOpacity(), 0);
    EXPECT_LT(detail->coverOpacity(), 1);
    testing::springToEnd(detail, "fade");
    EXPECT_EQ(detail->coverOpacity(), 0);
}

TEST(Sidebar, TheTraySlidesInWhenAScanIsDoneAndGoesOnceItSlidOut) {
    App app;
    SidebarView sidebar(ModelCommands(app.model()), [](AppModel&, QWidget* parent) {
        return new QLabel(QStringLiteral("tray"), parent);
    });
    sidebar.resize(264, 700);
    sidebar.show();
    testing::MotionOn motion;
    testing::TreeBuilder builder;
    installTree(app.model(), builder.finish());
    // The tray appears with the rebuild that follows the done phase, not when the view is
    // constructed. Motion is on already, so the box starts a slide that can be stepped.
    sidebar.rebuildNow();
    ASSERT_NE(sidebar.tray(), nullptr);
    SlideInBox* box = sidebar.trayBox();
    // At 150 the slide must be on its way, strictly between 0 and 1. A box that jumped straight to
    // its end would fail here.
    ASSERT_TRUE(testing::springAt(box, "slide", 150));
    EXPECT_GT(box->fraction(), 0);
    EXPECT_LT(box->fraction(), 1);
    testing::springToEnd(box, "slide");
    EXPECT_EQ(box->fraction(), 1);

    ModelStates(app.model()).setPhase(Phase::scanning);
    sidebar.rebuildNow();
    ASSERT_TRUE(testing::springAt(box, "slide", 150));
    EXPECT_NE(sidebar.tray(), nullptr) << "seen while it slides out";
    // The tray is removed only when the slide out has ended. Were it deleted as soon as the phase
    // changed, an empty box would be seen sliding away.
    testing::springToEnd(box, "slide");
    EXPECT_EQ(sidebar.tray(), nullptr);
    EXPECT_TRUE(box->isHidden());
}

TEST(MainWindow, WidensToWhatItsScreensNeed) {
    App app;
    // A screen with a minimum of 900 stands in for one that does not fit beside the sidebar at the
    // window's usual minimum width.
    app.screens.screens[DetailScreen::map] = [](AppModel&, QWidget* parent) {
        auto* wide = new QWidget(parent);
        wide->setMinimumWidth(900);
        return wide;
    };
    WindowList windows;
    MainWindow window(ModelCommands(app.model()), app.screens, windows);
    window.show();
    QCoreApplication::processEvents();
    // The map is not built yet, so its 900 does not count and the window still has its own
    // minimum.
    EXPECT_EQ(window.minimumWidth(), 1040);
    testing::TreeBuilder builder;
    installTree(app.model(), builder.finish());
    app.model().setTool(Tool::map);
    window.detail()->refreshNow();
    QCoreApplication::processEvents();
    // Never so narrow that the screen would overlap the sidebar or be cut.
    EXPECT_GE(window.minimumWidth(), window.sidebar()->minimumWidth() + 1 + 900);
    // Raising the minimum has to take the window along when it was narrower than that.
    EXPECT_GE(window.width(), window.minimumWidth());
}

TEST(Sidebar, RowsTakeTheArrowKeysAndReturn) {
    App app;
    MainWindow* window = app.app->openMainWindow();
    testing::TreeBuilder builder;
    installTree(app.model(), builder.finish());
    window->sidebar()->rebuildNow();
    const std::vector<SidebarRow*> rows = window->sidebar()->rows();
    ASSERT_GE(rows.size(), 3U);
    // Tab focus only: clicking a row with the mouse does not move the keyboard focus to it.
    EXPECT_EQ(rows[0]->focusPolicy(), Qt::TabFocus);
    window->show();
    window->activateWindow();
    QCoreApplication::processEvents();
    rows[0]->setFocus();
    ASSERT_EQ(window->focusWidget(), rows[0]);
    const auto press = [](QWidget* widget, Qt::Key key) {
        // sendEvent delivers the key at once and does not take ownership, so the event can live on
        // the stack. No event loop is needed before the next check.
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &down);
    };
    press(rows[0], Qt::Key_Down);
    EXPECT_EQ(window->focusWidget(), rows[1]);
    press(rows[1], Qt::Key_Up);
    // Pressing Up on the first row neither wraps round to the last row nor loses the focus.
    press(rows[0], Qt::Key_Up);  // the first row stays the first
    EXPECT_EQ(window->focusWidget(), rows[0]);
    QSignalSpy clicked(rows[1], &QAbstractButton::clicked);
    // Return has to act as a click on the row, so the keyboard reaches whatever the mouse does.
    press(rows[1], Qt::Key_Return);
    EXPECT_EQ(clicked.count(), 1);
}

TEST(MainWindow, SidebarKeepsItsWidthLimits) {
    App app;
    MainWindow* window = app.app->openMainWindow();
    EXPECT_EQ(window->sidebar()->minimumWidth(), 240);
    EXPECT_EQ(window->sidebar()->maximumWidth(), 330);
    EXPECT_EQ(window->minimumSize(), QSize(1040, 680));
}

// The home scans without full access, so nothing offers access before a scan asks for it.
TEST(FirstStart, OpensNoAccessAssistantByItself) {
    for (const auto access : {Permissions::Status::missing, Permissions::Status::unknown}) {
        App app;
        app.fixture.access = access;
        // Access is read from the fixture when the program starts, so a new object is built after
        // the change. The assignment destroys the old object only once the new one is complete.
        app.app = std::make_unique<VelmoraApp>(app.fixture.environment(), app.screens);
        app.app->openMainWindow();
        // Lets anything queued while the window opened run first, so an assistant shown a little
        // late would be caught too.
        QCoreApplication::processEvents();
        EXPECT_FALSE(app.model().showPermissionAssistant());
    }
}

TEST(Alerts, ErrorAppearsOnceOnTheMostRecentlyActiveWindowAndClosingClearsIt) {
    App app;
    MainWindow* first = app.app->openMainWindow();
    MainWindow* second = app.app->openMainWindow();
    // The second window was opened last. Marking the first as active afterwards makes it the most
    // recent one, so the alert has to follow activation and not the order of opening.
    app.app->windows().activated(first);
    // A message without text still counts as an error: the alert appears with its general heading
    // and leaves the informative text empty.
    app.model().setErrorMessage(QString());
    app.app->alerts().updateNow();
    QMessageBox* alert = app.app->alerts().errorAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->parentWidget(), first);
    EXPECT_EQ(alert->text(), QStringLiteral("Something went wrong"));
    EXPECT_TRUE(alert->informativeText().isEmpty());
    // Messages can hold file names. As plain text, markup such as the <b> used below is shown
    // letter by letter and not interpreted.
    EXPECT_EQ(alert->textFormat(), Qt::PlainText);
    EXPECT_TRUE(second->findChildren<QMessageBox*>().isEmpty());

    // A new message while it shows updates the one alert instead of opening another.
    app.model().setErrorMessage(QStringLiteral("<b>a.txt</b> could not be moved"));
    app.app->alerts().updateNow();
    EXPECT_EQ(first->findChildren<QMessageBox*>().size(), 1);
    EXPECT_EQ(alert->informativeText(), QStringLiteral("<b>a.txt</b> could not be moved"));

    // Closing the alert clears the message in the model. If it stayed set, the next update would
    // find an error to show again.
    alert->reject();
    EXPECT_FALSE(app.model().errorMessage());
}

TEST(Alerts, ProtectedItemAlertAndAssistantSheet) {
    App app;
    MainWindow* window = app.app->openMainWindow();
    AppModel::ProtectedItem item;
    // The text of the alert comes from the item's name and category together: an item of the trash
    // category is reported as being in the Trash already.
    item.name = "Trash";
    item.insight.category = StorageCategory::trash;
    ModelStates(app.model()).setProtectedItem(item);
    app.app->alerts().updateNow();
    QMessageBox* alert = app.app->alerts().protectedAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), QStringLiteral("“Trash” is already in the Trash"));
    alert->reject();
    EXPECT_FALSE(app.model().protectedItem());

    // A scan waiting for access is set along with the assistant, so that the end of the test can
    // show that turning the sheet down drops both.
    ModelStates(app.model()).setPendingScan(std::string("/"));
    app.model().setShowPermissionAssistant(true);
    app.app->alerts().updateNow();
    QDialog* sheet = app.app->alerts().assistantSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->parentWidget(), window);
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    sheet->reject();
    EXPECT_FALSE(app.model().showPermissionAssistant());
    EXPECT_FALSE(app.model().pendingScan());
}

// Gives the first row with that title, or null when there is none. Call it again after a rebuild,
// because a row found earlier may have been replaced.
SidebarRow* rowTitled(SidebarView& sidebar, const QString& title) {
    for (SidebarRow* row : sidebar.rows()) {
        if (row->content().title == title) {
            return row;
        }
    }
    return nullptr;
}

TEST(Sidebar, SectionsFollowThePhase) {
    App app;
    // The total is 100 and the free space 150, so the used part would be 100 - 150 = -50. The ring
    // must stop at 0 and not take a negative fraction.
    app.fixture.volumes.push_back({"/media/ann/USB", "USB", 100, 150, false});
    app.app = std::make_unique<VelmoraApp>(app.fixture.environment(), app.screens);
    // An empty tray maker is allowed; this test never reaches the done phase in which the tray is
    // shown.
    SidebarView sidebar(ModelCommands(app.model()), {});
    EXPECT_EQ(sidebar.sectionHeaders(), QStringList({"Tools", "Locations"}));
    SidebarRow* apps = rowTitled(sidebar, QStringLiteral("Uninstall Apps"));
    ASSERT_NE(apps, nullptr);
    EXPECT_FALSE(apps->isSelected());
    apps->click();
    EXPECT_EQ(app.model().tool(), Tool::apps);
    // The click changes the model's tool at once, while the selected row is checked only after a
    // rebuild has taken up that change.
    sidebar.rebuildNow();
    EXPECT_TRUE(rowTitled(sidebar, QStringLiteral("Uninstall Apps"))->isSelected());

    // A volume reporting more free than total shows an empty ring.
    SidebarRow* usb = rowTitled(sidebar, QStringLiteral("USB"));
    ASSERT_NE(usb, nullptr);
    EXPECT_EQ(usb->content().ringFraction, 0.0);
    EXPECT_NE(rowTitled(sidebar, QStringLiteral("Choose Folder…")), nullptr);

    ModelStates(app.model()).setPhase(Phase::scanning);
    sidebar.rebuildNow();
    // During a scan the tools go away and only the locations remain.
    EXPECT_EQ(sidebar.sectionHeaders(), QStringList({"Locations"}));
}

TEST(Sidebar, DoneShowsTheRootsToolsWithBadgesAndTheTray) {
    App app;
    int trays = 0;
    SidebarView sidebar(ModelCommands(app.model()), [&trays](AppModel&, QWidget* parent) {
        ++trays;
        return new QLabel(QStringLiteral("tray"), parent);
    });
    testing::TreeBuilder builder("/data/Projects", "Projects");
    builder.file(builder.root(), "a.mov", 3'000'000);
    installTree(app.model(), builder.finish());
    // The tree holds 3,000,000 bytes and the baseline is 2,000,000,000 more, so the change is
    // negative and the Changes badge must begin with a minus.
    ModelStates(app.model()).setBaselineTotal(3'000'000 + 2'000'000'000);
    sidebar.rebuildNow();
    EXPECT_EQ(sidebar.sectionHeaders().front(), QStringLiteral("Projects"));
    // Six tools, the startup disk, the home on it, "Choose Folder…".
    ASSERT_EQ(sidebar.rows().size(), 6u + 3u);
    SidebarRow* map = rowTitled(sidebar, QStringLiteral("Disk Map"));
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->content().badge);
    EXPECT_TRUE(rowTitled(sidebar, QStringLiteral("Overview"))->isSelected());
    const auto changes = rowTitled(sidebar, QStringLiteral("Changes"))->content().badge;
    ASSERT_TRUE(changes);
    // U+2212 is the typographic minus sign, not the hyphen of the keyboard; a badge that starts
    // with "-" fails.
    EXPECT_TRUE(changes->startsWith(QChar(0x2212)));
    EXPECT_NE(sidebar.tray(), nullptr);
    EXPECT_EQ(trays, 1);
}

// A row holds its lines at every desktop font size, inside its highlight and the ring drawn
// 3 points within it; at the design's size it keeps the design's heights.
TEST(Sidebar, RowsHoldTheirLinesAtEveryDesktopSize) {
    for (const double points : {9.0, 12.0, 14.0}) {
        SCOPED_TRACE(points);
        // Holds for one turn of the loop and must exist before the row is made, since the row's
        // fonts and size hint are measured under it.
        const testing::DesktopFontSize size(points);
        for (const bool twoLines : {false, true}) {
            SidebarRow::Content content;
            content.title = QStringLiteral("Debian GNU/Linux");
            content.ringFraction = 0.8;
            if (twoLines) {
                content.subtitle = QStringLiteral("57.72 GB free");
            }
            const SidebarRow row(content);
            double lines = QFontMetricsF(row.font()).height();
            if (twoLines) {
                // Two lines need the title's height, a gap of 2 and the caption's height; one line
                // needs the title's height alone.
                lines += 2 + QFontMetricsF(textFont(TextStyle::caption)).height();
            }
            // The 2 * 3 is the space of 3 above and 3 below the lines, so the text never touches
            // the ring.
            EXPECT_GE(row.sizeHint().height(), lines + 2 * 3) << "two lines: " << twoLines;
            if (points == 9.0) {
                EXPECT_EQ(row.sizeHint().height(), twoLines ? 36 : 28);
            }
        }
    }
}

// A tool's symbol in the sidebar, as painted on a row that is not selected: its inkiest pixel
// stands out from the row's background by at least 3:1 in both appearances.
TEST(Sidebar, SymbolsReadInBothAppearances) {
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        const QPalette palette = fixedPalette(appearance);
        SidebarRow::Content content;
        content.symbol = "map";
        content.title = QStringLiteral("Disk Map");
        SidebarRow row(content);
        row.setPalette(palette);
        row.resize(240, 36);
        const QImage image = row.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // A pixel in the corner, clear of the symbol and the title. It must be the plain window
        // colour, or the contrasts below would be measured against something else.
        const QColor background = image.pixelColor(1, 1);
        EXPECT_EQ(background, palette.color(QPalette::Window));
        // 1 is the contrast of a colour with itself, the lowest ratio there is, so an unpainted
        // symbol leaves it at 1 and fails.
        double best = 1;
        // The symbol's square at the leading edge, before the title.
        for (int y = 4; y < image.height() - 4; ++y) {
            // Antialiased edges blend into the background, so the strongest pixel in the area is
            // taken and not an average. In a row 36 high the search covers x from 8 to 43 and y
            // from 4 to 31.
            for (int x = 8; x < 44; ++x) {
                best = std::max(best, contrastRatio(image.pixelColor(x, y), background));
            }
        }
        EXPECT_GE(best, 3.0) << static_cast<int>(appearance);
    }
}

// The selected row, focused, in both appearances: its title and its badge read at 4.5:1 on the
// fill, and a ring inside the fill stands out from it by 3:1 as well.
TEST(Sidebar, TheSelectedRowReadsAndShowsItsFocusRing) {
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(static_cast<int>(appearance));
        const QPalette palette = fixedPalette(appearance);
        QWidget window;
        // Set on the parent before the row is made; the row takes its palette from there, as it
        // would in a real window.
        window.setPalette(palette);
        SidebarRow::Content content;
        content.symbol = "map";
        content.title = QStringLiteral("Disk Map");
        content.badge = QStringLiteral("912 GB");
        content.selectable = true;
        auto* row = new SidebarRow(content, &window);
        row->setSelected(true);
        row->resize(240, 28);
        window.show();
        QApplication::setActiveWindow(&window);
        row->setFocus();
        QCoreApplication::processEvents();
        // The ring is drawn only for a focused row, and focus needs an active window. Without this
        // check, a missing ring could not be told from missing focus.
        ASSERT_TRUE(row->hasFocus());
        const QImage image = row->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The fill, away from the ring, the symbol and the texts.
        const QColor fill = image.pixelColor(8 + 26 + 3, 7);
        EXPECT_GE(contrastRatio(palette.color(QPalette::HighlightedText), fill), 4.5);
        // The ring runs 2 inside the fill's edge: along the middle of the top edge.
        double ring = 1;
        // The search spans y from 2 to 5 and keeps the strongest pixel, so a ring softened by
        // antialiasing is still found.
        for (int y = 2; y < 6; ++y) {
            ring = std::max(ring, contrastRatio(image.pixelColor(120, y), fill));
        }
        EXPECT_GE(ring, 3.0);
        // The title and the badge: their inkiest pixels against the fill.
        const auto inkiest = [&](int from, int to) {
            double best = 1;
            for (int y = 6; y < image.height() - 6; ++y) {
                for (int x = from; x < to; ++x) {
                    best = std::max(best, contrastRatio(image.pixelColor(x, y), fill));
                }
            }
            return best;
        };
        EXPECT_GE(inkiest(50, 110), 4.5) << "title";
        EXPECT_GE(inkiest(180, 230), 4.5) << "badge";
    }
}

// A row that has the focus but is not selected: its ring stands out from the window by 3:1, also
// where the desktop's dark accent is deep (it read 2.06:1 on such a desktop), and when the
// pointer is over it.
TEST(Sidebar, TheRingOfAnUnselectedRowStandsOutInBothAppearances) {
    QPalette deep = fixedPalette(Appearance::dark);
    // Both groups are changed, so the deep colours hold whether the window counts as active or not
    // when the row is painted.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        deep.setColor(group, QPalette::Window, QColor(0x22, 0x20, 0x20));
        deep.setColor(group, QPalette::Highlight, QColor(0x12, 0x61, 0x8a));
    }
    for (const QPalette& palette :
         {fixedPalette(Appearance::light), fixedPalette(Appearance::dark), deep}) {
        SCOPED_TRACE(palette.color(QPalette::Window).name().toStdString());
        QWidget window;
        window.setPalette(palette);
        SidebarRow::Content content;
        content.symbol = "map";
        content.title = QStringLiteral("Disk Map");
        auto* row = new SidebarRow(content, &window);
        row->resize(240, 28);
        window.show();
        QApplication::setActiveWindow(&window);
        row->setFocus();
        QCoreApplication::processEvents();
        ASSERT_TRUE(row->hasFocus());
        const QColor around = palette.color(QPalette::Window);
        for (const bool hovered : {false, true}) {
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            QEvent leave(QEvent::Leave);
            // Hover is produced by sending the event straight to the row, with no real pointer.
            // The leave event comes first, so the first picture is of a row without hover.
            QCoreApplication::sendEvent(row, hovered ? static_cast<QEvent*>(&enter) : &leave);
            const QImage image = row->grab().toImage().convertToFormat(QImage::Format_RGB32);
            // Inside the ring the colour may change with hover, so it is read from each picture
            // anew, while the colour around the row stays that of the window.
            const QColor inside = image.pixelColor(120, 8);
            double ring = 1;
            for (int y = 0; y < 5; ++y) {
                const QColor pixel = image.pixelColor(120, y);
                ring = std::max(
                    ring, std::min(contrastRatio(pixel, around), contrastRatio(pixel, inside)));
            }
            EXPECT_GE(ring, 3.0) << "hovered: " << hovered;
        }
    }
}

// Recent locations come and go newest first: Tab walks them in that order whatever order their
// rows were made in.
TEST(Sidebar, TabWalksTheRowsInTheirOrderOnScreen) {
    App app;
    std::vector<testing::TemporaryFolder> places(3);
    SidebarView sidebar(ModelCommands(app.model()), {});
    // One place is added per rebuild, so each new row is made last but belongs at the top: after
    // three turns the order is Place 2, Place 1, Place 0. A Tab order that followed creation would
    // run the other way.
    for (std::size_t i = 0; i < places.size(); ++i) {
        app.model().bookmarks().remember(places[i].path(), "Place " + std::to_string(i));
        ModelStates(app.model()).setRecents(app.model().bookmarks().locations());
        sidebar.rebuildNow();
    }
    const std::vector<SidebarRow*> rows = sidebar.rows();
    ASSERT_GE(rows.size(), 4U);
    // From each row, the next that takes Tab is the next row on screen.
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        QWidget* next = rows[i]->nextInFocusChain();
        // Widgets that do not take Tab are skipped, as Tab itself would do. The focus chain is a
        // ring, so the walk ends at the latest when it is back at a row that takes Tab.
        while ((next->focusPolicy() & Qt::TabFocus) == 0) {
            next = next->nextInFocusChain();
        }
        EXPECT_EQ(next, rows[i + 1]) << rows[i]->content().title.toStdString();
    }
}

TEST(Sidebar, ForgettingTheLastRecentRemovesTheSection) {
    App app;
    testing::TemporaryFolder place;
    app.model().bookmarks().remember(place.path(), "Place");
    // The bookmarks hold the place, but the sidebar draws the model's list of recents, so that
    // list is filled from them before the sidebar is built.
    ModelStates(app.model()).setRecents(app.model().bookmarks().locations());
    SidebarView sidebar(ModelCommands(app.model()), {});
    EXPECT_TRUE(sidebar.sectionHeaders().contains(QStringLiteral("Recent")));
    EXPECT_NE(rowTitled(sidebar, QStringLiteral("Place")), nullptr);
    // Forgetting must change the model's list as well as the bookmarks, because only a rebuild
    // follows and nothing sets the recents again.
    app.model().forgetLocation(place.path());
    sidebar.rebuildNow();
    EXPECT_FALSE(sidebar.sectionHeaders().contains(QStringLiteral("Recent")));
}

TEST(Scanning, ScanOfAFolderDrivenThroughTheWindow) {
    App app;
    testing::TemporaryFolder scanned;
    std::filesystem::create_directory(scanned / "sub");
    // The stream is a temporary that closes at the end of the statement, so the 10,000 bytes are
    // written out before the scan looks at the folder.
    std::ofstream(scanned / "sub/file.bin") << std::string(10'000, 'x');
    // The fixture's picker gives this path as the user's choice, so the command runs through
    // without a dialog.
    app.fixture.picker->answer = scanned.path();
    MainWindow* window = app.app->openMainWindow();

    app.app->commands().scanFolder()->trigger();
    EXPECT_EQ(app.model().phase(), Phase::scanning);
    window->detail()->refreshNow();
    auto* scanning = dynamic_cast<ScanningView*>(window->detail()->screenWidget());
    ASSERT_NE(scanning, nullptr);
    // Checked before the fixture is drained, so no file has been counted yet, while the spinner
    // must already be turning.
    EXPECT_EQ(scanning->filesText(), QStringLiteral("0"));
    EXPECT_TRUE(scanning->spinner()->isTurning());

    // Runs the pending work of the scan to its end; the phase goes from scanning to done within
    // this call.
    app.fixture.drain();
    EXPECT_EQ(app.model().phase(), Phase::done);
    ASSERT_NE(app.model().root(), nullptr);
    EXPECT_GT(app.model().root()->size(), 0);
    window->detail()->refreshNow();
    EXPECT_EQ(window->detail()->currentScreen(), DetailScreen::overview);
    window->sidebar()->rebuildNow();
    EXPECT_EQ(window->sidebar()->sectionHeaders().front(),
              QString::fromStdString(std::filesystem::path(scanned.path()).filename()));
    EXPECT_TRUE(app.app->commands().scanAgain()->isEnabled());
}

TEST(Scanning, CancelEndsTheScanningPhase) {
    App app;
    testing::TemporaryFolder scanned;
    MainWindow* window = app.app->openMainWindow();
    app.model().startScan(scanned.path());
    window->detail()->refreshNow();
    // Searched by type alone, so this is the first button found on the scanning screen; the check
    // of its text makes sure that it is Cancel.
    auto* cancel = window->detail()->screenWidget()->findChild<QAbstractButton*>();
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
    cancel->click();
    // Cancelling ends the phase within the click itself: the fixture is not drained in between.
    EXPECT_EQ(app.model().phase(), Phase::idle);
}

TEST(Scanning, EscapeCancelsTheScan) {
    App app;
    testing::TemporaryFolder scanned;
    MainWindow* window = app.app->openMainWindow();
    window->activateWindow();
    QCoreApplication::processEvents();
    app.model().startScan(scanned.path());
    window->detail()->refreshNow();
    ASSERT_NE(dynamic_cast<ScanningView*>(window->detail()->screenWidget()), nullptr);
    // The key goes to the window and not to the scanning screen, so Escape must work without that
    // screen having the focus.
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_EQ(app.model().phase(), Phase::idle);
}

}  // namespace
}  // namespace velmora
