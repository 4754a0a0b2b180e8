// A whole job without the mouse, on the real main window over a temporary home: scan the home
// from the sidebar, open Smart Suggestions, put an item in the tray, move it to the Trash, and
// uninstall an application from the apps list. Every control is reached with Tab (or the arrows
// inside a list) and used with Space or Return.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include <filesystem>
#include <functional>

#include "catalogue/catalogue_environment.hpp"
#include "kit/painted_list.hpp"
#include "onboarding/welcome_view.hpp"
#include "shell/sidebar_view.hpp"
#include "support/focus_probe.hpp"
#include "support/model_states.hpp"
#include "window_cleanup.hpp"

namespace velmora {
namespace {

// Tabs from the control that has the focus until `wanted` holds for the one that has it; false
// when a whole round of the window's controls never reaches one.
bool tabTo(QWidget& window, const std::function<bool(QWidget&)>& wanted) {
    if (QApplication::activeWindow() != window.window()) {
        QApplication::setActiveWindow(window.window());
        QCoreApplication::processEvents();
    }
    for (int i = 0; i < 300; ++i) {
        QWidget* focus = QApplication::focusWidget();
        if (focus != nullptr && wanted(*focus)) {
            return true;
        }
        QTest::keyClick(focus != nullptr ? focus : &window, Qt::Key_Tab);
    }
    return false;
}

bool tabToNamed(QWidget& window, const char* name) {
    return tabTo(window, [&](QWidget& w) { return w.objectName() == QLatin1String(name); });
}

void pressOnFocus(Qt::Key key) {
    QTest::keyClick(QApplication::focusWidget(), key);
}

struct KeyboardJob : testing::WindowCleanup {
    KeyboardJob()
        : WindowCleanup([this](ModelEnvironment& environment) {
              CatalogueEnvironment catalogue;
              catalogue.home = fixture.folder.path();
              catalogue.systemApplicationsFolder = fixture.folder / "system/Applications";
              catalogue.systemLibraryFolder = fixture.folder / "system/Library";
              catalogue.systemAppImageFolder = fixture.folder / "system/opt";
              catalogue.systemFlatpakFolder = fixture.folder / "system/flatpak";
              catalogue.systemAutostartFolder = fixture.folder / "system/autostart";
              catalogue.codeSignature = systemCodeSignature();
              catalogue.lastUsedDates = systemLastUsedDates();
              catalogue.writeAccess = systemWriteAccess();
              catalogue.runningApplications = systemRunningApplications();
              catalogue.trash = TrashOwner::current();
              environment.catalogue = std::make_shared<const CatalogueEnvironment>(catalogue);
          }) {
        write("Applications/Editor.app/Contents/MacOS/editor", 300'000, 'e');
        window->resize(1200, 800);
        window->show();
        QApplication::setActiveWindow(window);
        window->activateWindow();
        settle();
    }

    // The sidebar's row whose tooltip names `path`.
    bool isRowOf(QWidget& widget, const std::string& path) const {
        auto* row = dynamic_cast<SidebarRow*>(&widget);
        return row != nullptr && row->toolTip().contains(QString::fromStdString(path));
    }
    bool isRowTitled(QWidget& widget, const QString& title) const {
        auto* row = dynamic_cast<SidebarRow*>(&widget);
        return row != nullptr && row->content().title == title;
    }
};

TEST(KeyboardJob, ScanCleanUpAndUninstallWithoutTheMouse) {
    KeyboardJob job;
    QWidget& window = *job.window;
    AppModel& model = job.app->model();
    const auto& folder = job.fixture.folder;

    // Scan the home from its row in the sidebar.
    ASSERT_TRUE(tabTo(window, [&](QWidget& w) { return job.isRowOf(w, folder.path()); }));
    pressOnFocus(Qt::Key_Space);
    job.settle();
    ASSERT_EQ(model.phase(), AppModel::Phase::done);

    // Smart Suggestions, from the tools in the sidebar.
    ASSERT_TRUE(tabTo(
        window, [&](QWidget& w) { return job.isRowTitled(w, QStringLiteral("Suggestions")); }));
    pressOnFocus(Qt::Key_Space);
    job.settle();
    ASSERT_EQ(model.tool(), AppModel::Tool::suggestions);

    // One suggestion into the tray.
    ASSERT_TRUE(tabToNamed(window, "suggestionTray"));
    pressOnFocus(Qt::Key_Space);
    job.settle();
    ASSERT_FALSE(model.tray().empty());
    // The screens followed the tray; the keyboard is still where it was.
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("suggestionTray"));
    const std::vector<std::string> trayed = [&] {
        std::vector<std::string> paths;
        for (const FileNode* node : model.tray()) {
            paths.push_back(node->url());
        }
        return paths;
    }();

