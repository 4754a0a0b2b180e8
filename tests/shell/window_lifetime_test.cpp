#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <string>
#include <vector>

#include "onboarding/welcome_view.hpp"
#include "shell/sidebar_view.hpp"
#include "support/model_states.hpp"
#include "tests/shell/sample_apps.hpp"
#include "uninstaller/apps_screen.hpp"
#include "window_cleanup.hpp"

namespace velmora {
namespace {

// The whole program on a home with something for every screen: a 70 MB film in Videos (the
// overview's "Videos" card), installers in Downloads and a package cache.
struct LifetimeWindow : testing::WindowCleanup {
    LifetimeWindow() {
        write("Videos/film.mp4", 70'000'000, 'v');
        window->resize(1100, 760);
        window->show();
    }

    AppModel& model() { return app->model(); }
    std::string home() const { return fixture.folder.path(); }

    // Painted, and every event and background job handled.
    void turn() {
        settle();
        window->grab();
        QCoreApplication::processEvents();
    }

    void scanHome() {
        model().startScan(home());
        turn();
    }

    // A hovered, a selected and a trayed item of the current tree, and the pointer over a row of
    // the sidebar.
    void decorate() {
        FileNode* downloads = model().nodeForURL(home() + "/Downloads");
        if (downloads == nullptr || downloads->children().empty()) {
            return;
        }
        FileNode* file = downloads->children().front();
        model().mapState().setHovered(file);
        model().mapState().setSelected(file);
        model().addToTray(*file, false);
        const std::vector<SidebarRow*> rows = window->sidebar()->rows();
        if (!rows.empty()) {
            QTest::mouseMove(rows.back(), QPoint(10, 10));
        }
        turn();
    }

    // A secondary click on whatever the detail area shows, until one opens a menu.
    void openItemMenu() {
        QWidget* area = window->detail();
        for (int y = 1; y < 8 && QApplication::activePopupWidget() == nullptr; ++y) {
            for (int x = 1; x < 8 && QApplication::activePopupWidget() == nullptr; ++x) {
                const QPoint at(area->width() * x / 8, area->height() * y / 8);
                QWidget* target = area->childAt(at);
                if (target == nullptr || !target->isVisible()) {
                    continue;
                }
                const QPoint local = target->mapFrom(area, at);
                QContextMenuEvent event(QContextMenuEvent::Mouse, local,
                                        target->mapToGlobal(local));
                QApplication::sendEvent(target, &event);
            }
        }
    }

    // "Forget" on the first Recent row.
    void openRecentMenu() {
        for (SidebarRow* row : window->sidebar()->rows()) {
            if (row->content().symbol == "clock.arrow.circlepath") {
                emit row->customContextMenuRequested(QPoint(8, 8));
                return;
            }
        }
    }

    // Closes every menu and every question still open.
    static void closeMenusAndQuestions() {
        while (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
        }
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(window);
                box != nullptr && box->isVisible()) {
                box->reject();
            }
        }
    }

    // Opens a question (`openFirst`) and the menus, and makes the change while they are open. A
    // menu or question that ran an event loop of its own would see the change from inside that
    // loop; each is closed on the next turn after the change.
    void withMenusOpen(const std::function<void()>& change,
                       const std::function<void()>& openFirst) {
        bool changed = false;
        QTimer closer;
        closer.setInterval(0);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (!changed) {
                changed = true;
                menusOpen += QApplication::activePopupWidget() != nullptr ? 1 : 0;
                change();
                turn();
            }
            closeMenusAndQuestions();
        });
        closer.start();
        openFirst();
        openItemMenu();
        openRecentMenu();
        while (!changed) {
            QCoreApplication::processEvents();
        }
        closer.stop();
        closeMenusAndQuestions();
        turn();
    }

    int menusOpen = 0;  // changes made while a menu was open
};

struct Change {
    const char* name;
    std::function<void(LifetimeWindow&)> run;
};

