/*
 * Tests the uninstall detail and its sheet as live Qt widgets over fakes. A DetailFixture holds
 * the fake world, the running instances and the sessions made; its ports read and fill these, so a
 * test changes the fixture, drives the widget and looks at both. The sheet tests skip the detail
 * and build an UninstallSheet on a session from the same world. Results that come back through the
 * event loop show only after processEvents, so the order of act, pump and expect matters. Tests
 * that start a removal add the app's path to the world first.
 */
#include "uninstaller/app_detail.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "kit/byte_counter.hpp"
#include "kit/elided_label.hpp"
#include "kit/fade_in.hpp"
#include "kit/screen_widgets.hpp"
#include "support/desktop_font_size.hpp"
#include "tests/kit/motion_on.hpp"
#include "tests/uninstaller/fake_uninstall_world.hpp"
#include "uninstaller/fitted_figure.hpp"
#include "uninstaller/uninstall_sheet.hpp"

namespace velmora {
namespace {

using namespace std::chrono_literals;
using testing::FakeUninstallWorld;

// The app the tests start from: 1000 bytes and two leftovers of 100 bytes each. The second names
// "Bar" as another user, so the default choice leaves it out and keeps the first. Tests that need
// another kind, size or name change their own copy.
InstalledApp fooApp() {
    InstalledApp app;
    app.url = "/home/u/Applications/Foo.app";
    app.name = "Foo";
    app.size = 1000;
    Leftover mine;
    mine.url = "/home/u/.config/Foo";
    mine.size = 100;
    // Copied once the size is set, so the two leftovers differ only in the fields set below.
    Leftover shared = mine;
    shared.url = "/home/u/.config/Shared";
    shared.sharedWith = "Bar";
    app.leftovers = {mine, shared};
    return app;
}

// The detail over fakes: running instances the test sets, a session over the fake world.
struct DetailFixture {
    // Stands in for the disk and for the helpers that remove things. Paths not added here do not
    // exist for a session.
    FakeUninstallWorld world;
    // Read again at each check, so emptying it after the detail is built is how a test makes the
    // app quit.
    std::vector<std::shared_ptr<RunningInstance>> running;
    // Counts the quit requests. The fake does not touch `running`, so an app that was asked to
    // quit goes on running.
    int terminated = 0;
    // Keeps each session made through the port, in order, so that a test can read its step and
    // leftovers after the detail started it.
    std::vector<std::shared_ptr<UninstallSession>> sessions;