    // The tray's list is reached too: its current row shows the ring.
    ASSERT_TRUE(tabToNamed(window, "trayList"));
    auto* trayList = dynamic_cast<PaintedList*>(QApplication::focusWidget());
    ASSERT_NE(trayList, nullptr);
    EXPECT_TRUE(trayList->showsFocus(0));

    // "Move to Trash", then the confirmation: Cancel is its default, so the keyboard goes to the
    // destructive button on purpose.
    ASSERT_TRUE(tabToNamed(window, "moveToTrash"));
    pressOnFocus(Qt::Key_Space);
    job.settle();
    QMessageBox* box = job.tray()->confirmation();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(tabToNamed(*box, "confirmMove"));
    pressOnFocus(Qt::Key_Space);
    job.settle();
    for (const std::string& path : trayed) {
        EXPECT_FALSE(std::filesystem::exists(path)) << path;
    }
    EXPECT_TRUE(model.tray().empty());
    // Every screen remade what the move changed; the keyboard still has a place in the window.
    // The confirmation was a window of its own: the main window gives the focus back to its own
    // focus child when it is active again (the offscreen platform does not reactivate it).
    QWidget* kept = window.window()->focusWidget();
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(kept->isVisibleTo(window.window()));
    // The tray's buttons went with its list: the control after them takes the focus and shows
    // its ring (the sidebar's first row; never the sidebar's list itself, which shows none).
    EXPECT_NE(dynamic_cast<SidebarRow*>(kept), nullptr) << kept->metaObject()->className();

    // Uninstall Apps: the list by keyboard, the detail's button, its confirmation.
    ASSERT_TRUE(tabTo(
        window, [&](QWidget& w) { return job.isRowTitled(w, QStringLiteral("Uninstall Apps")); }));
    pressOnFocus(Qt::Key_Space);
    job.settle();
    ASSERT_EQ(model.tool(), AppModel::Tool::apps);
    job.settle();
    ASSERT_EQ(model.appsState(), AppModel::AppsState::loaded);
    ASSERT_EQ(model.apps().size(), 1U);
    ASSERT_TRUE(
        tabTo(window, [](QWidget& w) { return dynamic_cast<PaintedList*>(&w) != nullptr; }));
    auto* apps = dynamic_cast<PaintedList*>(QApplication::focusWidget());
    EXPECT_EQ(apps->currentRow(), 0);
    pressOnFocus(Qt::Key_Return);
    job.settle();
    const std::string bundle = folder / "Applications/Editor.app";
    EXPECT_EQ(model.selectedAppID(), bundle);
    ASSERT_TRUE(tabToNamed(window, "uninstallButton"));
    // The confirmation opens without a loop of its own; the keyboard answers it once it is up.
    pressOnFocus(Qt::Key_Space);
    job.settle();
    QMessageBox* dialog = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(top); box != nullptr && box->isVisible()) {
            dialog = box;
        }
    }
    ASSERT_NE(dialog, nullptr);
    const bool confirmed = tabTo(*dialog, [](QWidget& w) {
        auto* button = qobject_cast<QAbstractButton*>(&w);
        return button != nullptr && button->text().startsWith(QStringLiteral("Uninstall"));
    });
    ASSERT_TRUE(confirmed);
    pressOnFocus(Qt::Key_Space);
    for (int i = 0; i < 20 && std::filesystem::exists(bundle); ++i) {
        job.settle();
    }
    EXPECT_FALSE(std::filesystem::exists(bundle));
    EXPECT_TRUE(std::filesystem::exists(job.trashed("Editor.app")));
}

