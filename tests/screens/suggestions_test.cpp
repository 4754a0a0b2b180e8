/*
 * Checks the suggestions screen at two levels: the presenter functions, which turn suggestions and
 * the tray's coverage into texts, buttons and flags, and the view, which is driven by clicking
 * controls found by object name. The view gets a recorder for its actions, so a click ends as
 * entries in its calls, nodes and paths, which are compared with the fixture. Cards come in the
 * order of the suggestions, and the tests pick them by position: downloads, caches, virtual
 * machines, Trash. Reordering the fixture therefore breaks them.
 */
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "screens/suggestions_presenter.hpp"
#include "screens/suggestions_view.hpp"
#include "tool_fixture.hpp"

namespace velmora {
namespace {

using Safety = Suggestion::Safety;
using testing::RecordingToolActions;
using testing::suggestion;
using testing::SuggestionsFixture;

// Decimal, so that 2 * GB reads as exactly "2 GB" in the expected texts.
constexpr std::int64_t GB = 1'000'000'000;

// The total depends on whether a suggestion is actionable, not on its safety: 1 GB safe and 2 GB
// to review give 3 GB, while the 5 GB in the Trash stay out although they are marked safe.
TEST(SuggestionsPresenter, ReclaimTotalCountsActionableSuggestionsOfEverySafety) {
    testing::TreeBuilder builder;
    FileNode* safeItem = builder.file(builder.root(), "safe.bin", GB);
    FileNode* reviewItem = builder.file(builder.root(), "review.bin", 2 * GB);
    FileNode* trashItem = builder.folder(builder.root(), "Trash");
    builder.file(trashItem, "x", 5 * GB);
    FileNode* empty = builder.file(builder.root(), "empty", 0);
    // The node pointers taken above are used after this call, so they have to stay valid across
    // finish().
    auto tree = builder.finish();

    const auto safe = suggestion("caches", Safety::safe, true, {safeItem});
    const auto review = suggestion("downloads", Safety::review, true, {reviewItem});
    const auto trash = suggestion("trash", Safety::safe, false, {trashItem});
    const auto nothing = suggestion("logs", Safety::safe, true, {empty});

    struct Case {
        const char* name;
        std::vector<Suggestion> suggestions;
        std::optional<QString> reclaim;
    };
    // No value means no reclaim text at all, which is also expected when the actionable items add
    // up to zero bytes.
    const Case cases[] = {
        {"no suggestions", {}, std::nullopt},
        {"none actionable", {trash}, std::nullopt},
        {"actionable but empty", {nothing, trash}, std::nullopt},
        {"only review is actionable", {review}, QStringLiteral("Up to 2 GB")},
        {"safe and review, Trash left out", {trash, safe, review}, QStringLiteral("Up to 3 GB")},
    };
    for (const Case& c : cases) {
        const SuggestionsPresentation presentation =
            presentSuggestions(c.suggestions, TrayCoverage{});
        EXPECT_EQ(presentation.reclaimText, c.reclaim) << c.name;
    }
}

// The line counts the items past the third: 4 gives 1 and 10 gives 7, while 3 or fewer give no
// line. The downloads card then shows the same split, three items listed and seven left over.
TEST(SuggestionsPresenter, MoreLineCountsWhatTheFirstThreeLeaveOut) {
    const std::pair<std::size_t, std::optional<QString>> cases[] = {
        {0, std::nullopt},
        {3, std::nullopt},
        {4, QStringLiteral("And 1 more")},
        {10, QStringLiteral("And 7 more")},
    };
    for (const auto& [count, text] : cases) {
        EXPECT_EQ(moreItemsText(count), text) << count;
    }
    SuggestionsFixture fixture;
    const SuggestionCardPresentation card =
        presentSuggestionCard(fixture.suggestions[0], TrayCoverage{});
    EXPECT_EQ(card.items.size(), 3U);
    EXPECT_EQ(card.moreText, QStringLiteral("And 7 more"));
}

// An actionable suggestion gets the tray button even without items. Otherwise only the Trash
// suggestion can have a button, and only when its item is a folder; a folder under another id gets
// none. The map depends on nothing but there being an item.
TEST(SuggestionsPresenter, ButtonBesideTheMapFitsTheSuggestion) {
    testing::TreeBuilder builder;
    FileNode* trashFolder = builder.folder(builder.root(), "Trash");
    FileNode* trashFile = builder.file(builder.root(), "trashed.pdf", 10);
    builder.file(trashFolder, "x", 10);
    auto tree = builder.finish();

    struct Case {
        Suggestion suggestion;
        SuggestionButton button;
        bool showsMap;
    };
    const Case cases[] = {
        {suggestion("caches", Safety::safe, true, {trashFile}), SuggestionButton::tray, true},
        {suggestion("downloads", Safety::review, true, {}), SuggestionButton::tray, false},
        {suggestion("trash", Safety::safe, false, {trashFolder}), SuggestionButton::openTrash,
         true},
        // A file is never handed to the desktop to open.
        {suggestion("trash", Safety::safe, false, {trashFile}), SuggestionButton::none, true},
        {suggestion("trash", Safety::safe, false, {}), SuggestionButton::none, false},
        {suggestion("virtualMachines", Safety::caution, false, {trashFolder}),
         SuggestionButton::none, true},
    };
    for (const Case& c : cases) {
        const SuggestionCardPresentation card = presentSuggestionCard(c.suggestion, {});
        EXPECT_EQ(card.button, c.button) << c.suggestion.id;
        EXPECT_EQ(card.showsMap, c.showsMap) << c.suggestion.id;
    }
}

// An item counts as trayed when it or a folder above it is an entry, so the one parent folder
// covers the whole card. Two of the items are not enough, and a suggestion without items counts as
// fully trayed.
TEST(SuggestionsPresenter, AllInTrayFollowsEntriesAndTheirFolders) {
    SuggestionsFixture fixture;
    const Suggestion& caches = fixture.suggestions[1];
    const std::vector<FileNode*> folderAbove{fixture.caches};
    const std::vector<FileNode*> partly{fixture.cacheItems[0], fixture.cacheItems[1]};
    const std::vector<FileNode*> each = fixture.cacheItems;
    EXPECT_FALSE(allInTray(caches, TrayCoverage{}));
    EXPECT_FALSE(allInTray(caches, TrayCoverage(partly)));
    EXPECT_TRUE(allInTray(caches, TrayCoverage(each)));
    EXPECT_TRUE(allInTray(caches, TrayCoverage(folderAbove)));
    EXPECT_TRUE(allInTray(suggestion("empty", Safety::safe, true, {}), TrayCoverage{}));
    EXPECT_EQ(presentSuggestionCard(caches, TrayCoverage(folderAbove)).trayButtonText,
              QStringLiteral("Added to Cleanup"));
    EXPECT_EQ(presentSuggestionCard(caches, TrayCoverage(partly)).trayButtonText,
              QStringLiteral("Add to Cleanup"));
}

TEST(SuggestionsView, AddAllSafeItemsTouchesOnlySafeActionableSuggestions) {
    SuggestionsFixture fixture;
    RecordingToolActions actions;
    SuggestionsView view(actions);
    view.setData(fixture.suggestions, {});
    auto* addSafe = view.findChild<QPushButton*>(QStringLiteral("addAllSafe"));
    ASSERT_NE(addSafe, nullptr);
    addSafe->click();
    EXPECT_EQ(actions.nodes, fixture.cacheItems);
    EXPECT_EQ(actions.calls, std::vector<std::string>(4, "addToTray"));
}

// The button sends one call per item, not only for those that need it: the item already in the
// tray is added again, and with the parent folder in the tray the removals still name the items.
// Whoever receives the calls has to deal with both. The recorder changes no tray, so setTray() is
// what turns the button round.
TEST(SuggestionsView, TrayButtonEmptiesAFullCardAndCompletesAPartlyTrayedOne) {
    SuggestionsFixture fixture;
    RecordingToolActions actions;
    SuggestionsView view(actions);
    view.setData(fixture.suggestions, {fixture.cacheItems[0]});
    SuggestionCard* caches = view.cards()[1];
    auto* button = caches->findChild<QPushButton*>(QStringLiteral("suggestionTray"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Add to Cleanup"));
    button->click();
    EXPECT_EQ(actions.calls, std::vector<std::string>(4, "addToTray"));
    EXPECT_EQ(actions.nodes, fixture.cacheItems);

    // The folder above the items went in from elsewhere: the card follows without a rebuild.
    view.setTray({fixture.caches});
    // The same card object is still there, so `button` may be used further.
    EXPECT_EQ(view.cards()[1], caches);
    EXPECT_EQ(button->text(), QStringLiteral("Added to Cleanup"));
    actions.calls.clear();
    actions.nodes.clear();
    button->click();
    EXPECT_EQ(actions.calls, std::vector<std::string>(4, "removeFromTray"));
    EXPECT_EQ(actions.nodes, fixture.cacheItems);
}

TEST(SuggestionsView, TrashCardOpensItsFolderAndMapButtonsShowTheLargestItem) {
    SuggestionsFixture fixture;
    RecordingToolActions actions;
    SuggestionsView view(actions);
    view.setData(fixture.suggestions, {});
    SuggestionCard* trash = view.cards()[3];
    EXPECT_EQ(trash->findChild<QPushButton*>(QStringLiteral("suggestionTray")), nullptr);
    trash->findChild<QPushButton*>(QStringLiteral("openTrash"))->click();
    ASSERT_EQ(actions.paths.size(), 1U);
    EXPECT_EQ(actions.paths[0], "/home/ann/.local/share/Trash/files");

    SuggestionCard* machines = view.cards()[2];
    EXPECT_EQ(machines->findChild<QPushButton*>(QStringLiteral("openTrash")), nullptr);
    EXPECT_EQ(machines->findChild<QPushButton*>(QStringLiteral("suggestionTray")), nullptr);

    view.cards()[0]->findChild<QToolButton*>(QStringLiteral("suggestionMap"))->click();
    const auto items =
        view.cards()[0]->findChildren<QPushButton*>(QStringLiteral("suggestionItem"));
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[2]->toolTip().contains(QStringLiteral("installer-2.iso")), true);
    items[2]->click();
    EXPECT_EQ(actions.calls, (std::vector<std::string>{"openTrash", "showInMap", "showInMap"}));
    // Opening the Trash recorded the first node, so the two map calls start at index 1.
    EXPECT_EQ(actions.nodes[1], fixture.downloadItems[0]);
    EXPECT_EQ(actions.nodes[2], fixture.downloadItems[2]);
}

TEST(SuggestionsView, NoSuggestionsShowsTheEmptyViewAndNoHeaderSummary) {
    RecordingToolActions actions;
    SuggestionsView view(actions);
    view.setData({}, {});
    EXPECT_NE(view.findChild<QWidget*>(QStringLiteral("contentUnavailable")), nullptr);
    EXPECT_EQ(view.findChild<QWidget*>(QStringLiteral("reclaimSummary")), nullptr);
}

// Right after a scan of the home or the startup disk, "scan your home folder" would be untrue:
// the screen says that nothing there is worth cleaning up instead.
TEST(SuggestionsView, NoSuggestionsAfterAHomeScanSaysNothingWasFoundThere) {
    // The scanned root must be the home itself or a folder above it, compared by whole path parts:
    // "/home/anna" starts with the same letters as "/home/ann" but does not cover it, and a
    // trailing slash makes no difference.
    const struct {
        const char* root;
        bool coversHome;
    } cases[] = {
        {"/home/ann", true},   {"/home/ann/", true},          {"/home", true},
        {"/", true},           {"/home/ann/Projects", false}, {"/media/ann/Data", false},
        {"/home/anna", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(scanCoversHome(c.root, "/home/ann"), c.coversHome) << c.root;
    }
    RecordingToolActions actions;
    SuggestionsView view(actions);
    const auto description = [&] {
        return view.findChild<QLabel*>(QStringLiteral("unavailableDescription"))->text();
    };
    // The list is empty both times; the last argument alone picks the text, and a second setData()
    // on the same view has to replace the first one's.
    view.setData({}, {}, true);
    EXPECT_EQ(description(), QStringLiteral("Velmora found no caches, build files or old "
                                            "downloads worth cleaning up here."));
    view.setData({}, {}, false);
    EXPECT_EQ(description(), QStringLiteral("Scan your home folder or your startup disk to find "
                                            "caches, build files and old downloads."));
}

}  // namespace
}  // namespace velmora