std::vector<Change> everyChange() {
    return {
        {"a new scan", [](LifetimeWindow& w) { w.scanHome(); }},
        {"a scan replaced mid-way",
         [](LifetimeWindow& w) {
             w.model().startScan(w.home());
             QCoreApplication::processEvents();
             w.model().startScan(w.home() + "/Downloads");
             w.turn();
         }},
        {"a rescan",
         [](LifetimeWindow& w) {
             if (w.model().root() != nullptr) {
                 w.model().startScan(w.model().root()->url());
                 w.turn();
             }
         }},
        {"a move to the Trash",
         [](LifetimeWindow& w) {
             w.write("Downloads/old-installer.iso", 3'000'000, 'o');
             w.scanHome();
             if (FileNode* file = w.model().nodeForURL(w.home() + "/Downloads/old-installer.iso")) {
                 w.model().addToTray(*file, false);
                 w.model().moveTrayToTrash();
             }
             w.turn();
         }},
        {"a cancel",
         [](LifetimeWindow& w) {
             w.model().startScan(w.home());
             QCoreApplication::processEvents();
             w.model().cancelScan();
             w.turn();
         }},
        {"a volume mounted and unmounted",
         [](LifetimeWindow& w) {
             w.fixture.volumes.push_back({"/media/ann/USB", "USB", 64'000'000'000, 3'000'000'000});
             w.model().refreshVolumes();
             w.turn();
             w.fixture.volumes.pop_back();
             w.model().refreshVolumes();
             w.turn();
         }},
        {"a duplicate-search progress report",
         [](LifetimeWindow& w) {
             for (const double fraction : {0.25, 0.5, 0.75}) {
                 ModelStates(w.model()).setDuplicateState(
                     AppModel::DuplicateState::running(fraction));
                 QCoreApplication::processEvents();
             }
             w.model().startDuplicateSearch();
             w.turn();
         }},
        {"the apps list arriving",
         [](LifetimeWindow& w) {
             ModelStates(w.model()).setAppsState(AppModel::AppsState::loading);
             QCoreApplication::processEvents();
             ModelStates(w.model()).setApps(
                 testing::sampleFlatpakApps("/home/ann/.config/gimp/gimprc"));
             ModelStates(w.model()).setAppsState(AppModel::AppsState::loaded);
             w.turn();
         }},
    };
}

struct Screen {
    AppModel::Tool tool;
    AppModel::Visualization view;
};

std::vector<Screen> everyScreen() {
    std::vector<Screen> screens;
    for (const AppModel::Tool tool : AppModel::allTools) {
        if (tool == AppModel::Tool::map) {
            for (const AppModel::Visualization view : AppModel::allVisualizations) {
                screens.push_back({tool, view});
            }
        } else {
            screens.push_back({tool, AppModel::Visualization::sunburst});
        }
    }
    return screens;
}

class WindowLifetimeOnEveryScreen : public ::testing::TestWithParam<Screen> {};

// Every screen, with an item hovered, selected and in the tray, the pointer over the sidebar and
// menus open, goes through every change the model announces, with events handled between them:
// nothing may read a tree, a list or a widget that has gone (the sanitizer build reports any read
// of freed memory, and a menu whose parent went while it ran its own loop ends the program).
TEST_P(WindowLifetimeOnEveryScreen, LivesThroughEveryChangeOfTheModel) {
    const Screen screen = GetParam();
    LifetimeWindow w;
    ModelStates(w.model()).setApps(testing::sampleFlatpakApps("/home/ann/.config/gimp/gimprc"));
    ModelStates(w.model()).setAppsState(AppModel::AppsState::loaded);
    w.app->showSettings();
    ASSERT_NE(w.app->settingsWindow(), nullptr);
    for (const Change& change : everyChange()) {
        SCOPED_TRACE(change.name);
        w.scanHome();
        ASSERT_EQ(w.model().phase(), AppModel::Phase::done);
        // The overview is made and kept before the screen under test takes its place.
        w.model().setTool(AppModel::Tool::overview);
        w.turn();
        w.model().mapState().setVisualization(screen.view);
        w.model().setTool(screen.tool);
        w.turn();
        if (screen.tool == AppModel::Tool::apps) {
            w.model().setSelectedAppID(w.model().apps().front().url);
            w.turn();
        }
        w.decorate();
        const auto askToUninstall = [&] {
            if (auto* apps = w.window->detail()->findChild<AppsScreen*>();
                apps != nullptr && apps->isVisible() && apps->detail() != nullptr) {
                apps->detail()->requestUninstall();
            }
        };
        w.withMenusOpen([&] { change.run(w); }, askToUninstall);
    }
    EXPECT_EQ(w.menusOpen, static_cast<int>(everyChange().size()));
}

