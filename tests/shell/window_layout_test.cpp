// Every screen of the program, in a main window at its minimum size and a little above it, laid
// out without overlap or cut text.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QApplication>
#include <QSplitter>

#include "kit/elided_label.hpp"
#include "kit/screen_widgets.hpp"
#include "map/kind_legend.hpp"
#include "map/map_screen.hpp"
#include "model/app_model.hpp"
#include "shell/installed_screens.hpp"
#include "shell/main_window.hpp"
#include "shell/presence/settings_view.hpp"
#include "shell/sidebar_view.hpp"
#include "shell/velmora_app.hpp"
#include "support/desktop_font_size.hpp"
#include "support/layout_faults.hpp"
#include "support/model_states.hpp"
#include "tests/shell/finished_scan.hpp"
#include "tests/shell/sample_apps.hpp"
#include "tests/shell/shell_fixture.hpp"
#include "uninstaller/fitted_figure.hpp"

namespace velmora {
namespace {

using Phase = AppModel::Phase;
using Tool = AppModel::Tool;
using Visualization = AppModel::Visualization;

// The program's object with the screens it really shows, over the fixture environment.
struct Program {
    testing::ShellFixture fixture;
    std::unique_ptr<VelmoraApp> app;
    std::shared_ptr<ScanTree> tree;

    Program() {
        // The name a Debian system disk has: among the longest the sidebar shows.
        fixture.volumes.front().name = "Debian GNU/Linux";
        app = std::make_unique<VelmoraApp>(fixture.environment(), installedScreens());
    }
    AppModel& model() { return app->model(); }

