/*
 * Checks the shell's presentation rules as plain functions: phases, tools, sizes and times go in,
 * and a screen, text, colour or geometry comes out, with no window or running model. Rules with
 * limits are checked through tables whose rows sit on and beside each limit. Tests that need files
 * build a small tree and hold the finished tree in scope, because the raw node pointers taken
 * while building are used afterwards.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>
#include <QLocale>

#include "engine/system/byte_formatter.hpp"
#include "kit/theme.hpp"
#include "model/app_model.hpp"
#include "model/node_tint.hpp"
#include "shell/alert_center.hpp"
#include "shell/commands.hpp"
#include "shell/main_window_presenter.hpp"
#include "shell/scanning_presenter.hpp"
#include "shell/sidebar_presenter.hpp"
#include "support/tree_builder.hpp"

namespace velmora {
namespace {

using Phase = AppModel::Phase;
using Tool = AppModel::Tool;

// Expected sizes go through the same formatter as the program's, so a check is about which number
// is shown and not how it is worded.
QString sizeText(std::int64_t bytes) {
    return QString::fromStdString(byteFormatter().string(bytes));
}

TEST(Commands, EnablingBeforeDuringAndAfterAScan) {
    // Before a scan and while one runs there is no root; the focus may sit below the root.
    const CommandEnabling none = CommandEnabling::of(false, false);
    EXPECT_TRUE(none.scanFolder);
    EXPECT_FALSE(none.scanAgain);
    EXPECT_FALSE(none.tools);
    EXPECT_FALSE(none.enclosingFolder);
    // The first argument stands for a root, the second for a focus below it. With the focus at the
    // root there is no folder above to go to, though the tools and a new scan are available.
    const CommandEnabling atRoot = CommandEnabling::of(true, false);
    EXPECT_TRUE(atRoot.scanAgain);
    EXPECT_TRUE(atRoot.tools);
    EXPECT_FALSE(atRoot.enclosingFolder);
    EXPECT_TRUE(CommandEnabling::of(true, true).enclosingFolder);
}

TEST(Commands, GoMenuListsTheSixToolsWithControlDigits) {
    const auto items = goMenuItems();
    // Stops the test on a wrong count, since the loop below indexes `titles` and `allTools` by the
    // item's position.
    ASSERT_EQ(items.size(), 6u);
    const QString titles[] = {"Overview",   "Disk Map", "Suggestions",
                              "Duplicates", "Changes",  "Uninstall Apps"};
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].tool, AppModel::allTools[i]);
        EXPECT_EQ(items[i].title, titles[i]);
        // Digits count from one: item 0 has Ctrl+1 and item 5 has Ctrl+6.
        EXPECT_EQ(items[i].shortcut, QKeySequence(QStringLiteral("Ctrl+%1").arg(i + 1)));
    }
}

// Both conditions must hold for the program to stay; either one alone still lets it quit.
TEST(Commands, LastWindowQuitsUnlessATrayIconKeepsTheProgramReachable) {
    EXPECT_TRUE(quitsAfterLastWindowClosed(false, false));
    EXPECT_TRUE(quitsAfterLastWindowClosed(false, true));
    EXPECT_TRUE(quitsAfterLastWindowClosed(true, false));
    EXPECT_FALSE(quitsAfterLastWindowClosed(true, true));
}

// A running scan hides whichever tool is chosen. Without a scan only the apps screen can show, and
// the other tools fall back to the welcome screen.
TEST(MainWindowRules, DetailScreenFollowsPhaseThenTool) {
    for (const Tool tool : AppModel::allTools) {
        EXPECT_EQ(detailScreen(Phase::scanning, tool), DetailScreen::scanning);
        EXPECT_EQ(detailScreen(Phase::idle, tool),
                  tool == Tool::apps ? DetailScreen::apps : DetailScreen::welcome);
    }
    const std::pair<Tool, DetailScreen> done[] = {
        {Tool::overview, DetailScreen::overview},
        {Tool::map, DetailScreen::map},
        {Tool::suggestions, DetailScreen::suggestions},
        {Tool::duplicates, DetailScreen::duplicates},
        {Tool::changes, DetailScreen::changes},
        {Tool::apps, DetailScreen::apps},
    };
    for (const auto& [tool, screen] : done) {
        EXPECT_EQ(detailScreen(Phase::done, tool), screen);
    }
}

TEST(MainWindowRules, BackdropGlowTakesTheFocusKindOnlyOnTheMap) {
    testing::TreeBuilder builder;
    FileNode* movies = builder.folder(builder.root(), "Movies");
    // Video outweighs text here, 5000 bytes to 10, so the folder is expected to take the video
    // tint.
    builder.file(movies, "a.mp4", 5000);
    builder.file(movies, "b.txt", 10);
    const auto tree = builder.finish();
    const QColor accent(10, 20, 200);
    // Each of these three misses one condition for the tint: a focus, the map tool, or a finished
    // scan. The accent stands in for it.
    EXPECT_EQ(backdropGlow(Phase::done, Tool::map, nullptr, accent), accent);
    EXPECT_EQ(backdropGlow(Phase::done, Tool::overview, movies, accent), accent);
    EXPECT_EQ(backdropGlow(Phase::scanning, Tool::map, movies, accent), accent);
    const Tint video = kindTint(FileKind::video);
    EXPECT_EQ(backdropGlow(Phase::done, Tool::map, movies, accent),
              Theme::hsb(video.hue, video.saturation, video.brightness));
    // The check above follows kindTint(), whatever it returns; this one pins the colour itself, so
    // a changed video tint shows up here.
    EXPECT_EQ(backdropGlow(Phase::done, Tool::map, movies, accent), Theme::hsb(0.96, 0.62, 0.95));
}

TEST(MainWindowRules, ProtectedItemTitleQuotesTheNameOnOneLine) {
    AppModel::ProtectedItem item;
    item.name = "Old\nStuff";
    item.insight.category = StorageCategory::trash;
    item.insight.explanation = {"Items you deleted.", {}, false};
    item.insight.impact = {"Empty the Trash to free the space.", {}, false};
    // The line break in the name becomes a replacement character, which keeps the title on one
    // line. The category picks the wording: trash has its own sentence, and system below gets the
    // refusal.
    EXPECT_EQ(protectedItemTitle(item), QStringLiteral("“Old\uFFFDStuff” is already in the Trash"));
    // The explanation comes first, then the impact, with an empty line between them.
    EXPECT_EQ(protectedItemMessage(item),
              QStringLiteral("Items you deleted.\n\nEmpty the Trash to free the space."));
    item.insight.category = StorageCategory::system;
    item.name = "usr";
    EXPECT_EQ(protectedItemTitle(item), QStringLiteral("Velmora won't delete “usr”"));
}

TEST(SheetPosition, CentresOverItsWindowAndStaysOnScreen) {
    const QRect screen(0, 0, 1920, 1080);
    struct Case {
        QRect window;
        QPoint at;
    };
    // The sheet is 600 x 500. The first case centres at (400, 250). The second would land at
    // (-400, -350) and is moved to the screen's corner. The third would land at (1800, 950) and is
    // pulled back to (1320, 580), where its far edges meet the screen's.
    const Case cases[] = {
        {{100, 100, 1200, 800}, {100 + 600 - 300, 100 + 400 - 250}},
        {{-400, -300, 600, 400}, {0, 0}},                   // partly off the top-left
        {{1700, 900, 800, 600}, {1920 - 600, 1080 - 500}},  // partly off the bottom-right
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sheetPosition(c.window, QSize(600, 500), screen), c.at);
    }
}

TEST(SidebarRules, BadgesFollowTheirThresholds) {
    BadgeInputs inputs;
    for (const Tool tool : AppModel::allTools) {
        EXPECT_FALSE(toolBadge(tool, inputs)) << static_cast<int>(tool);
    }
    inputs.rootSize = 5'000'000'000;
    // The change is the root's size less the baseline. Here it is exactly 1,048,576 bytes, the
    // least that earns a badge; one byte less, in either direction, shows nothing.
    inputs.baselineTotal = 5'000'000'000 - 1'048'576;
    EXPECT_EQ(toolBadge(Tool::map, inputs), sizeText(5'000'000'000));
    EXPECT_FALSE(toolBadge(Tool::overview, inputs));
    EXPECT_EQ(toolBadge(Tool::changes, inputs),
              QString::fromStdString(formatSignedBytes(1'048'576)));
    EXPECT_TRUE(toolBadge(Tool::changes, inputs)->startsWith(QLatin1Char('+')));
    inputs.baselineTotal = 5'000'000'000 - 1'048'575;
    EXPECT_FALSE(toolBadge(Tool::changes, inputs));
    inputs.baselineTotal = 5'000'000'000 + 1'048'575;
    EXPECT_FALSE(toolBadge(Tool::changes, inputs));
    inputs.baselineTotal = 7'000'000'000;
    // A shrunken disk, 2,000,000,000 bytes down here, is marked with the true minus sign U+2212,
    // not a hyphen.
    EXPECT_TRUE(toolBadge(Tool::changes, inputs)->startsWith(QChar(0x2212)));
    // Without a current size there is nothing to compare the baseline with.
    inputs.rootSize.reset();
    EXPECT_FALSE(toolBadge(Tool::changes, inputs));

    inputs.wastedDuplicateBytes = 300;
    // Wasted bytes found so far stay hidden until the search has finished, and a finished search
    // that found none shows no badge either.
    EXPECT_FALSE(toolBadge(Tool::duplicates, inputs));
    inputs.duplicatesFinished = true;
    EXPECT_EQ(toolBadge(Tool::duplicates, inputs), sizeText(300));
    inputs.wastedDuplicateBytes = 0;
    EXPECT_FALSE(toolBadge(Tool::duplicates, inputs));

    inputs.appsTotalSize = 0;
    EXPECT_FALSE(toolBadge(Tool::apps, inputs));
    inputs.appsLoaded = true;
    // Unlike duplicates, a loaded total of zero is shown; only the loading decides.
    EXPECT_EQ(toolBadge(Tool::apps, inputs), sizeText(0));
}

// A row short of room takes it from around its icon and badge, every part towards its least
// together, before its title is cut; what it takes is exactly what it lacks.
TEST(SidebarRules, ARowShortOfRoomNarrowsItsSpacingFirst) {
    struct Case {
        double shortfall;
        bool badge;
        SidebarRowSpacing room;
    };
    // The inset can give 5 on each side, the icon gap 5 and the badge gap 2: 17 in all, or 15
    // without a badge. Each part gives the same share of its own slack, so a shortfall of 8.5
    // takes half of each: 8 to 5.5, 10 to 7.5 and 8 to 7.
    const Case cases[] = {
        {-30, true, {8, 10, 8}},      // room to spare: the design's
        {0, true, {8, 10, 8}},        //
        {8.5, true, {5.5, 7.5, 7}},   // half of what there is to take
        {17, true, {3, 5, 6}},        // all of it
        {40, true, {3, 5, 6}},        // and never more: the title is cut from here
        {7.5, false, {5.5, 7.5, 8}},  // without a badge, its gap is no room to take
        {15, false, {3, 5, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.shortfall << (c.badge ? " with" : " without"));
        const SidebarRowSpacing room = sidebarRowSpacing(c.shortfall, c.badge);
        EXPECT_DOUBLE_EQ(room.inset, c.room.inset);
        EXPECT_DOUBLE_EQ(room.iconGap, c.room.iconGap);
        EXPECT_DOUBLE_EQ(room.badgeGap, c.room.badgeGap);
        // The inset counts twice because it lies at both ends of the row. The sum must equal the
        // shortfall, held between zero and all there is to give.
        const double taken =
            2 * (8 - room.inset) + (10 - room.iconGap) + (c.badge ? 8 - room.badgeGap : 0.0);
        EXPECT_DOUBLE_EQ(taken, std::clamp(c.shortfall, 0.0, c.badge ? 17.0 : 15.0));
    }
}

// Beside the title while the least room lets both fit; then the badge goes under the title, and
// the title has the row to itself.
TEST(SidebarRules, ABadgeThatLeavesTooLittleGoesUnderTheTitle) {
    struct Case {
        double width;
        double title;
        std::optional<double> badge;
        bool below;
        double inset;
        bool titleWhole = true;
    };
    // At the design's room a title and badge take 16 + 10 + 8 around them; at the least 6 + 5 + 6.
    const Case cases[] = {
        {200, 100, 50, false, 8},        // fits at the design's room
        {167, 100, 50, false, 3},        // fits at the least room exactly
        {166, 100, 50, true, 8},         // too little: the title alone keeps the design's room
        {111, 100, 50, true, 3},         // and gives way itself once it is short
        {110, 100, 50, true, 3, false},  // short even then: cut
        {166, 100, std::nullopt, false, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width);
        const SidebarRowFit fit = sidebarRowFit(c.width, c.title, c.badge);
        EXPECT_EQ(fit.badgeBelow, c.below);
        EXPECT_DOUBLE_EQ(fit.room.inset, c.inset);
        EXPECT_EQ(fit.titleWhole, c.titleWhole);
    }
    // A row whose second line is taken keeps its badge beside the title, at the least room, and
    // cuts the title.
    const SidebarRowFit kept = sidebarRowFit(166, 100, 50, false);
    EXPECT_FALSE(kept.badgeBelow);
    EXPECT_FALSE(kept.titleWhole);
    EXPECT_DOUBLE_EQ(kept.room.inset, 3);
}

TEST(SidebarRules, SuggestionAndDuplicateTotals) {
    testing::TreeBuilder builder;
    FileNode* a = builder.file(builder.root(), "a.zip", 100);
    FileNode* b = builder.file(builder.root(), "b.zip", 40);
    const auto tree = builder.finish();
    AppModel::Suggestions suggestions(3);
    suggestions[0].actionable = true;
    suggestions[0].nodes = {a, b};
    suggestions[1].actionable = false;
    suggestions[1].nodes = {a};
    suggestions[2].actionable = true;
    suggestions[2].nodes = {a};  // listed twice: counts twice
    // The first suggestion gives 100 + 40 and the third 100 more; the second is not actionable and
    // is left out.
    EXPECT_EQ(actionableSuggestionBytes(suggestions), 240);
    suggestions[0].nodes.clear();
    suggestions[2].nodes.clear();
    EXPECT_EQ(actionableSuggestionBytes(suggestions), 0);

    // The third group keeps no files at all and must add nothing, rather than count as one copy
    // too few.
    AppModel::DuplicateGroups groups(3);
    groups[0].files = {a, a, a};  // two extra copies of 100 bytes
    groups[1].files = {b};        // a group of one wastes nothing
    EXPECT_EQ(wastedDuplicateBytes(groups), 200);
    EXPECT_EQ(wastedDuplicateBytes({}), 0);
}

// No tool is marked while another screen stands in its place: the welcome screen for an idle
// overview, or the scanning screen for any tool.
TEST(SidebarRules, SelectionShowsTheToolOnlyWhenItsScreenIsUp) {
    EXPECT_EQ(sidebarSelection(Phase::done, Tool::map), Tool::map);
    EXPECT_EQ(sidebarSelection(Phase::idle, Tool::apps), Tool::apps);
    EXPECT_FALSE(sidebarSelection(Phase::idle, Tool::overview));
    EXPECT_FALSE(sidebarSelection(Phase::scanning, Tool::apps));
}

// A finished scan lists all six tools under the root's name, and an idle window offers only the
// apps under a general header. While scanning there is no section, and a finished phase without a
// root gives none either.
TEST(SidebarRules, ToolsSectionByPhase) {
    testing::TreeBuilder builder("/data/Projects", "Projects");
    const auto tree = builder.finish();
    const auto done = toolsSection(Phase::done, tree->root());
    ASSERT_TRUE(done);
    EXPECT_EQ(done->header, QStringLiteral("Projects"));
    EXPECT_EQ(done->tools.size(), 6u);
    const auto idle = toolsSection(Phase::idle, nullptr);
    ASSERT_TRUE(idle);
    EXPECT_EQ(idle->header, QStringLiteral("Tools"));
    EXPECT_EQ(idle->tools, std::vector<Tool>{Tool::apps});
    EXPECT_FALSE(toolsSection(Phase::scanning, nullptr));
    EXPECT_FALSE(toolsSection(Phase::done, nullptr));
}

TEST(ScanningRules, SpinnerIsAFunctionOfTimeAlone) {
    const auto arcs = spinnerArcs(100.0);
    // Each ring lies 15 further in than the last, so the widths fall from 168 to 48 within a
    // square of 180. The speeds alternate in sign, which turns neighbouring rings in opposite
    // directions.
    const double insets[] = {6, 21, 36, 51, 66};
    const double extents[] = {0.22, 0.31, 0.40, 0.49, 0.58};
    const double speeds[] = {1.1, -1.45, 1.8, -2.15, 2.5};
    for (std::size_t i = 0; i < arcs.size(); ++i) {
        EXPECT_DOUBLE_EQ(arcs[i].frame.left(), insets[i]);
        EXPECT_DOUBLE_EQ(arcs[i].frame.width(), 180 - 2 * insets[i]);
        EXPECT_NEAR(arcs[i].extent, extents[i], 1e-12);
        // Rotation is time multiplied by speed: at 100 the second ring stands at -145.
        EXPECT_NEAR(arcs[i].rotation, 100.0 * speeds[i], 1e-9);
    }
    EXPECT_EQ(arcs[0].base, Theme::hsb(0.96, 0.62, 0.95));
    EXPECT_EQ(arcs[4].deep, Theme::hsb(0.40, 0.63, 0.65));
    // The same time must give exactly the same angles, so no state may carry over between calls.
    // This lets a scene with a fixed clock draw the same picture each time.
    const auto again = spinnerArcs(100.0);
    for (std::size_t i = 0; i < arcs.size(); ++i) {
        EXPECT_EQ(again[i].rotation, arcs[i].rotation);
    }
    for (const SpinnerArc& arc : spinnerArcs(0)) {
        EXPECT_EQ(arc.rotation, 0);
    }
}

TEST(ScanningRules, CountersUseTheLocalesGroupingAndThePathIsOneLine) {
    // Passed in explicitly so the expected separators do not depend on the machine's own locale.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    ScanProgress::State start;
    const ScanningTexts zero = scanningTexts(start, english);
    EXPECT_EQ(zero.bytes, sizeText(0));
    EXPECT_EQ(zero.files, QStringLiteral("0"));
    EXPECT_EQ(zero.folders, QStringLiteral("0"));
    EXPECT_TRUE(zero.path.isEmpty());

    ScanProgress::State running;
    running.files = 12'345;
    running.folders = 1'000;
    running.bytes = 2'500'000;
    running.current = "/data/odd\nname";
    const ScanningTexts texts = scanningTexts(running, english);
    EXPECT_EQ(texts.files, QStringLiteral("12,345"));
    EXPECT_EQ(texts.folders, QStringLiteral("1,000"));
    EXPECT_EQ(texts.path, QStringLiteral("/data/odd\uFFFDname"));
    EXPECT_EQ(scanningTexts(running, QLocale(QLocale::German, QLocale::Germany)).files,
              QStringLiteral("12.345"));
}

TEST(MainWindowSize, TheFirstSizeFitsTheScreensFreeArea) {
    const struct {
        const char* screen;
        QSize available;
        QSize size;
    } cases[] = {
        // The common laptop screen with a 32 px panel: the frame's title bar fits too.
        {"1366 x 768, panel", {1366, 736}, {1320, 696}},
        {"1366 x 768, two panels", {1310, 704}, {1310, 680}},
        {"1920 x 1080, panel", {1920, 1048}, {1320, 840}},
        {"exactly room for it", {1320, 880}, {1320, 840}},
        // Smaller than the smallest size: the smallest size holds.
        {"1024 x 600", {1024, 600}, {1040, 680}},
        {"no screen area", {0, 0}, {1040, 680}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(firstWindowSize(c.available), c.size) << c.screen;
    }
}

// The sidebar widens for rows that need it, as far as the detail area keeps its least width, up
// to its widest; it never narrows on its own.
TEST(MainWindowSize, TheSidebarWidensForItsRowsWhereTheWindowHasRoom) {
    const struct {
        const char* what;
        int needed;
        int current;
        int total;
        int detailMinimum;
        int width;
    } cases[] = {
        {"rows fit", 230, 264, 1319, 799, 264},
        {"14 pt at 1320", 281, 264, 1319, 799, 281},
        {"up to the widest", 400, 264, 1319, 799, 330},
        {"smallest window", 281, 240, 1039, 799, 240},
        {"some room", 281, 240, 1080, 799, 281},
        {"a little room", 300, 264, 1080, 799, 281},
        {"a wider choice stays", 250, 300, 1319, 799, 300},
        {"welcome screen", 281, 264, 1039, 400, 281},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sidebarWidth(c.needed, c.current, c.total, c.detailMinimum), c.width) << c.what;
    }
}

}  // namespace
}  // namespace velmora
