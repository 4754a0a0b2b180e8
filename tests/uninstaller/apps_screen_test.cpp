#include "uninstaller/apps_screen.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QToolButton>

#include "kit/slide_in_box.hpp"
#include "model/app_model.hpp"
#include "tests/kit/motion_on.hpp"
#include "tests/model/model_fixture.hpp"

namespace velmora {
namespace {

InstalledApp app(const std::string& name, std::int64_t size) {
    InstalledApp result;
    result.name = name;
    result.url = "/home/ann/Applications/" + name + ".app";
    result.size = size;
    return result;
}

struct ScreenFixture {
    testing::ModelFixture fixture;
    AppModel model{fixture.environment()};
    AppDetailPorts ports() {
        AppDetailPorts ports;
        ports.now = [now = fixture.now] { return *now; };
        ports.home = "/home/ann";
        return ports;
    }
};

TEST(AppsScreen, ListFollowsTheModelAndKeepsItsOwnSortAndSearch) {
    ScreenFixture s;
    s.model.setApps({app("Small", 10), app("Big", 100), app("Middle", 50)});
    s.model.setAppsState(AppModel::AppsState::loaded);
    AppsScreen screen(s.model, s.ports());
    screen.rebuildNow();
    auto names = [&] {
        std::vector<std::string> result;
        for (const InstalledApp* shown : screen.shown()) {
            result.push_back(shown->name);
        }
        return result;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"Big", "Middle", "Small"}));
    EXPECT_EQ(screen.detail(), nullptr);

    screen.setSort(AppSort::name);
    screen.setQuery("l");
    EXPECT_EQ(names(), (std::vector<std::string>{"Middle", "Small"}));

    // A selection hidden by the search keeps its detail.
    s.model.setSelectedAppID(s.model.apps()[1].url);
    screen.rebuildNow();
    ASSERT_NE(screen.detail(), nullptr);
    EXPECT_EQ(screen.detail()->app().name, "Big");
    EXPECT_EQ(names(), (std::vector<std::string>{"Middle", "Small"}));
}

TEST(AppsScreen, BackOnlyBeforeAScanAndTheBannerCloses) {
    ScreenFixture s;
    s.model.setAppsState(AppModel::AppsState::loaded);
    s.model.setLastUninstall(QString("done"));
    AppsScreen screen(s.model, s.ports());
    screen.rebuildNow();
    EXPECT_NE(screen.findChild<QPushButton*>("backButton"), nullptr);
    auto* close = screen.findChild<QToolButton*>("closeBanner");
    ASSERT_NE(close, nullptr);
    close->click();
    EXPECT_FALSE(s.model.lastUninstall());

    s.model.setPhase(AppModel::Phase::done);
    screen.rebuildNow();
    QApplication::processEvents();
    EXPECT_EQ(screen.findChild<QPushButton*>("backButton"), nullptr);
}

TEST(AppsScreen, TheResultBannerSlidesInFromTheTopAndOutAgain) {
    ScreenFixture s;
    s.model.setAppsState(AppModel::AppsState::loaded);
    AppsScreen screen(s.model, s.ports());
    screen.resize(1000, 700);
    screen.show();
    auto* banner = screen.findChild<SlideInBox*>("resultBanner");
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->isHidden());
    testing::MotionOn motion;
    s.model.setLastUninstall(QString("Foo was moved to the Trash."));
    screen.rebuildNow();
    ASSERT_TRUE(testing::springAt(banner, "slide", 120));
    EXPECT_GT(banner->fraction(), 0);
    EXPECT_LT(banner->fraction(), 1);
    EXPECT_LT(banner->content()->y(), 0) << "it comes down from the top edge";
    testing::springToEnd(banner, "slide");
    EXPECT_EQ(banner->content()->y(), 0);

    screen.findChild<QToolButton*>("closeBanner")->click();
    screen.rebuildNow();
    ASSERT_TRUE(testing::springAt(banner, "slide", 120));
    EXPECT_NE(screen.findChild<QToolButton*>("closeBanner"), nullptr) << "seen while it leaves";
    testing::springToEnd(banner, "slide");
    EXPECT_TRUE(banner->isHidden());
    EXPECT_EQ(screen.findChild<QToolButton*>("closeBanner"), nullptr);
}

TEST(AppsScreen, RefreshIsOffWhileLoading) {
    ScreenFixture s;
    s.model.setAppsState(AppModel::AppsState::loading);
    AppsScreen screen(s.model, s.ports());
    screen.rebuildNow();
    auto* refresh = screen.findChild<QToolButton*>("refreshButton");
    ASSERT_NE(refresh, nullptr);
    EXPECT_FALSE(refresh->isEnabled());
    EXPECT_EQ(screen.detail(), nullptr);
}

}  // namespace
}  // namespace velmora