INSTANTIATE_TEST_SUITE_P(
    WindowLifetime, WindowLifetimeOnEveryScreen, ::testing::ValuesIn(everyScreen()),
    [](const ::testing::TestParamInfo<Screen>& info) {
        const QString tool = QVariant::fromValue(info.param.tool).toString();
        if (info.param.tool != AppModel::Tool::map) {
            return tool.toStdString();
        }
        return (tool + QVariant::fromValue(info.param.view).toString()).toStdString();
    });

// A refresh updates the sidebar's rows in place: the row with the focus and the row under the
// pointer stay the same widgets through progress reports and a volume coming and going.
TEST(WindowLifetime, TheSidebarKeepsItsRowsFocusAndHoverAcrossRefreshes) {
    LifetimeWindow w;
    w.scanHome();
    SidebarView& sidebar = *w.window->sidebar();
    const std::vector<SidebarRow*> before = sidebar.rows();
    ASSERT_GE(before.size(), 3U);
    SidebarRow* focused = before[1];
    focused->setFocus(Qt::TabFocusReason);
    QApplication::setActiveWindow(w.window);
    const QString title = focused->content().title;
    for (const double fraction : {0.1, 0.2, 0.3}) {
        ModelStates(w.model()).setDuplicateState(AppModel::DuplicateState::running(fraction));
        w.turn();
    }
    w.fixture.volumes.push_back({"/media/ann/USB", "USB", 64'000'000'000, 3'000'000'000});
    w.model().refreshVolumes();
    w.turn();
    const std::vector<SidebarRow*> during = sidebar.rows();
    EXPECT_EQ(during.size(), before.size() + 1) << "the new volume has a row";
    w.fixture.volumes.pop_back();
    w.model().refreshVolumes();
    w.turn();
    EXPECT_EQ(sidebar.rows(), before) << "the same widgets, in the same order";
    EXPECT_EQ(focused->content().title, title);
    EXPECT_TRUE(focused->hasFocus());
}

// Before any scan: a disk mounted and unmounted under the pointer leaves the card of a volume
// still mounted in place, hovered, and the cards of the others come and go.
TEST(WindowLifetime, TheWelcomeScreenKeepsTheCardOfAVolumeStillMounted) {
    LifetimeWindow w;
    w.turn();
    const auto cards = [&] { return w.window->detail()->findChildren<VolumeCard*>(); };
    const auto startupCard = [&]() -> VolumeCard* {
        for (VolumeCard* card : cards()) {
            if (card->volume().url == "/") {
                return card;
            }
        }
        return nullptr;
    };
    const qsizetype shown = cards().size();
    VolumeCard* card = startupCard();
    ASSERT_NE(card, nullptr);
    QTest::mouseMove(card, card->rect().center());
    card->setHovering(true);
    w.fixture.volumes.push_back({"/media/ann/USB", "USB", 64'000'000'000, 3'000'000'000});
    w.model().refreshVolumes();
    w.turn();
    EXPECT_EQ(cards().size(), shown + 1);
    w.fixture.volumes.pop_back();
    w.fixture.volumes.front().available -= 1'000'000;
    w.model().refreshVolumes();
    w.turn();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(cards().size(), shown);
    EXPECT_EQ(startupCard(), card);
    EXPECT_EQ(card->volume().available, w.fixture.volumes.front().available) << "new figures";
    EXPECT_GT(card->hoverProgress(), 0);
}

}  // namespace
}  // namespace velmora