    // A finished scan of /home/ann with something for every tool, its root in focus.
    void finishScan(Tool tool) {
        tree = testing::installFinishedScan(model());
        model().setTool(tool);
    }
};

// Applications as a Linux home has them, the first with a long name from a real Flatpak.
std::vector<InstalledApp> installedApps() {
    return testing::sampleFlatpakApps(
        "/home/ann/.config/GIMP/2.10/a-long-folder-name-that-needs-cutting/sessionrc");
}

void showApps(Program& program, Phase phase, bool selected) {
    if (phase == Phase::done) {
        program.finishScan(Tool::apps);
    } else {
        program.model().setTool(Tool::apps);
    }
    std::vector<InstalledApp> apps = installedApps();
    const std::string first = apps.front().url;
    ModelStates(program.model()).setApps(std::move(apps));
    ModelStates(program.model()).setAppsState(AppModel::AppsState::loaded);
    program.model().setSelectedAppID(selected ? std::optional(first) : std::nullopt);
}

void settle() {
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

struct ScreenCase {
    const char* name;
    std::function<void(Program&)> show;
    DetailScreen screen;
    // The narrowest the window may be with this screen: 1040, or what the screen's fixed
    // columns need beside the narrowest sidebar.
    int minimumWidth;
};

// The map's two columns (the map's least, the divider, 350 for the list) beside the 240-point
// sidebar and the splitter's handle fit the window's own minimum: showing the map never widens it.
constexpr int mapMinimumWidth = 240 + 1 + MapScreen::mapColumnMinimumWidth + 1 + 350;
static_assert(mapMinimumWidth == MainWindow::minimumWindowWidth);

const std::vector<ScreenCase>& screenCases() {
    static const std::vector<ScreenCase> cases = {
        {"welcome", [](Program&) {}, DetailScreen::welcome, 1040},
        {"scanning",
         [](Program& p) {
             ScanProgress::State progress;
             progress.files = 1'234'567;
             progress.folders = 123'456;
             progress.bytes = 912'345'000'000;
             progress.current =
                 "/home/ann/Projects/velmora/build/debug/a/long/path/that/keeps/"
                 "going/until/it/must/be/cut/IMG_4711.CR3";
             ModelStates(p.model()).setPhase(Phase::scanning);
             ModelStates(p.model()).setProgress(progress);
         },
         DetailScreen::scanning, 1040},
        {"overview", [](Program& p) { p.finishScan(Tool::overview); }, DetailScreen::overview,
         1040},
        {"map rings",
         [](Program& p) {
             p.finishScan(Tool::map);
             p.model().mapState().setVisualization(Visualization::sunburst);
         },
         DetailScreen::map, mapMinimumWidth},
        {"map blocks",
         [](Program& p) {
             p.finishScan(Tool::map);
             p.model().mapState().setVisualization(Visualization::treemap);
         },
         DetailScreen::map, mapMinimumWidth},
        {"map orbit with denied folders",
         [](Program& p) {
             p.finishScan(Tool::map);
             p.model().mapState().setVisualization(Visualization::orbit);
             ModelStates(p.model()).setDeniedFolders(12);
         },
         DetailScreen::map, mapMinimumWidth},
        {"suggestions", [](Program& p) { p.finishScan(Tool::suggestions); },
         DetailScreen::suggestions, 1040},
        {"duplicates", [](Program& p) { p.finishScan(Tool::duplicates); }, DetailScreen::duplicates,
         1040},
        {"changes", [](Program& p) { p.finishScan(Tool::changes); }, DetailScreen::changes, 1040},
        {"apps before a scan, none chosen", [](Program& p) { showApps(p, Phase::idle, false); },
         DetailScreen::apps, 1040},
        {"apps after a scan, none chosen", [](Program& p) { showApps(p, Phase::done, false); },
         DetailScreen::apps, 1040},
        {"apps with a long-named app chosen", [](Program& p) { showApps(p, Phase::done, true); },
         DetailScreen::apps, 1040},
    };
    return cases;
}

TEST(WindowLayout, EveryScreenFitsFromTheMinimumSizeUp) {
    for (const ScreenCase& screen : screenCases()) {
        SCOPED_TRACE(screen.name);
        Program program;
        MainWindow* window = program.app->openMainWindow();
        screen.show(program);
        window->detail()->refreshNow();
        settle();
        ASSERT_EQ(window->detail()->currentScreen(), screen.screen);
        EXPECT_EQ(window->minimumWidth(), screen.minimumWidth);
        EXPECT_EQ(window->minimumHeight(), 680);

        // The narrowest sidebar and the window at its smallest; then wider steps through the
        // range where the columns used to meet.
        window->splitter()->setSizes({240, 4000});
        for (const int extra : {0, 1, 17, 35, 80}) {
            window->resize(window->minimumWidth() + extra, window->minimumHeight());
            settle();
            SCOPED_TRACE(window->width());
            ASSERT_EQ(window->width(), window->minimumWidth() + extra);
            EXPECT_EQ(window->sidebar()->width(), 240);
            for (const std::string& fault : testing::LayoutFaults::of(window)) {
                ADD_FAILURE() << fault;
            }
        }
    }
}

// Texts a larger font must not cut: the screen headers' subtitles, the map's title and the
// explanations of the app detail show whole.
std::vector<std::string> cutTexts(const QWidget& window) {
    std::vector<std::string> cut;
    // Neither widget declares its own meta-object: found by their C++ type.
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        const auto* text = dynamic_cast<const ClampedText*>(widget);
        if (text == nullptr || !text->isVisible()) {
            continue;
        }
        const QString name = text->objectName();
        const bool whole =
            name == QLatin1String("screenSubtitle") || name == QLatin1String("bannerMessage");
        const int usable = std::min(text->width(), text->maximumTextWidth());
        const QStringList shown =
            ClampedText::lines(text->text(), text->font(), usable, text->maximumLines());
        const QStringList all = ClampedText::lines(text->text(), text->font(), usable, 0);
        if (whole && (shown != all || text->height() < text->heightForWidth(text->width()))) {
            cut.push_back("cut: " + text->text().left(60).toStdString());
        }
    }
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        const auto* label = dynamic_cast<const ElidedLabel*>(widget);
        if (label != nullptr && label->isVisible() &&
            label->objectName() == QLatin1String("mapTitle") &&
            label->shownText() != label->text()) {
            cut.push_back("cut title: " + label->text().toStdString());
        }
    }
    return cut;
}

// Figures and chips the window cuts at any size: a legend chip not wholly inside the legend, a
// size figure wider than its place even in its smallest font.
std::vector<std::string> cutFigures(const QWidget& window) {
    std::vector<std::string> cut;
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisible()) {
            continue;
        }
        if (const auto* legend = dynamic_cast<const KindLegend*>(widget)) {
            const QRectF shown(QPointF(0, 0), QSizeF(legend->size()));
            const std::vector<QRectF> chips = legend->itemRects();
            for (std::size_t i = 0; i < chips.size(); ++i) {
                const QRectF chip = chips[i].translated(-legend->offset(), 0);
                if (!shown.contains(chip)) {
                    cut.push_back("cut chip " + std::to_string(i) + " of " +
                                  std::to_string(chips.size()) + " in a legend " +
                                  std::to_string(legend->width()) + "x" +
                                  std::to_string(legend->height()));
                }
            }
        } else if (const auto* figure = dynamic_cast<const FittedFigure*>(widget)) {
            if (QFontMetricsF(figure->shownFont()).horizontalAdvance(figure->text()) >
                figure->width()) {
                cut.push_back("cut figure: " + figure->text().toStdString());
            }
        }
    }
    return cut;
}

