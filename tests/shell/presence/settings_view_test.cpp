// The Settings window: the login item's failure path, the alert settings and the version.
#include <gtest/gtest.h>
#include <unicode/locid.h>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "engine/system/preference_keys.hpp"
#include "engine/system/space_monitor.hpp"
#include "shell/presence/settings_view.hpp"
#include "support/focus_probe.hpp"
#include "support/temporary_folder.hpp"

namespace velmora {
namespace {

// A login item that does what the test says and counts the calls.
struct FakeLoginItem {
    // Both the answer to the view's question and the result of its changes, so a test sets it to
    // choose the starting state and reads it afterwards.
    LoginItemStatus status = LoginItemStatus::notRegistered;
    bool succeeds = true;
    int registrations = 0;
    int removals = 0;

    // The callbacks capture this object by pointer, so it must stay in place and outlive every
    // view that holds the control.
    LoginItemControl control() {
        return {[this] { return status; },
                [this] {
                    ++registrations;
                    // A refused change still counts as a call but leaves the status alone, as the
                    // real state would be after a failure.
                    if (succeeds) {
                        status = LoginItemStatus::enabled;
                    }
                    return succeeds;
                },
                [this] {
                    ++removals;
                    // Removal mirrors registration: the status moves only on success.
                    if (succeeds) {
                        status = LoginItemStatus::notRegistered;
                    }
                    return succeeds;
                }};
    }
};

// Everything a Settings view needs, with counters in place of the effects. A test declares the
// fixture before its view, so the view, whose callbacks point into the fixture, is destroyed
// first.
struct SettingsFixture {
    testing::TemporaryFolder folder;
    // Uses the folder in its initialiser, so it has to stay declared after it.
    std::shared_ptr<Preferences> preferences =
        std::make_shared<Preferences>(folder / "preferences.json");
    FakeLoginItem login;
    int trayChanges = 0;
    int accessRequests = 0;

    SettingsFixture() { SpaceMonitor::registerDefaults(*preferences); }