// A scan started from a welcome card by keyboard: the card's screen leaves, and the keyboard goes
// on in the screen that comes (the scan's, then its result's), not in some other part of the
// window.
TEST(KeyboardJob, TheFocusFollowsAScanStartedFromACard) {
    KeyboardJob job;
    QWidget& window = *job.window;
    AppModel& model = job.app->model();
    VolumeInfo home;
    home.url = job.fixture.folder.path();
    home.name = "Home";
    home.total = 1'000'000'000;
    home.available = 500'000'000;
    ModelStates(model).setVolumes({home});
    job.settle();
    ASSERT_TRUE(tabTo(window, [](QWidget& w) { return dynamic_cast<VolumeCard*>(&w) != nullptr; }));
    pressOnFocus(Qt::Key_Return);
    QWidget* detail = job.window->detail();
    const auto inShownScreen = [&] {
        QWidget* focus = QApplication::focusWidget();
        QWidget* screen = job.window->detail()->screenWidget();
        return focus != nullptr && (focus == screen || screen->isAncestorOf(focus));
    };
    ASSERT_EQ(model.phase(), AppModel::Phase::scanning);
    job.window->detail()->refreshNow();
    EXPECT_EQ(job.window->detail()->currentScreen(), DetailScreen::scanning);
    EXPECT_TRUE(inShownScreen()) << "scanning";
    job.settle();
    ASSERT_EQ(model.phase(), AppModel::Phase::done);
    EXPECT_TRUE(inShownScreen()) << "done";
    EXPECT_TRUE(detail->isAncestorOf(QApplication::focusWidget()));
}

// After a change of screen the keyboard is on the first control of the screen that comes,
// wherever it was before: a scan started from a Locations row, a tool chosen with the mouse while
// a sidebar row had the focus, a window opened again. A scrolling screen that holds controls is
// no stop of its own.
TEST(KeyboardJob, TheFocusGoesToTheFirstControlOfTheScreenThatComes) {
    KeyboardJob job;
    AppModel& model = job.app->model();
    const auto onTheScreen = [](MainWindow& window) {
        QWidget* screen = window.detail()->screenWidget();
        QWidget* focus = window.focusWidget();
        if (focus == nullptr) {
            return std::string("nothing");
        }
        const bool first =
            screen->isAncestorOf(focus) && dynamic_cast<QScrollArea*>(focus) == nullptr;
        return first ? std::string() : testing::describeControl(*focus);
    };
    const auto row = [&](const QString& title) {
        for (SidebarRow* made : job.window->sidebar()->rows()) {
            if (made->content().title == title) {
                return made;
            }
        }
        return static_cast<SidebarRow*>(nullptr);
    };

    EXPECT_EQ(onTheScreen(*job.window), "") << "welcome";
    ASSERT_TRUE(
        tabTo(*job.window, [&](QWidget& w) { return job.isRowOf(w, job.fixture.folder.path()); }));
    pressOnFocus(Qt::Key_Space);
    job.settle();
    ASSERT_EQ(model.phase(), AppModel::Phase::done);
    EXPECT_EQ(onTheScreen(*job.window), "") << "after a scan started from a Locations row";

    // The apps screen comes with its list still loading: its first control comes with the list.
    ASSERT_NE(model.appsState(), AppModel::AppsState::loaded);
    row(QStringLiteral("Overview"))->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(row(QStringLiteral("Uninstall Apps")), Qt::LeftButton);
    job.settle();
    ASSERT_EQ(model.tool(), AppModel::Tool::apps);
    EXPECT_EQ(onTheScreen(*job.window), "") << "after a tool chosen with the mouse";

    model.setTool(AppModel::Tool::map);
    job.settle();
    MainWindow* again = job.app->openMainWindow();
    QApplication::setActiveWindow(again);
    job.settle();
    EXPECT_EQ(onTheScreen(*again), "") << "a window opened again";
    again->close();

    for (const AppModel::Tool tool : {AppModel::Tool::overview, AppModel::Tool::suggestions}) {
        model.setTool(tool);
        job.settle();
        for (QWidget* met : testing::tabRound(*job.window->sidebar()->rows().front())) {
            auto* pane = dynamic_cast<QScrollArea*>(met);
            EXPECT_TRUE(pane == nullptr || pane->findChildren<QAbstractButton*>().empty())
                << static_cast<int>(tool) << ": " << testing::describeControl(*met);
        }
    }
}