// Sidebar rows whose title is cut: in the narrowest column at 14 pt the room around the icons and
// badges gives way first, so the tools' titles and a system disk's name show whole.
std::vector<std::string> cutSidebarTitles(const MainWindow& window) {
    std::vector<std::string> cut;
    for (const SidebarRow* row : window.sidebar()->rows()) {
        if (row->shownTitle() != row->content().title) {
            cut.push_back("cut sidebar title: " + row->shownTitle().toStdString() + " in " +
                          std::to_string(row->width()));
        }
    }
    return cut;
}

// Every screen at the desktop's font sizes from small to large, at the window's first size and
// at its smallest: the window keeps its size, nothing overlaps, no figure, chip or sidebar title
// is cut, and at the first size no text that matters is cut.
TEST(WindowLayout, EveryScreenFitsAtTheDesktopsFontSizes) {
    for (const double points : {9.0, 12.0, 14.0}) {
        const testing::DesktopFontSize size(points);
        for (const ScreenCase& screen : screenCases()) {
            SCOPED_TRACE(std::to_string(points) + " pt, " + screen.name);
            Program program;
            MainWindow* window = program.app->openMainWindow();
            screen.show(program);
            window->detail()->refreshNow();
            settle();
            ASSERT_EQ(window->detail()->currentScreen(), screen.screen);
            // The screen never asks for more room than it does at the design size.
            EXPECT_EQ(window->minimumWidth(), screen.minimumWidth);
            for (const QSize shown : {QSize(1320, 840), window->minimumSize()}) {
                window->resize(shown);
                settle();
                SCOPED_TRACE(window->width());
                EXPECT_EQ(window->size(), shown);
                for (const std::string& fault : testing::LayoutFaults::of(window)) {
                    ADD_FAILURE() << fault;
                }
                for (const std::string& cut : cutFigures(*window)) {
                    ADD_FAILURE() << cut;
                }
                for (const std::string& cut : cutSidebarTitles(*window)) {
                    ADD_FAILURE() << cut;
                }
                // At the window's first size nothing that explains is cut.
                if (shown == QSize(1320, 840)) {
                    for (const std::string& cut : cutTexts(*window)) {
                        ADD_FAILURE() << cut;
                    }
                }
            }
        }
    }
}

// Settings takes the size its form needs: 480 wide at the design size, wider where a larger
// desktop font needs it, nothing cut.
TEST(WindowLayout, SettingsFitsItsWindow) {
    for (const double points : {0.0, 9.0, 12.0, 14.0}) {
        std::optional<testing::DesktopFontSize> size;
        if (points > 0) {
            size.emplace(points);
        }
        SCOPED_TRACE(std::to_string(points) + " pt");
        Program program;
        program.app->openMainWindow();
        program.app->showSettings();
        settle();
        QWidget* settings = program.app->settingsWindow();
        ASSERT_NE(settings, nullptr);
        if (points == 0) {
            EXPECT_EQ(settings->width(), SettingsView::windowWidth);
        }
        for (const std::string& fault : testing::LayoutFaults::of(settings)) {
            ADD_FAILURE() << fault;
        }
    }
}

// The window is as narrow as the shown screen allows: leaving the map, it may narrow again.
TEST(WindowLayout, TheMinimumFollowsTheShownScreen) {
    Program program;
    MainWindow* window = program.app->openMainWindow();
    program.finishScan(Tool::map);
    const std::vector<std::pair<Tool, int>> steps = {
        {Tool::map, mapMinimumWidth}, {Tool::overview, 1040}, {Tool::map, mapMinimumWidth}};
    for (const auto& [tool, width] : steps) {
        program.model().setTool(tool);
        window->detail()->refreshNow();
        settle();
        EXPECT_EQ(window->minimumWidth(), width) << static_cast<int>(tool);
        EXPECT_GE(window->width(), window->minimumWidth());
    }
}

}  // namespace
}  // namespace velmora