    // Builds a new view over the same preferences and login item at each call. Values a test
    // stores beforehand are therefore what the view starts with.
    std::unique_ptr<SettingsView> view(const QString& version = QStringLiteral("0.1.0")) {
        return std::make_unique<SettingsView>(
            preferences, login.control(),
            SettingsView::Actions{[this] { ++trayChanges; }, [this] { ++accessRequests; }},
            version);
    }
};

// The window's controls are the style's own, whose sign of the focus is faint: each shows the
// kit's ring, and so does the button of the alert it may raise.
TEST(SettingsView, EveryStopOfTabShowsItsRing) {
    SettingsFixture fixture;
    // The picker is disabled while alerts are off and Tab would pass over it, so they are turned
    // on before the view is built.
    fixture.preferences->setBoolean(PreferenceKeys::lowSpaceAlerts, true);
    const auto view = fixture.view();
    view->show();
    view->activateWindow();
    QCoreApplication::processEvents();
    auto* first = view->findChild<QCheckBox*>();
    ASSERT_NE(first, nullptr);
    const std::vector<QWidget*> stops = testing::tabRound(*first);
    // Three check boxes, the picker and the access button make five; more stops are allowed, but
    // each one without a ring is reported by name below.
    EXPECT_GE(stops.size(), 5U) << "the check boxes, the picker and the access button";
    for (const std::string& stop : testing::stopsWithoutRing(*view, *first)) {
        ADD_FAILURE() << stop;
    }

    // The refusal is set after the view exists, because the control reads the flag at the time of
    // the call. The toggle then fails and raises the alert whose button is checked.
    fixture.login.succeeds = false;
    view->findChild<QCheckBox*>("openAtLogin")->toggle();
    QCoreApplication::processEvents();
    auto* alert = view->findChild<QMessageBox*>("loginItemAlert");
    ASSERT_NE(alert, nullptr);
    QAbstractButton* ok = alert->button(QMessageBox::Ok);
    ASSERT_NE(ok, nullptr);
    // The alert is a window of its own and has to be active before its button can show keyboard
    // focus.
    alert->activateWindow();
    QCoreApplication::processEvents();
    testing::startFromKeyboard(*ok);
    EXPECT_TRUE(testing::showsItsFocus(*alert, *ok));
}

TEST(SettingsView, AFreshInstallationShowsTheDefaults) {
    SettingsFixture fixture;
    fixture.login.status = LoginItemStatus::enabled;  // the first launch registered it
    auto view = fixture.view();
    EXPECT_TRUE(view->findChild<QCheckBox*>("showMenuBar")->isChecked());
    EXPECT_TRUE(view->findChild<QCheckBox*>("openAtLogin")->isChecked());
    EXPECT_FALSE(view->findChild<QCheckBox*>("lowSpaceAlerts")->isChecked());
    auto* picker = view->findChild<QComboBox*>("lowSpaceThreshold");
    EXPECT_EQ(picker->currentText(), QStringLiteral("10%"));
    // Alerts are off by default, so the picker shows its 10% but cannot be changed.
    EXPECT_FALSE(picker->isEnabled());
    EXPECT_EQ(view->findChild<QLabel*>("version")->text(), QStringLiteral("0.1.0"));
}

TEST(SettingsView, SaysTheTrayChoiceHasNoEffectWithoutATray) {
    for (const bool tray : {true, false}) {
        SettingsFixture fixture;
        // Built directly because the fixture's view passes no third action, the one that tells
        // whether a tray exists.
        const SettingsView view(fixture.preferences, fixture.login.control(),
                                SettingsView::Actions{[] {}, [] {}, [tray] { return tray; }},
                                QStringLiteral("0.1.0"));
        EXPECT_EQ(view.findChild<QLabel*>("noTray") != nullptr, !tray);
        // The choice can be made without a tray too; only the note tells the difference.
        EXPECT_TRUE(view.findChild<QCheckBox*>("showMenuBar")->isEnabled());
    }
}

// Runs a refused change in each direction. The toggle moves, the login item refuses, and the view
// has to put the toggle back to the status it reads and raise a single alert.
TEST(SettingsView, AFailedLoginItemChangeAlertsOnceAndShowsTheRealState) {
    struct Case {
        const char* name;
        LoginItemStatus before;
        bool turnOn;
    };
    const Case cases[] = {{"register", LoginItemStatus::notRegistered, true},
                          {"unregister", LoginItemStatus::enabled, false}};
    for (const Case& c : cases) {
        SettingsFixture fixture;
        fixture.login.status = c.before;
        fixture.login.succeeds = false;
        auto view = fixture.view();
        auto* toggle = view->findChild<QCheckBox*>("openAtLogin");
        toggle->setChecked(c.turnOn);
        // Lets queued work run before the counting, so a second attempt or a second alert that
        // arrives late is caught as well.
        QCoreApplication::processEvents();
        // One attempt: the correction of the toggle is not taken for a new change.
        EXPECT_EQ(fixture.login.registrations + fixture.login.removals, 1) << c.name;
        // The status never changed, so the toggle must show the state from before: off in the
        // register case, on in the unregister case.
        EXPECT_EQ(toggle->isChecked(), c.before == LoginItemStatus::enabled) << c.name;
        const auto alerts = view->findChildren<QMessageBox*>("loginItemAlert");
        ASSERT_EQ(alerts.size(), 1) << c.name;
        EXPECT_EQ(alerts.front()->windowTitle(), QStringLiteral("Couldn't change the login item"));
        // The text says what failed, not the title again.
        EXPECT_EQ(alerts.front()->text(), loginItemFailureText(c.turnOn, ""));
    }
}

TEST(SettingsView, ASuccessfulLoginItemChangeStaysQuiet) {
    SettingsFixture fixture;
    auto view = fixture.view();
    view->findChild<QCheckBox*>("openAtLogin")->setChecked(true);
    EXPECT_EQ(fixture.login.registrations, 1);
    EXPECT_EQ(fixture.login.status, LoginItemStatus::enabled);
    // Looks for any message box, not just the login item's own.
    EXPECT_TRUE(view->findChildren<QMessageBox*>().isEmpty());
}

TEST(SettingsView, ThePickerFollowsTheAlertToggleAndKeepsItsValue) {
    SettingsFixture fixture;
    // 20 differs from the default, and is stored before the view is built.
    fixture.preferences->setInteger(PreferenceKeys::lowSpaceThreshold, 20);
    auto view = fixture.view();
    auto* alerts = view->findChild<QCheckBox*>("lowSpaceAlerts");
    auto* picker = view->findChild<QComboBox*>("lowSpaceThreshold");
    EXPECT_FALSE(picker->isEnabled());
    alerts->setChecked(true);
    EXPECT_TRUE(picker->isEnabled());
    EXPECT_TRUE(fixture.preferences->boolean(PreferenceKeys::lowSpaceAlerts));
    // The first choice is 5 percent, and picking it is stored at once, with no button to confirm.
    picker->setCurrentIndex(0);
    EXPECT_EQ(fixture.preferences->integer(PreferenceKeys::lowSpaceThreshold), 5);
    alerts->setChecked(false);
    EXPECT_FALSE(picker->isEnabled());
    // Turning alerts off disables the picker but leaves the stored threshold, so turning them on
    // again finds the same value.
    EXPECT_EQ(fixture.preferences->integer(PreferenceKeys::lowSpaceThreshold), 5);
}

// The picker has only fixed steps, while the file may hold any number. 90 shows as the highest
// step, 25%, and 12 as 10%, while 0 selects nothing and leaves the text empty.
TEST(SettingsView, AHandEditedThresholdShowsAsAChoice) {
    const std::pair<std::int64_t, QString> cases[] = {
        {90, QStringLiteral("25%")}, {12, QStringLiteral("10%")}, {0, QString()}};
    for (const auto& [stored, shown] : cases) {
        SettingsFixture fixture;
        fixture.preferences->setInteger(PreferenceKeys::lowSpaceThreshold, stored);
        auto view = fixture.view();
        EXPECT_EQ(view->findChild<QComboBox*>("lowSpaceThreshold")->currentText(), shown) << stored;
    }
}

TEST(SettingsView, TheTrayToggleIsStoredBeforeItsEffectsRun) {
    SettingsFixture fixture;
    auto view = fixture.view();
    // Starts as true, so it turns false only if the callback ran and already read the new value. A
    // callback that never ran, or ran before the store, fails the check.
    bool storedWhenApplied = true;
    auto probe = std::make_unique<SettingsView>(
        fixture.preferences, fixture.login.control(),
        SettingsView::Actions{
            [&] { storedWhenApplied = fixture.preferences->boolean(PreferenceKeys::showMenuBar); },
            {}},
        QString());
    // The tray choice is on by default, so this is a real change and sends the signal.
    probe->findChild<QCheckBox*>("showMenuBar")->setChecked(false);
    EXPECT_FALSE(storedWhenApplied);
    EXPECT_EQ(probe->findChild<QLabel*>("version")->text(), QStringLiteral("1.0"));
    // The first view is used here because its actions lead to the fixture's counters; the probe
    // has no access action.
    view->findChild<QPushButton*>("setUpAccess")->click();
    EXPECT_EQ(fixture.accessRequests, 1);
}

}  // namespace
}  // namespace velmora