// Tab reads the sidebar top to bottom, every row of it before anything else, and Shift+Tab from
// what follows the sidebar comes back to its last row: rows made at different times (the tools
// after a scan, the volumes at the start) still take their places on screen.
TEST(KeyboardJob, TabReadsTheSidebarInItsOrderBothWays) {
    KeyboardJob job;
    AppModel& model = job.app->model();
    model.startScan(job.fixture.folder.path());
    job.settle();
    ASSERT_EQ(model.phase(), AppModel::Phase::done);
    for (const AppModel::Tool tool : {AppModel::Tool::overview, AppModel::Tool::map}) {
        model.setTool(tool);
        job.settle();
        const std::vector<SidebarRow*> rows = job.window->sidebar()->rows();
        ASSERT_GE(rows.size(), 8U);
        const std::vector<QWidget*> round = testing::tabRound(*rows.front());
        ASSERT_GT(round.size(), rows.size());
        std::string met;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            met += testing::describeControl(*round[i]) + "; ";
            EXPECT_EQ(round[i], rows[i]) << i << ": " << met;
        }
        QWidget* after = round[rows.size()];
        testing::startFromKeyboard(*after);
        QTest::keyClick(after, Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget(), rows.back())
            << static_cast<int>(tool) << ": back from " << testing::describeControl(*after);
    }
}

// Every control Tab reaches on every screen shows that it has the focus: the rows and buttons
// with their rings, and a screen that scrolls with the keyboard with a ring around it.
TEST(KeyboardJob, EveryStopOfTabShowsItsRing) {
    KeyboardJob job;
    QWidget& window = *job.window;
    AppModel& model = job.app->model();
    const auto firstRow = [&]() -> QWidget& { return *job.window->sidebar()->rows().front(); };
    for (const std::string& stop : testing::stopsWithoutRing(window, firstRow())) {
        ADD_FAILURE() << "welcome: " << stop;
    }
    model.startScan(job.fixture.folder.path());
    job.settle();
    ASSERT_EQ(model.phase(), AppModel::Phase::done);
    model.addToTray(*model.root()->child("Downloads"), false);
    const std::pair<AppModel::Tool, const char*> tools[] = {
        {AppModel::Tool::overview, "overview"},       {AppModel::Tool::map, "map"},
        {AppModel::Tool::suggestions, "suggestions"}, {AppModel::Tool::duplicates, "duplicates"},
        {AppModel::Tool::changes, "changes"},         {AppModel::Tool::apps, "apps"}};
    for (const auto& [tool, name] : tools) {
        model.setTool(tool);
        job.settle();
        if (tool == AppModel::Tool::apps) {
            job.settle();
            ASSERT_FALSE(model.apps().empty());
            model.setSelectedAppID(model.apps().front().url);
            job.settle();
        }
        for (const std::string& stop : testing::stopsWithoutRing(window, firstRow())) {
            ADD_FAILURE() << name << ": " << stop;
        }
    }
}

}  // namespace
}  // namespace velmora