    // The lambdas capture `this`, so the fixture must stay in place and outlive the widgets that
    // use its ports; each test therefore declares it first. `inBackground` is not set here, and
    // the check then has its answer before the call returns.
    AppDetailPorts ports() {
        AppDetailPorts ports;
        ports.runningInstances = [this](const InstalledApp&) { return running; };
        ports.terminate = [this](const RunningInstance&) {
            // Reports the request as delivered although nothing stops, which is the case of an app
            // that ignores it.
            ++terminated;
            return true;
        };
        ports.makeSession = [this](const InstalledApp& app, std::vector<Leftover> leftovers) {
            // The session is stored before it is returned, so `sessions.size()` is also the number
            // of uninstalls started.
            sessions.push_back(world.session(app, std::move(leftovers)));
            return sessions.back();
        };
        ports.now = [] { return InstalledApp::Date{} + 1'000'000'000s; };
        ports.home = "/home/u";
        // Says yes at once, so `requestUninstall` goes straight on to the session. A test of the
        // question itself has to clear this port.
        ports.confirm = [](QWidget*, const QString&, const QString&) { return true; };
        // Without a wait the re-check still does not run inside `quitRunning`: it comes with the
        // next processEvents, which lets a test look at the state before and after it.
        ports.quitRecheck = 0ms;
        return ports;
    }
    std::shared_ptr<RunningInstance> instance() {
        // The fake ports ignore what is in the instance; its presence in `running` is what makes
        // the app count as running.
        return std::make_shared<RunningInstance>(4242, "/x", FileDescriptor());
    }
};

// Follows one app from running, through a quit it ignores, to gone. The uninstall must stay
// blocked until a check finds no instance, whatever the quit request returned.
TEST(AppDetail, RunningBlocksTheUninstallUntilTheAppIsGone) {
    DetailFixture fixture;
    fixture.running = {fixture.instance()};
    AppDetail detail(fooApp(), fixture.ports());
    EXPECT_TRUE(detail.isRunning());
    EXPECT_FALSE(detail.isUninstallEnabled());

    // Quit is ignored: after the re-check the banner says so.
    detail.quitRunning();
    EXPECT_EQ(fixture.terminated, 1);
    // Too early to call it failed: the request was sent, but the re-check is still waiting in the
    // event loop.
    EXPECT_FALSE(detail.quitFailed());
    QApplication::processEvents();
    EXPECT_TRUE(detail.quitFailed());

    // The user quits it by hand: the next watch pass clears everything.
    fixture.running.clear();
    detail.checkRunning();
    // The check ran on this thread, so its result is already in place and no processEvents is
    // needed.
    EXPECT_FALSE(detail.isRunning());
    EXPECT_FALSE(detail.quitFailed());
    EXPECT_TRUE(detail.isUninstallEnabled());
}

// Closes the detail while its re-check is still queued. An unchanged number of passes after the
// pump shows that the queued call went away with the detail and did not run on a deleted widget.
TEST(AppDetail, ReCheckAfterQuitNeverTouchesAClosedDetail) {
    DetailFixture fixture;
    fixture.running = {fixture.instance()};
    int passes = 0;
    AppDetailPorts ports = fixture.ports();
    ports.runningInstances = [&](const InstalledApp&) {
        ++passes;
        return fixture.running;
    };
    auto detail = std::make_unique<AppDetail>(fooApp(), ports);
    detail->quitRunning();
    // Taken after `quitRunning`, so checks made by the constructor or by the quit itself do not
    // count.
    const int before = passes;
    detail.reset();
    QApplication::processEvents();
    EXPECT_EQ(passes, before);
}

// Gives each background job a real thread. The result takes two steps to arrive, and the test
// follows them in order: join makes sure the worker has finished and posted it, then processEvents
// delivers it on the main thread. Without the pump the detail would still show the old state.
TEST(AppDetail, TheRunningCheckRunsOffTheMainThreadAndLandsOnIt) {
    DetailFixture fixture;
    fixture.running = {fixture.instance()};
    // Atomic because the workers write it.
    std::atomic<int> offMain = 0;
    std::vector<std::thread> workers;
    AppDetailPorts ports = fixture.ports();
    const std::thread::id main = std::this_thread::get_id();
    ports.runningInstances = [&](const InstalledApp&) {
        offMain += std::this_thread::get_id() != main ? 1 : 0;
        return fixture.running;
    };
    ports.inBackground = [&](std::function<void()> work) { workers.emplace_back(std::move(work)); };
    AppDetail detail(fooApp(), ports);
    EXPECT_FALSE(detail.isRunning());  // nothing known until the pass comes back
    // A pass asked for while one is under way is dropped.
    detail.checkRunning();
    // The constructor already started a pass, so the extra call above must not have added a second
    // thread. This is an ASSERT because the next line indexes the vector.
    ASSERT_EQ(workers.size(), 1U);
    workers[0].join();
    QApplication::processEvents();
    EXPECT_EQ(offMain, 1);
    EXPECT_TRUE(detail.isRunning());
    EXPECT_FALSE(detail.isUninstallEnabled());

    // A pass whose detail closed meanwhile touches nothing.
    fixture.running.clear();
    // No worker runs at this point, so clearing `running` just above is no data race. The new
    // detail starts a pass of its own and is deleted before that pass is delivered.
    auto closing = std::make_unique<AppDetail>(fooApp(), ports);
    closing.reset();
    // The first worker was joined above, and joining it again would throw. Each of the others has
    // to be joined, since destroying a joinable std::thread ends the program.
    for (std::thread& worker : workers) {
        if (worker.joinable()) {
            worker.join();
        }
    }
    QApplication::processEvents();
    // The first detail still believes the app is running, as it has not asked since. This call
    // adds a new thread at the back of the vector, and its result corrects the state.
    detail.checkRunning();
    workers.back().join();
    QApplication::processEvents();
    EXPECT_FALSE(detail.isRunning());
    EXPECT_TRUE(detail.isUninstallEnabled());
}

// Goes the whole way from the default choice to the report. Of the two leftovers only
// /home/u/.config/Foo is ticked, so the session gets one, and the shared folder must still exist
// at the end.
TEST(AppDetail, DefaultChoiceAndUninstallStartTheSessionWithTheChosenLeftovers) {
    DetailFixture fixture;
    FakeUninstallWorld& world = fixture.world;
    world.add("/home/u/Applications/Foo.app");
    world.add("/home/u/.config/Foo");
    world.add("/home/u/.config/Shared");
    QWidget window;
    // The window owns the detail and is destroyed before the fixture, so the ports stay valid for
    // as long as the detail lives.
    auto* detail = new AppDetail(fooApp(), fixture.ports(), &window);
    EXPECT_EQ(detail->unchecked(), std::set<std::string>{"/home/u/.config/Shared"});

    detail->requestUninstall();
    ASSERT_EQ(fixture.sessions.size(), 1U);
    const auto& session = fixture.sessions[0];
    ASSERT_EQ(session->leftovers().size(), 1U);
    EXPECT_EQ(session->leftovers()[0].url, "/home/u/.config/Foo");
    // The fake world removes things at once: the session has finished by the time
    // `requestUninstall` returns.
    EXPECT_EQ(session->step(), UninstallSession::Step::done);
    ASSERT_NE(detail->sheet(), nullptr);
    // One session per confirmation while its sheet is up.
    detail->startUninstall();
    EXPECT_EQ(fixture.sessions.size(), 1U);

    // Only now does the test look for the report, after the sheet was told that the user is done;
    // exactly one must have reached the model.
    detail->sheet()->trigger(SheetAction::done);
    EXPECT_EQ(world.model->reports.size(), 1U);
    EXPECT_TRUE(world.exists("/home/u/.config/Shared"));
}

// The program's own confirmation: a name that looks like markup stays text, and Return alone (the
// default button) cancels.
TEST(AppDetail, TheConfirmationShowsNamesAsTextAndReturnCancels) {
    DetailFixture fixture;
    fixture.world.add("/home/u/Applications/Foo.app");
    InstalledApp app = fooApp();
    // Read as rich text, the unclosed tag would vanish from the question and the name would turn
    // italic, so finding it in the text is not enough: the formats are checked too.
    app.name = "<i>Evil & Co";
    AppDetailPorts ports = fixture.ports();
    // Without the port the detail has to ask with its own message box.
    ports.confirm = {};
    QWidget window;
    auto* detail = new AppDetail(app, ports, &window);
    window.show();
    detail->requestUninstall();
    // The question is open without a loop of its own: the detail goes on receiving events.
    auto* box = detail->findChild<QMessageBox*>(QStringLiteral("uninstallConfirmation"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    // QMessageBox has no accessor for this label, so it is found by the object name Qt gives it.
    // Its format is checked apart from that of the main text.
    auto* informative = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
    ASSERT_NE(informative, nullptr);
    EXPECT_EQ(informative->textFormat(), Qt::PlainText);
    EXPECT_TRUE(box->text().contains(QStringLiteral("<i>Evil & Co")));
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Cancel));
    // Becomes null when the box is deleted, whereas `box` itself would be left dangling after the
    // answer.
    const QPointer<QMessageBox> open = box;
    QTest::keyClick(box, Qt::Key_Return);
    // A deleteLater waits for an event loop to take over, and a test body does not run in one.
    // Sending the deferred deletes by hand carries it out now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(open.isNull()) << "an answered question is gone";
    EXPECT_TRUE(fixture.sessions.empty()) << "Return must not uninstall";
}

// Calls `startUninstall` directly, which skips the question. `needsAdmin` leads the session to
// `finderRemovingApp`, and it stays there because the fake world only records the request until a
// test answers it.
TEST(AppDetail, ProtectedAppStartsWithThePasswordPrompt) {
    DetailFixture fixture;
    fixture.world.add("/home/u/Applications/Foo.app");
    QWidget window;
    InstalledApp app = fooApp();
    app.needsAdmin = true;
    auto* detail = new AppDetail(app, fixture.ports(), &window);
    detail->startUninstall();
    ASSERT_EQ(fixture.sessions.size(), 1U);
    EXPECT_EQ(fixture.sessions[0]->step(), UninstallSession::Step::finderRemovingApp);
    EXPECT_EQ(fixture.world.requests.size(), 1U);
}

// A long name is cut in the title and in the buttons that name the app (one ellipsis, the
// whole title in the tooltip), so a narrow detail keeps them whole; a short name stays as it is.
TEST(AppDetail, LongNamesAreCutInItsTitleAndButtons) {
    struct Case {
        const char* name;
        const char* uninstall;
        const char* quit;
    };
    // "GNU Image Manipulation Program" is cut to its first 11 characters and an ellipsis.
    // "Uninstall Foo…" ends in an ellipsis of its own; with a cut name the two must become one.
    // "Quit Foo" has none, so an ellipsis there comes from the cut alone.
    const Case cases[] = {
        {"Foo", "Uninstall Foo…", "Quit Foo"},
        {"GNU Image Manipulation Program", "Uninstall GNU Image M…", "Quit GNU Image M…"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DetailFixture fixture;
        fixture.running = {fixture.instance()};
        InstalledApp app = fooApp();
        app.name = c.name;
        AppDetail detail(app, fixture.ports());
        auto* uninstall = detail.findChild<QPushButton*>("uninstallButton");
        ASSERT_NE(uninstall, nullptr);
        EXPECT_EQ(uninstall->text(), QString::fromUtf8(c.uninstall));
        QPushButton* quit = nullptr;
        // This button is found by its text, so the ASSERT below also fails when the word "Quit" is
        // gone from the banner.
        for (auto* button : detail.findChildren<QPushButton*>()) {
            if (button->text().startsWith("Quit")) {
                quit = button;
            }
        }
        ASSERT_NE(quit, nullptr);
        EXPECT_EQ(quit->text(), QString::fromUtf8(c.quit));
        // Wrapped in a string_view because comparing two char pointers would compare addresses.
        // Only a cut name may appear in the tooltip: a short one is already whole on the button.
        const bool cut = std::string_view(c.name) != "Foo";
        EXPECT_EQ(uninstall->toolTip().contains(QString::fromUtf8(c.name)), cut);
        EXPECT_EQ(quit->toolTip().contains(QString::fromUtf8(c.name)), cut);
        auto* title = detail.findChild<ElidedLabel*>("appName");
        ASSERT_NE(title, nullptr);
        // The title keeps the whole name as its text, unlike the buttons, whose text itself is
        // shortened.
        EXPECT_EQ(title->text(), QString::fromUtf8(c.name));
    }
}

// Beside the list in a small window the three sizes share little width: a figure is drawn
// smaller rather than cut, and never below its floor.
TEST(AppDetail, SizeFiguresShrinkToTheirBoxRatherThanCut) {
    DetailFixture fixture;
    InstalledApp app = fooApp();
    app.size = 123'456'000'000;
    AppDetail detail(app, fixture.ports());
    // Starts wide, so that the font drawn here is the full one the narrower widths are measured
    // against.
    detail.resize(1000, 600);
    detail.show();
    QApplication::processEvents();
    const auto figures = detail.findChildren<FittedFigure*>();
    ASSERT_EQ(figures.size(), 3);
    FittedFigure* figure = figures.front();
    const QFont full = figure->font();
    EXPECT_EQ(figure->shownFont(), full) << "wide enough";
    const int natural = figure->sizeHint().width();
    // The extra pixel allows for rounding the scaled width to whole pixels.
    EXPECT_LE(figure->minimumSizeHint().width(), natural * figure->smallestScale() + 1);
    // Tries one pixel too narrow, three quarters, and the least width the figure asks for: a
    // natural width of 120 gives 119, 90 and the minimum. At each the font must have shrunk, have
    // kept above its floor, and let the text fit.
    for (const int width : {natural - 1, natural * 3 / 4, figure->minimumSizeHint().width()}) {
        // Resized by hand and read at once, before the layout gets a turn to give the figure its
        // old width back.
        figure->resize(width, figure->height());
        const QFont shown = figure->shownFont();
        EXPECT_LT(shown.pixelSize(), full.pixelSize()) << width;
        // Pixel sizes are whole numbers, hence the floor: 25 pixels at a scale of 0.5 may be drawn
        // at 12.
        EXPECT_GE(shown.pixelSize(), std::floor(full.pixelSize() * figure->smallestScale()));
        EXPECT_LE(QFontMetricsF(shown).horizontalAdvance(figure->text()), width) << width;
    }
}

// By default the total is 10 MB for the app plus 5 MB for the ticked leftover, 15 MB. Ticking the
// shared one adds 40 MB, so the figure has to count from 15 to 55 MB.
TEST(AppDetail, ChangedSizesCountToTheirNewValue) {
    DetailFixture fixture;
    InstalledApp app = fooApp();
    app.size = 10'000'000;
    app.leftovers[0].size = 5'000'000;
    app.leftovers[1].size = 40'000'000;
    AppDetail detail(app, fixture.ports());
    detail.resize(800, 700);
    detail.show();
    // Motion comes on after the detail is shown, so that the count found below belongs to the
    // changed choice and not to the first display.
    testing::MotionOn motion;
    detail.setChosen(app.leftovers[1].url, true);
    // Only what you get back changed: the app and all it left behind stay.
    const auto counting = detail.findChildren<SpringAnimation*>(
        QStringLiteral("velmora_spring_") + QString::fromLatin1(ByteCounter::animationKey));
    // The animation is a child of the widget it moves, so its parent leads to the size fact that
    // is counting.
    ASSERT_EQ(counting.size(), 1U);
    const QObject* total = counting[0]->parent();
    // The figure of a size fact.
    const auto value = [total] { return total->findChildren<FittedFigure*>()[0]->text(); };
    EXPECT_EQ(value(), QStringLiteral("15 MB")) << "it starts where it stood";
    ASSERT_TRUE(testing::springAt(total, ByteCounter::animationKey, 150));
    // Part of the way the figure shows neither end, which proves that it counts and does not jump.
    EXPECT_NE(value(), QStringLiteral("15 MB"));
    EXPECT_NE(value(), QStringLiteral("55 MB"));
    testing::springToEnd(total, ByteCounter::animationKey);
    EXPECT_EQ(value(), QStringLiteral("55 MB"));
}

// The protected app holds the sheet at `finderRemovingApp`. Showing the app again rebuilds that
// same step and must not fade; choosing to do it by hand moves on to `waitingForApp` and must.
TEST(UninstallSheet, ANewStepFadesInButARebuildWithinTheStepDoesNot) {
    DetailFixture fixture;
    fixture.world.add("/home/u/Applications/Foo.app");
    InstalledApp app = fooApp();
    app.needsAdmin = true;
    auto session = fixture.world.session(app, {});
    session->askFinderForApp();
    QWidget window;
    auto* sheet = new UninstallSheet(session, &window);
    sheet->show();
    // Lists the children anew on each call, since a rebuild may replace the widgets seen before.
    const auto fading = [&] {
        const auto widgets = sheet->findChildren<QWidget*>();
        return std::find_if(widgets.begin(), widgets.end(),
                            [](const QWidget* w) { return isFading(w); }) != widgets.end();
    };
    testing::MotionOn motion;
    sheet->trigger(SheetAction::showAppAgain);
    QApplication::processEvents();
    EXPECT_FALSE(fading());

    sheet->trigger(SheetAction::doItByHand);
    QApplication::processEvents();
    ASSERT_EQ(session->step(), UninstallSession::Step::waitingForApp);
    EXPECT_TRUE(fading());
    // Which widget carries the fade is the sheet's own affair, so the end is forced on each of
    // them.
    for (QWidget* w : sheet->findChildren<QWidget*>()) {
        testing::springToEnd(w, "fadeIn");
    }
    EXPECT_FALSE(fading());
    // Ends the wait for the app, so that the session is no longer watching when the fixture goes.
    sheet->trigger(SheetAction::cancel);
}

// Keep in Trash is the default button, whose look the style also gives a focused one; Free … Now
// erases for good. Space acts on whichever has the focus, so each must show it.
TEST(UninstallSheet, TheResultsButtonsShowWhereTheKeyboardIs) {
    DetailFixture fixture;
    const InstalledApp app = fooApp();
    fixture.world.add(app.url);
    fixture.world.add(app.leftovers[0].url);
    auto session = fixture.world.session(app, {app.leftovers[0]});
    QWidget window;
    auto* sheet = new UninstallSheet(session, &window);
    sheet->show();
    QApplication::processEvents();
    // A widget gets keyboard focus only in an active window, and the checks below depend on focus.
    sheet->activateWindow();
    // Run with the sheet already up, so the sheet itself has to move to the results and place the
    // focus.
    session->run(true);
    QApplication::processEvents();
    ASSERT_EQ(session->step(), UninstallSession::Step::done);

    QPushButton* keep = nullptr;
    QPushButton* erase = nullptr;
    for (auto* button : sheet->findChildren<QPushButton*>()) {
        // Hidden buttons do not belong to the step on show. The second one is known by its first
        // word, as the amount follows it.
        if (button->isVisible() && button->text() == QStringLiteral("Keep in Trash")) {
            keep = button;
        } else if (button->isVisible() && button->text().startsWith(QStringLiteral("Free "))) {
            erase = button;
        }
    }
    ASSERT_NE(keep, nullptr);
    ASSERT_NE(erase, nullptr);
    EXPECT_EQ(sheet->focusWidget(), keep) << "the step's first control, the one that keeps";
    // Each button is drawn twice, first with the focus on the other one and then with its own. So
    // both pictures come from a sheet that has the focus, and the difference is the button's focus
    // mark alone.
    for (auto [button, other] : {std::pair{keep, erase}, std::pair{erase, keep}}) {
        other->setFocus();
        const QImage without = button->grab().toImage();
        button->setFocus();
        const QImage with = button->grab().toImage();
        EXPECT_NE(with, without) << button->text().toStdString();
    }
    sheet->trigger(SheetAction::keepInTrash);
}

// At this step both `reject`, which Escape calls in a QDialog, and closing the window are ignored.
// The sheet's own cancel action is what closes it; it also ends the watch and still hands the
// model one report.
TEST(UninstallSheet, OnlyItsButtonsCloseIt) {
    DetailFixture fixture;
    fixture.world.add("/home/u/Applications/Foo.app");
    InstalledApp app = fooApp();
    app.needsAdmin = true;
    auto session = fixture.world.session(app, {});
    session->askFinderForApp();
    QWidget window;
    auto* sheet = new UninstallSheet(session, &window);
    sheet->show();
    sheet->reject();
    sheet->close();
    EXPECT_TRUE(sheet->isVisible());

    sheet->trigger(SheetAction::doItByHand);
    EXPECT_EQ(session->step(), UninstallSession::Step::waitingForApp);
    QApplication::processEvents();
    EXPECT_EQ(sheet->content().subtitle, "Step 1 of 2: remove the app as administrator.");

    sheet->trigger(SheetAction::cancel);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(fixture.world.model->reports.size(), 1U);
    EXPECT_FALSE(session->isWatching());
}

// Foo as a Flatpak of the user's, its uninstall started: flatpak is running.
std::shared_ptr<UninstallSession> startedFlatpak(DetailFixture& fixture) {
    // Kind, path and bundle ID are set before the session is made. After `start` the request lies
    // unanswered in `flatpakRequests`, and the test decides how flatpak ends with
    // `answerFlatpak(0, …)`.
    InstalledApp app = fooApp();
    app.kind = InstalledApp::Kind::userFlatpak;
    app.url = "/home/u/.local/share/flatpak/app/org.example.Foo";
    app.bundleID = "org.example.Foo";
    fixture.world.add(app.url);
    auto session = fixture.world.session(app, {});
    session->start();
    return session;
}

// Three ways out of the sheet must do the same: raise the flag that asks flatpak to stop, and
// leave the sheet open. What was removed is known only when flatpak has ended, so the outcome step
// comes after the answer. The app's path is still in the world then, hence "Nothing was removed."
TEST(UninstallSheet, CancelEscapeAndTheWindowsCloseStopARunningFlatpak) {
    using Result = FlatpakRemoval::Result;
    enum class Way { cancel, escape, close };
    for (const Way way : {Way::cancel, Way::escape, Way::close}) {
        SCOPED_TRACE(static_cast<int>(way));
        DetailFixture fixture;
        auto session = startedFlatpak(fixture);
        QWidget window;
        auto* sheet = new UninstallSheet(session, &window);
        sheet->show();
        ASSERT_EQ(fixture.world.flatpakRequests.size(), 1U);
        // A copy of the shared pointer, so the flag can be read whatever becomes of the request.
        const std::shared_ptr<CancellationFlag> flag =
            fixture.world.flatpakRequests[0].cancellation;
        ASSERT_TRUE(flag);
        switch (way) {
            case Way::cancel:
                sheet->trigger(SheetAction::stopFlatpak);
                break;
            case Way::escape:
                QTest::keyClick(sheet, Qt::Key_Escape);
                break;
            case Way::close:
                sheet->close();
                break;
        }
        EXPECT_TRUE(flag->isCancelled());
        EXPECT_TRUE(sheet->isVisible());
        // flatpak ends; the sheet says what the disk says.
        fixture.world.answerFlatpak(0, Result::cancelled());
        QApplication::processEvents();
        EXPECT_EQ(session->step(), UninstallSession::Step::flatpakFailed);
        EXPECT_EQ(sheet->content().subtitle, "Nothing was removed.");
        sheet->trigger(SheetAction::cancel);
    }
}

// flatpak's reason for a refusal can be long, in one line or in many: the sheet shows every line
// of it, growing to what the screen holds and scrolling beyond that, never cutting the text.
TEST(UninstallSheet, ALongRefusalIsShownWhole) {
    using Result = FlatpakRemoval::Result;
    // The first three refusals are a single line of growing length. The other two have 4 and 60
    // warnings and then the failure, so 5 and 61 lines. Each holds "Failed to uninstall", the
    // words by which the text is found below.
    const QString sentence =
        "error: Failed to uninstall org.example.Foo: the system policy refuses this operation "
        "for the account that asked for it, see the administrator. ";
    std::vector<QString> refusals;
    for (const int repeats : {3, 8, 80}) {
        refusals.push_back(sentence.repeated(repeats).trimmed());
    }
    for (const int lines : {4, 60}) {
        QStringList said;
        for (int line = 1; line <= lines; ++line) {
            said.push_back(QString("Warning: line %1 of what flatpak said about the runtime it "
                                   "shares with other apps of this account")
                               .arg(line));
        }
        said.push_back("Failed to uninstall org.example.Foo: not allowed for this account");
        refusals.push_back(said.join('\n'));
    }
    for (const QString& refusal : refusals) {
        SCOPED_TRACE(refusal.size());
        DetailFixture fixture;
        auto session = startedFlatpak(fixture);
        QWidget window;
        window.resize(900, 700);
        auto* sheet = new UninstallSheet(session, &window);
        sheet->show();
        fixture.world.answerFlatpak(
            0, Result::failed(Result::Reason::flatpakError, refusal.toStdString()));
        // Heights mean something only once the sheet has built the new step and its layout has
        // settled.
        QApplication::processEvents();
        QApplication::processEvents();
        ASSERT_EQ(session->step(), UninstallSession::Step::flatpakFailed);

        const ClampedText* reason = nullptr;
        // dynamic_cast goes by the C++ type, so the search does not depend on the class declaring
        // Q_OBJECT.
        for (const QWidget* widget : sheet->findChildren<QWidget*>()) {
            const auto* text = dynamic_cast<const ClampedText*>(widget);
            if (text != nullptr && text->text().contains("Failed to uninstall")) {
                reason = text;
            }
        }
        ASSERT_NE(reason, nullptr);
        // Each of flatpak's lines is a line of the text, whole.
        const QStringList shown = reason->text().split(QChar::LineSeparator);
        // With several lines, each must be a whole entry between line separators. A refusal of one
        // line only has to be contained in the text.
        for (const QString& line : refusal.split('\n')) {
            EXPECT_TRUE(shown.contains(line) ||
                        (refusal.count('\n') == 0 && reason->text().contains(line)))
                << line.toStdString();
        }
        // Every line has its room: nothing is cut at the bottom of the text.
        EXPECT_GE(reason->height(), reason->heightForWidth(reason->width()));
        // On a screen lower than `minimumTallest` that constant is the limit, otherwise the
        // screen's free height is.
        EXPECT_LE(sheet->height(), std::max(UninstallSheet::minimumTallest,
                                            sheet->screen()->availableGeometry().height()));
        // The bar's maximum is the part that does not fit: content of 900 pixels in a viewport of
        // 500 needs a maximum of at least 400, or its end could not be reached.
        auto* scroll = sheet->findChild<QScrollArea*>("sheetScroll");
        ASSERT_NE(scroll, nullptr);
        // Whatever the viewport cannot show, the scroll bar reaches.
        EXPECT_GE(scroll->viewport()->height() + scroll->verticalScrollBar()->maximum(),
                  scroll->widget()->heightForWidth(scroll->viewport()->width()));
        sheet->trigger(SheetAction::cancel);
    }
}

// A step of one line is shorter than a scroll area's own least height: the sheet's header keeps
// every line of its title and subtitle whole above the step at every desktop font size.
TEST(UninstallSheet, TheHeaderStaysWholeAboveAShortStep) {
    for (const double points : {9.0, 10.0, 12.0, 14.0}) {
        SCOPED_TRACE(std::to_string(points) + " pt");
        // Set before any widget of this round exists, so the sheet is laid out with it from the
        // start.
        const testing::DesktopFontSize size(points);
        DetailFixture fixture;
        fixture.world.add("/home/u/Applications/Foo.app");
        auto session = fixture.world.session(fooApp(), {});
        session->run(true);
        // Deleting for good: a step of one line and no buttons.
        session->eraseForGood();
        QWidget window;
        window.resize(900, 700);
        auto* sheet = new UninstallSheet(session, &window);
        sheet->show();
        QApplication::processEvents();
        auto* scroll = sheet->findChild<QScrollArea*>("sheetScroll");
        ASSERT_NE(scroll, nullptr);
        int texts = 0;
        for (const QLabel* label : sheet->findChildren<QLabel*>()) {
            if (label->text() != sheet->content().title &&
                label->text() != sheet->content().subtitle) {
                continue;
            }
            ++texts;
            SCOPED_TRACE(label->text().toStdString());
            // The first check says that no wrapped line is cut off, the second that the label ends
            // above the step and does not run under it.
            EXPECT_GE(label->height(), label->heightForWidth(label->width()));
            EXPECT_LE(label->geometry().bottom(), scroll->geometry().top());
        }
        // Guards the loop: if no label matched, the checks inside it would pass without having
        // looked at anything.
        EXPECT_EQ(texts, 2);
        // `at` throws when no erase was asked for, so a session that skipped it cannot go
        // unnoticed.
        fixture.world.erases.at(0).answer(AppCatalog::EraseSummary{1'000, {}});
        QApplication::processEvents();
    }
}

}  // namespace
}  // namespace velmora
