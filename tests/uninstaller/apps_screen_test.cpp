/*
 * Drives an `AppsScreen` against a real `AppModel` and checks what the user would see: the listed
 * apps, the detail, the result banner, the focus and the layout. Each test puts the model into a
 * state through `ModelStates`, builds the screen over the model's app list and a `ModelAppsLink`,
 * and calls `rebuildNow` before it reads results that depend on the model. Input goes in through
 * the screen's setters or its child widgets, and clicks and keys are checked by their effect on
 * the model or the focus. Search and sort order belong to the screen, while the selected app
 * belongs to the model, so a selection can outlive a search that hides it.
 */
#include "uninstaller/apps_screen.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "kit/painted_list.hpp"
#include "kit/screen_widgets.hpp"
#include "kit/slide_in_box.hpp"
#include "model/app_model.hpp"
#include "support/layout_faults.hpp"
#include "support/model_states.hpp"
#include "tests/kit/motion_on.hpp"
#include "tests/model/model_fixture.hpp"
#include "uninstaller/banner.hpp"
#include "uninstaller/model_apps_link.hpp"

namespace velmora {
namespace {

// The path is built from the name alone, so two apps in one list need different names. The size
// plays no part in it: `app("Zulu", 0).url` equals the path of `app("Zulu", 100)`.
InstalledApp app(const std::string& name, std::int64_t size) {
    InstalledApp result;
    result.name = name;
    result.url = "/home/ann/Applications/" + name + ".app";
    result.size = size;
    return result;
}

// The order of the members matters: the model is built from the fixture's environment and the link
// from the model, and they are destroyed in reverse. A test declares its screen after this object,
// so the screen goes first.
struct ScreenFixture {
    testing::ModelFixture fixture;
    AppModel model{fixture.environment()};
    ModelAppsLink link{model};
    AppDetailPorts ports() {
        AppDetailPorts ports;
        // The lambda keeps its own copy of `fixture.now` and dereferences it on each call, so it
        // gives the time at the moment of asking rather than the time when the ports were made.
        ports.now = [now = fixture.now] { return *now; };
        ports.home = "/home/ann";
        return ports;
    }
};

TEST(AppsScreen, ListFollowsTheModelAndKeepsItsOwnSortAndSearch) {
    ScreenFixture s;
    ModelStates(s.model).setApps({app("Small", 10), app("Big", 100), app("Middle", 50)});
    ModelStates(s.model).setAppsState(AppModel::AppsState::loaded);
    AppsScreen screen(s.model.installedApps(), s.link, s.ports());
    screen.rebuildNow();
    // Reads `shown()` afresh on each call, so the same lambda serves after every change of order,
    // search or selection.
    auto names = [&] {
        std::vector<std::string> result;
        for (const InstalledApp* shown : screen.shown()) {
            result.push_back(shown->name);
        }
        return result;
    };
    // Without a chosen order the largest app comes first: 100, 50, 10, although the model was
    // given Small first.
    EXPECT_EQ(names(), (std::vector<std::string>{"Big", "Middle", "Small"}));
    EXPECT_EQ(screen.detail(), nullptr);

    screen.setSort(AppSort::name);
    // The letter occurs in "Middle" and "Small" but not in "Big", so two of the three apps remain,
    // now ordered by name.
    screen.setQuery("l");
    EXPECT_EQ(names(), (std::vector<std::string>{"Middle", "Small"}));

    // A selection hidden by the search keeps its detail.
    s.model.setSelectedAppID(s.model.apps()[1].url);
    // Index 1 counts in the order given to the model, where Big is second; the screen's own list
    // does not hold Big at this point.
    screen.rebuildNow();
    ASSERT_NE(screen.detail(), nullptr);
    EXPECT_EQ(screen.detail()->app().name, "Big");
    EXPECT_EQ(names(), (std::vector<std::string>{"Middle", "Small"}));
}

// The keyboard's row is an app, not a place in the list: Return chooses the app the ring is on.
TEST(AppsScreen, TheKeyboardsRowStaysOnItsAppWhenTheListChanges) {
    ScreenFixture s;
    ModelStates(s.model).setApps({app("Alpha", 10), app("Zulu", 100), app("Middle", 50)});
    ModelStates(s.model).setAppsState(AppModel::AppsState::loaded);
    AppsScreen screen(s.model.installedApps(), s.link, s.ports());
    screen.rebuildNow();
    auto* list = screen.findChild<PaintedList*>();
    ASSERT_NE(list, nullptr);
    // By size the first row is Zulu with 100. The assertion below pins that down, since the later
    // row numbers only mean something if the ring starts on Zulu.
    list->setCurrentRow(0);
    ASSERT_EQ(screen.shown()[0]->name, "Zulu");

    screen.setSort(AppSort::name);
    EXPECT_EQ(list->currentRow(), 2) << "Alpha, Middle, Zulu";

    // A new listing, with an app more above it: the same app, by its path.
    ModelStates(s.model).setApps(
        {app("Alpha", 10), app("Beta", 20), app("Zulu", 100), app("Middle", 50)});
    // By name the list is now Alpha, Beta, Middle, Zulu, so the added Beta pushes Zulu from row 2
    // to row 3.
    screen.rebuildNow();
    EXPECT_EQ(list->currentRow(), 3);

    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(s.model.selectedAppID(), app("Zulu", 0).url);
}

// A search that finds nothing says so in the list, and shows no detail of an app it hides.
TEST(AppsScreen, ASearchThatFindsNothingSaysSoAndShowsNoDetail) {
    ScreenFixture s;
    ModelStates(s.model).setApps({app("Small", 10), app("Big", 100)});
    ModelStates(s.model).setAppsState(AppModel::AppsState::loaded);
    s.model.setSelectedAppID(s.model.apps()[1].url);
    AppsScreen screen(s.model.installedApps(), s.link, s.ports());
    screen.resize(1000, 700);
    // `isVisible` is true only when the parents are shown too, so without this the later check
    // that the label appears could not pass.
    screen.show();
    screen.rebuildNow();
    auto* noMatch = screen.findChild<QLabel*>("noMatch");
    ASSERT_NE(noMatch, nullptr);
    EXPECT_FALSE(noMatch->isVisible());
    ASSERT_NE(screen.detail(), nullptr);

    // The query looks like markup on purpose: the label must show the typed characters as they
    // are, which is why its text format is checked as well as its text.
    screen.setQuery("<b>zz</b>");
    EXPECT_TRUE(screen.shown().empty());
    EXPECT_TRUE(noMatch->isVisible());
    EXPECT_EQ(noMatch->text(), QString("No app's name contains “<b>zz</b>”."));
    EXPECT_EQ(noMatch->textFormat(), Qt::PlainText);
    EXPECT_EQ(screen.detail(), nullptr);

    // Nothing is selected anew here. The model still holds Big as the selection, so the detail
    // returns as soon as the search finds Big again.
    screen.setQuery("Bi");
    EXPECT_FALSE(noMatch->isVisible());
    ASSERT_NE(screen.detail(), nullptr);
    EXPECT_EQ(screen.detail()->app().name, "Big");
}

// Another tool and back: the search, the order and the detail's choice start afresh.
TEST(AppsScreen, SwitchingToAnotherToolAndBackStartsAfresh) {
    ScreenFixture s;
    InstalledApp big = app("Big", 100);
    big.leftovers = {Leftover{.url = "/home/ann/.config/Big", .size = 5}};
    ModelStates(s.model).setApps({app("Small", 10), big});
    ModelStates(s.model).setAppsState(AppModel::AppsState::loaded);
    s.model.setSelectedAppID(big.url);
    AppsScreen screen(s.model.installedApps(), s.link, s.ports());
    screen.show();
    screen.rebuildNow();
    screen.setSort(AppSort::name);
    // Typed into the field rather than set with `setQuery`, because the test later checks that the
    // field itself has been emptied.
    screen.findChild<QLineEdit*>("appSearch")->setText("Bi");
    ASSERT_NE(screen.detail(), nullptr);
    // Unticks the app's only leftover, which gives the detail a choice of its own that can be seen
    // to be forgotten.
    screen.detail()->setChosen("/home/ann/.config/Big", false);
    ASSERT_EQ(screen.detail()->unchecked().size(), 1U);

    // Hiding and showing the screen stands for the switch to another tool and back.
    screen.hide();
    screen.show();
    QApplication::processEvents();
    EXPECT_EQ(screen.findChild<QLineEdit*>("appSearch")->text(), QString());
    EXPECT_EQ(screen.sort(), AppSort::size);
    EXPECT_EQ(screen.shown().size(), 2U);
    // The selection lives in the model and survives the switch, so a detail is still there; only
    // its unticked leftover is back to chosen.
    ASSERT_NE(screen.detail(), nullptr);
    EXPECT_TRUE(screen.detail()->unchecked().empty());
}

TEST(AppsScreen, BackOnlyBeforeAScanAndTheBannerCloses) {
    ScreenFixture s;
    ModelStates(s.model).setAppsState(AppModel::AppsState::loaded);
    ModelStates(s.model).setLastUninstall(QString("done"));
    AppsScreen screen(s.model.installedApps(), s.link, s.ports());
    screen.rebuildNow();
    EXPECT_NE(screen.findChild<QPushButton*>("backButton"), nullptr);
    auto* close = screen.findChild<QToolButton*>("closeBanner");
    ASSERT_NE(close, nullptr);
    // The click has to reach the model: the stored result is cleared there, not merely hidden on
    // the screen.
    close->click();
    EXPECT_FALSE(s.model.lastUninstall());

    ModelStates(s.model).setPhase(AppModel::Phase::done);
    screen.rebuildNow();
    QApplication::processEvents();
    EXPECT_EQ(screen.findChild<QPushButton*>("backButton"), nullptr);
}

TEST(AppsScreen, TheResultBannerSlidesInFromTheTopAndOutAgain) {
    ScreenFixture s;
    ModelStates(s.model).setAppsState(AppModel::AppsState::loaded);
    AppsScreen screen(s.model.installedApps(), s.link, s.ports());
    screen.resize(1000, 700);
    screen.show();
    auto* banner = screen.findChild<SlideInBox*>("resultBanner");
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->isHidden());
    // Must be in place before the result arrives, as the slide is to be caught halfway. The checks
    // below want a fraction strictly between 0 and 1.
    testing::MotionOn motion;
    ModelStates(s.model).setLastUninstall(QString("Foo was moved to the Trash."));
    screen.rebuildNow();
    ASSERT_TRUE(testing::springAt(banner, "slide", 120));
    EXPECT_GT(banner->fraction(), 0);
    EXPECT_LT(banner->fraction(), 1);
    // The content starts above its box and moves down, so its `y` is negative during the slide and
    // 0 at rest.
    EXPECT_LT(banner->content()->y(), 0) << "it comes down from the top edge";
    testing::springToEnd(banner, "slide");
    EXPECT_EQ(banner->content()->y(), 0);

