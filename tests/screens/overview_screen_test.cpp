/*
 * Runs the overview screen against a real AppModel and checks both directions: model changes reach
 * the view through the event loop, and clicks in the view change the model's state. The details of
 * the view itself are tested elsewhere with recorded actions.
 */
#include "screens/overview_screen.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "model/app_model.hpp"
#include "model/model_fixture.hpp"
#include "overview_fixture.hpp"
#include "screens/overview_view.hpp"
#include "support/model_states.hpp"

namespace velmora {
namespace {

TEST(OverviewScreen, FollowsTheModelOnceATurnAndAsksItForChanges) {
    testing::ModelFixture modelFixture;
    AppModel model(modelFixture.environment());
    testing::OverviewFixture fixture;
    // Created after the model it refers to, so it is destroyed first. The model has no overview
    // yet, hence the empty state.
    OverviewScreen screen(model);
    EXPECT_NE(screen.view().findChild<QWidget*>(QStringLiteral("nothingToShow")), nullptr);

    ModelStates(model).setOverview(fixture.data.overview);
    ModelStates(model).setHiddenBytes(fixture.data.hiddenBytes);
    // Nothing is rebuilt until the event loop turns, then once for both changes.
    EXPECT_EQ(screen.view().card(QStringLiteral("hidden")), nullptr);
    QApplication::processEvents();
    EXPECT_NE(screen.view().card(QStringLiteral("category-2")), nullptr);
    EXPECT_NE(screen.view().card(QStringLiteral("hidden")), nullptr);

    QTest::mouseClick(screen.view().findChild<QPushButton*>(QStringLiteral("setUpAccess")),
                      Qt::LeftButton);
    // The click changes the model directly, so no event loop turn is needed before this check.
    EXPECT_TRUE(model.showPermissionAssistant());
    QTest::mouseClick(screen.view().findChild<QPushButton*>(QStringLiteral("openDiskMap")),
                      Qt::LeftButton);
    EXPECT_EQ(model.tool(), AppModel::Tool::map);
}

}  // namespace
}  // namespace velmora
