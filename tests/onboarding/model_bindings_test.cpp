/*
 * Drives the onboarding widgets and reads the outcome from the model they are bound to: which scan
 * requests are held back for the permission assistant, and what becomes of a held-back scan
 * afterwards. A test builds an AppModel on a fixture's environment, makes the sheet or the welcome
 * screen from that model, then sends it clicks, keys or presses. The fixture is declared before
 * the model and the model before the widgets, so that they are destroyed in the opposite order.
 */
#include "onboarding/model_bindings.hpp"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

#include "model/model_fixture.hpp"
#include "onboarding/permission_assistant.hpp"
#include "onboarding/welcome_view.hpp"
#include "support/model_states.hpp"
#include "support/tree_builder.hpp"

namespace velmora {
namespace {

using testing::ModelFixture;
using testing::TreeBuilder;

// The fixture's environment with a scanner that reads nothing: these tests only look at which
// scan starts.
ModelEnvironment environment(ModelFixture& fixture) {
    ModelEnvironment environment = fixture.environment();
    // The tree is built from the path alone, so no result depends on what the real disk holds.
    environment.scanner = [](std::string_view path, ScanProgress&) {
        return TreeBuilder(path).finish();
    };
    return environment;
}

// Returns null when no visible button has exactly this text, which the tests also use to check
// that a button is gone. Events are processed first because new child buttons are shown from the
// event loop.
QPushButton* visibleButton(QWidget& parent, const QString& text) {
    QApplication::processEvents();
    for (QPushButton* button : parent.findChildren<QPushButton*>()) {
        if (button->isVisibleTo(&parent) && button->text() == text) {
            return button;
        }
    }
    return nullptr;
}

void clickCentre(QWidget* widget) {
    const QPointF centre(widget->rect().center());
    // The second button argument is the state after the event: left held for the press, nothing
    // held for the release.
    QMouseEvent press(QEvent::MouseButtonPress, centre, widget->mapToGlobal(centre), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, widget->mapToGlobal(centre),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

// The main window's part: however the sheet closes, the held-back scan goes.
struct Sheet {
    // The callback below captures `this`, so a Sheet must stay where it was built, and the model
    // has to outlive it.
    AppModel& model;
    int dismissals = 0;
    std::unique_ptr<QWidget> content;

    explicit Sheet(AppModel& m) : model(m) {
        content.reset(makePermissionAssistant(
            model,
            [this] {
                ++dismissals;
                ModelStates(model).setPendingScan(std::nullopt);
                model.setShowPermissionAssistant(false);
            },
            nullptr));
        content->show();
        QApplication::processEvents();
    }
};

TEST(OnboardingModelBindings, ScanWithoutFullAccessStartsTheHeldBackScan) {
    ModelFixture fixture;
    AppModel model(environment(fixture));
    model.requestScan("/home");  // above the home: held back without access
    ASSERT_EQ(model.pendingScan(), "/home");
    Sheet sheet(model);
    QPushButton* link = visibleButton(*sheet.content, "Scan Without Full Access");
    ASSERT_NE(link, nullptr);
    link->click();
    EXPECT_EQ(model.phase(), AppModel::Phase::scanning);
    EXPECT_FALSE(model.pendingScan());
    EXPECT_EQ(sheet.dismissals, 1);
    fixture.runner.drain();
}

TEST(OnboardingModelBindings, EscapeDropsTheHeldBackScan) {
    ModelFixture fixture;
    AppModel model(environment(fixture));
    model.requestScan("/");
    Sheet sheet(model);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(sheet.content.get(), &escape);
    EXPECT_EQ(sheet.dismissals, 1);
    EXPECT_FALSE(model.pendingScan());
    // Idle tells Escape apart from the link in the test above, which also closes the sheet once
    // but leaves the model scanning.
    EXPECT_EQ(model.phase(), AppModel::Phase::idle);
}

TEST(OnboardingModelBindings, AssistantFollowsTheModelsAccess) {
    ModelFixture fixture;
    AppModel model(environment(fixture));
    model.requestScan("/");
    Sheet sheet(model);
    // The cast is unchecked: it relies on makePermissionAssistant returning a PermissionAssistant.
    auto& assistant = static_cast<PermissionAssistant&>(*sheet.content);
    EXPECT_EQ(assistant.step(), 1);  // no sandbox: the disk step is passed at once
    // Changed after the model was built; checkAgain picks it up and moves the sheet from step 1 to
    // step 2.
    fixture.access = Permissions::Status::granted;
    assistant.press(AssistantButton::checkAgain);
    EXPECT_EQ(assistant.step(), 2);
    EXPECT_EQ(visibleButton(*sheet.content, "Scan Without Full Access"), nullptr);
    QPushButton* scan = visibleButton(*sheet.content, "Scan Startup Disk");
    ASSERT_NE(scan, nullptr);
    scan->click();
    EXPECT_EQ(model.phase(), AppModel::Phase::scanning);
    fixture.runner.drain();
}

TEST(OnboardingModelBindings, WelcomeCardsFollowTheVolumesAndRequestScans) {
    ModelFixture fixture;
    AppModel model(environment(fixture));
    std::unique_ptr<QWidget> screen(makeWelcomeScreen(model, nullptr));
    auto& welcome = static_cast<WelcomeView&>(*screen);
    // The startup disk, then the home on it.
    ASSERT_EQ(welcome.grid().cards().size(), 2U);
    EXPECT_EQ(welcome.grid().cards()[1]->volume().url, "/home/ann");
    EXPECT_EQ(welcome.grid().cards()[1]->volume().total, 1000);
    // Two volumes give three cards, because the home on the startup disk has a card of its own.
    ModelStates(model).setVolumes(
        {{"/", "System", 1000, 400, true}, {"/media/ann/USB", "USB", 10, 5, false}});
    EXPECT_EQ(welcome.grid().cards().size(), 3U);
    // The startup disk is held back for the assistant; the welcome screen stays.
    VolumeCard* card = welcome.grid().cards()[0];
    ASSERT_EQ(card->volume().url, "/");
    // The card needs its laid-out size before clickCentre takes the middle of its rectangle.
    screen->resize(900, 800);
    screen->show();
    QApplication::processEvents();
    clickCentre(card);
    EXPECT_EQ(model.pendingScan(), "/");
    EXPECT_TRUE(model.showPermissionAssistant());
    EXPECT_EQ(model.phase(), AppModel::Phase::idle);
}

TEST(OnboardingModelBindings, ACardHoldsBackOnlyTheRootAndFoldersAboveTheHome) {
    struct Case {
        const char* mountPoint;
        bool heldBack;
    };
    // With the home at /home/ann, both / and /home lie above it and wait; the home itself and /srv
    // start at once.
    const Case cases[] = {{"/", true}, {"/home", true}, {"/home/ann", false}, {"/srv", false}};
    for (const Case& c : cases) {
        ModelFixture fixture;
        fixture.volumes = {{c.mountPoint, "Disk", 1000, 400, true}};
        AppModel model(environment(fixture));
        std::unique_ptr<QWidget> screen(makeWelcomeScreen(model, nullptr));
        auto& welcome = static_cast<WelcomeView&>(*screen);
        screen->resize(900, 800);
        screen->show();
        QApplication::processEvents();
        ASSERT_FALSE(welcome.grid().cards().empty()) << c.mountPoint;
        // The home may have a card too, so this makes sure the click lands on the case's own
        // volume.
        ASSERT_EQ(welcome.grid().cards()[0]->volume().url, c.mountPoint);
        clickCentre(welcome.grid().cards()[0]);
        EXPECT_EQ(model.pendingScan().has_value(), c.heldBack) << c.mountPoint;
        EXPECT_EQ(model.showPermissionAssistant(), c.heldBack) << c.mountPoint;
        EXPECT_EQ(model.phase(), c.heldBack ? AppModel::Phase::idle : AppModel::Phase::scanning)
            << c.mountPoint;
        // Lets a started scan finish before this pass destroys its model and fixture.
        fixture.runner.drain();
    }
}

}  // namespace
}  // namespace velmora