    screen.findChild<QToolButton*>("closeBanner")->click();
    // The model has already dropped the result here, yet the banner must keep its content until
    // the slide out has ended; only then is the button gone.
    screen.rebuildNow();
    ASSERT_TRUE(testing::springAt(banner, "slide", 120));
    EXPECT_NE(screen.findChild<QToolButton*>("closeBanner"), nullptr) << "seen while it leaves";
    testing::springToEnd(banner, "slide");
    EXPECT_TRUE(banner->isHidden());
    EXPECT_EQ(screen.findChild<QToolButton*>("closeBanner"), nullptr);
}

// The banner sits above the list and comes before it in Tab order, also when it appears after
// the screen was made; closing it from the keyboard hands the focus on to the search field.
TEST(AppsScreen, TheBannerComesBeforeTheListInTabOrder) {
    ScreenFixture s;
    ModelStates(s.model).setAppsState(AppModel::AppsState::loaded);
    AppsScreen screen(s.model.installedApps(), s.link, s.ports());
    screen.resize(1000, 700);
    screen.show();
    QApplication::processEvents();
    // Set only after the screen has been shown, so the banner has to take its place in a Tab order
    // that already exists.
    ModelStates(s.model).setLastUninstall(QString("Foo was moved to the Trash."));
    screen.rebuildNow();
    auto* close = screen.findChild<QToolButton*>("closeBanner");
    auto* search = screen.findChild<QLineEdit*>("appSearch");
    ASSERT_NE(close, nullptr);
    ASSERT_NE(search, nullptr);
    // Follows Qt's focus chain as the Tab key would, passing over widgets that take no Tab focus,
    // are hidden within the screen or are disabled. The chain is a ring, so the walk also ends
    // when it comes back to `from`, which is then the result.
    const auto nextStop = [&](QWidget* from) {
        QWidget* next = from->nextInFocusChain();
        while (next != from && (!(next->focusPolicy() & Qt::TabFocus) ||
                                !next->isVisibleTo(&screen) || !next->isEnabled())) {
            next = next->nextInFocusChain();
        }
        return next;
    };
    EXPECT_EQ(nextStop(close), search);

    // A widget has the keyboard focus only in the active window, so the `hasFocus` checks depend
    // on this.
    screen.activateWindow();
    close->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(close->hasFocus());
    close->click();
    EXPECT_TRUE(search->hasFocus());
}

TEST(AppsScreen, RefreshIsOffWhileLoading) {
    ScreenFixture s;
    ModelStates(s.model).setAppsState(AppModel::AppsState::loading);
    AppsScreen screen(s.model.installedApps(), s.link, s.ports());
    screen.rebuildNow();
    auto* refresh = screen.findChild<QToolButton*>("refreshButton");
    ASSERT_NE(refresh, nullptr);
    EXPECT_FALSE(refresh->isEnabled());
    EXPECT_EQ(screen.detail(), nullptr);
}

// In the smallest main window the screen has 799 × 659 beside the narrowest sidebar (under the
// menu bar). Whatever the chosen app shows, nothing overlaps and no text is cut there.
TEST(AppsScreen, TheDetailFitsBesideTheListInTheSmallestWindow) {
    struct Case {
        // Serves as the trace text on a failure and also decides which app name the case uses.
        const char* name;
        bool running;
        bool quitFailed;
        bool needsAdmin;
        bool banner;
    };
    const Case cases[] = {
        {"a short name", false, false, false, false},
        {"a long name, running", true, false, false, false},
        {"a long name whose quit failed", true, true, false, true},
        {"a long name that needs the administrator", false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new model and screen for each case, so no selection, banner or failed quit carries
        // over to the next one.
        ScreenFixture s;
        // The comparison goes through `string_view` because `==` on two `const char*` would
        // compare addresses, not text.
        InstalledApp chosen = app(
            std::string_view(c.name) == "a short name" ? "Notes" : "GNU Image Manipulation Program",
            1'350'000'000);
        chosen.version = "2.10.38";
        chosen.needsAdmin = c.needsAdmin;
        // A long path, a large size and a long name in `sharedWith` together make the leftover's
        // row as hard to fit as the test can.
        Leftover data;
        data.url = "/home/ann/.var/app/org.gimp.GIMP/config/with/a/long/path/to/cut";
        data.kind = Leftover::Kind::container;
        data.size = 42'000'000'000;
        data.sharedWith = "Another App With A Long Name";
        chosen.leftovers = {data};
        ModelStates(s.model).setApps({chosen, app("VLC", 240'000'000)});
        ModelStates(s.model).setAppsState(AppModel::AppsState::loaded);
        s.model.setSelectedAppID(chosen.url);
        if (c.banner) {
            ModelStates(s.model).setLastUninstall(
                QString("“VLC” and what it left behind went to the Trash."));
        }
        AppDetailPorts ports = s.ports();
        // Gives a running instance on every call, also after the request to quit, so the app never
        // seems to end and the quit counts as failed. Holding `c` by reference is fine, as `cases`
        // outlives the screen.
        ports.runningInstances = [&c](const InstalledApp&) {
            std::vector<std::shared_ptr<RunningInstance>> running;
            if (c.running) {
                running.push_back(std::make_shared<RunningInstance>(7, "/x", FileDescriptor()));
            }
            return running;
        };
        // With no wait before the recheck, its result can arrive during the few event passes below
        // instead of after a real delay.
        ports.quitRecheck = std::chrono::milliseconds(0);
        AppsScreen screen(s.model.installedApps(), s.link, ports);
        screen.rebuildNow();
        ASSERT_NE(screen.detail(), nullptr);
        if (c.quitFailed) {
            screen.detail()->quitRunning();
        }
        screen.resize(799, 659);
        screen.show();
        // Several passes, because handling one event can queue another, such as a new layout after
        // the quit notice changes.
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
        }
        EXPECT_EQ(screen.detail()->quitFailed(), c.quitFailed);
        // The faults below are looked for at a width of 799, so the screen must not ask for more
        // than that.
        EXPECT_LE(screen.minimumSizeHint().width(), 799);
        // `ADD_FAILURE` does not stop the test, so one run reports all the faults of a case and
        // still goes on to the next.
        for (const std::string& fault : testing::LayoutFaults::of(&screen)) {
            ADD_FAILURE() << fault;
        }
        // The running notice is read whole: beside its Quit button it would be cut at its
        // four lines, so the button goes under it.
        for (const QWidget* widget : screen.findChildren<QWidget*>()) {
            // Picks the notice by its wording, since the result banner is a visible message too.
            // That one speaks of the Trash and has no "quit" in it, so it is passed over.
            const auto* banner = dynamic_cast<const Banner*>(widget);
            if (banner == nullptr || !banner->isVisible() ||
                !banner->message().contains("quit", Qt::CaseInsensitive)) {
                continue;
            }
            EXPECT_TRUE(banner->actionBelow());
            for (const QWidget* child : banner->findChildren<QWidget*>()) {
                if (const auto* text = dynamic_cast<const ClampedText*>(child)) {
                    // Wraps the text again at the width it really got and counts the lines; more
                    // than `messageLines` would mean that its end is cut off.
                    EXPECT_LE(
                        ClampedText::lines(text->text(), text->font(), text->width(), 0).size(),
                        Banner::messageLines);
                }
            }
        }
    }
}

}  // namespace
}  // namespace velmora
