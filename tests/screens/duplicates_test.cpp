/*
 * Checks the duplicates feature from plain functions up to a working screen. The presenter tests
 * feed search states, duplicate groups and tray coverage to free functions and compare the texts
 * and flags that come back. The view tests hand the same kind of data to a widget, press its
 * buttons and read the calls a recording object noted. The screen tests run a real search over a
 * small set of files, where the queued work has to be drained and Qt's events processed before a
 * result can be read. One rule links all three levels: the copy marked as kept must be the one
 * that selecting the extras leaves out of the tray.
 */
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "engine/classifier/app_name_cache.hpp"
#include "engine/classifier/insight.hpp"
#include "kit/size_text.hpp"
#include "model/cleanup_tray.hpp"
#include "platform/path_mapping.hpp"
#include "screens/duplicates_presenter.hpp"
#include "screens/duplicates_view.hpp"
#include "screens/model_tool_actions.hpp"
#include "screens/tool_screens.hpp"
#include "support/fake_application_lookup.hpp"
#include "tool_fixture.hpp"
#include "tool_model.hpp"

namespace velmora {
namespace {

using State = AppModel::DuplicateState;
using testing::names;
using testing::RecordingToolActions;
using testing::ToolModel;
using testing::TreeBuilder;
using Names = std::vector<std::string>;
using Files = std::vector<std::pair<std::string, std::string>>;

// Sizes are shown in decimal units, so this reads as "10 MB" and the two extra copies of a group
// of three as "20 MB".
constexpr std::int64_t copySize = 10'000'000;

// Three copies of one file, newest first, in three folders; the middle one has no date.
struct ThreeCopies {
    // The nodes are made in one order and grouped in another: the group lists newest, oldest,
    // undated. Tests that index rows rely on this, so rows[0] is the 2026 copy, rows[1] the 2024
    // one and rows[2] the one with no date.
    ThreeCopies() {
        TreeBuilder builder("/home/ann", "ann");
        photos = builder.folder(builder.root(), "Photos");
        FileNode* backup = builder.folder(builder.root(), "Backup");
        FileNode* old = builder.folder(backup, "2024");
        newest = builder.file(photos, "IMG_0042.jpg", copySize);
        newest->setModified(std::chrono::sys_days{std::chrono::year{2026} / 3 / 14});
        undated = builder.file(backup, "IMG_0042.jpg", copySize);
        oldest = builder.file(old, "IMG_0042.jpg", copySize);
        oldest->setModified(std::chrono::sys_days{std::chrono::year{2024} / 7 / 2});
        tree = builder.finish();
        group = {"abc-10000000", {newest, oldest, undated}};
    }

    // Keeps the finished tree for as long as the raw pointers below and in the group are used;
    // they are taken while building and read after finish().
    std::shared_ptr<ScanTree> tree;
    FileNode* photos = nullptr;
    FileNode* newest = nullptr;
    FileNode* undated = nullptr;
    FileNode* oldest = nullptr;
    DuplicateGroup group;
};

TEST(DuplicatesPresenter, HeaderAndContentFollowTheSearchState) {
    ThreeCopies copies;
    // One copy has no extras, so this group wastes 0 bytes. It separates "there are groups" from
    // "there is something to win back", which the header and the content treat differently.
    const DuplicateGroup nothingWasted{"empty-0", {copies.newest}};
    struct Case {
        const char* name;
        State state;
        std::vector<DuplicateGroup> groups;
        DuplicatesTrailing trailing;
        DuplicatesContent content;
    };
    // The header's trailing part and the content are expected separately because they do not move
    // together: in the last case the groups are still listed, yet the header offers a new search
    // since there is no waste to sum up.
    const Case cases[] = {
        {"not started",
         State::notStarted(),
         {},
         DuplicatesTrailing::findDuplicates,
         DuplicatesContent::nothing},
        // Groups kept from an earlier search do not show while nothing runs.
        {"cancelled with old groups",
         State::notStarted(),
         {copies.group},
         DuplicatesTrailing::findDuplicates,
         DuplicatesContent::nothing},
        {"running",
         State::running(0.42),
         {},
         DuplicatesTrailing::cancel,
         DuplicatesContent::progress},
        {"found",
         State::finished(),
         {copies.group},
         DuplicatesTrailing::wastedSummary,
         DuplicatesContent::groups},
        {"found nothing",
         State::finished(),
         {},
         DuplicatesTrailing::searchAgain,
         DuplicatesContent::emptyResult},
        {"groups that waste nothing",
         State::finished(),
         {nothingWasted},
         DuplicatesTrailing::searchAgain,
         DuplicatesContent::groups},
    };
    for (const Case& c : cases) {
        const DuplicatesPresentation presentation = presentDuplicates(c.state, c.groups);
        EXPECT_EQ(presentation.trailing, c.trailing) << c.name;
        EXPECT_EQ(presentation.content, c.content) << c.name;
    }
    EXPECT_EQ(presentDuplicates(State::running(0.42), {}).progressText,
              QStringLiteral("Comparing files\u2026 42%"));
    EXPECT_EQ(comparingText(0), QStringLiteral("Comparing files\u2026 0%"));
    const std::vector<DuplicateGroup> found{copies.group};
    // Three copies of 10 MB with one to keep leave 2 x 10 MB wasted.
    EXPECT_EQ(presentDuplicates(State::finished(), found).wastedText,
              QStringLiteral("20 MB wasted"));

    // Nothing found: "unique" only when no candidate was left out as protected.
    EXPECT_EQ(presentDuplicates(State::finished(), {}).emptyText,
              QStringLiteral("Every file larger than 1 MB in this location is unique."));
    // Three candidates were left out of this search, so the text may no longer claim that every
    // file is unique and has to give the reason instead.
    const QString leftOut = presentDuplicates(State::finished(3), {}).emptyText;
    EXPECT_FALSE(leftOut.contains(QStringLiteral("unique")));
    EXPECT_TRUE(leftOut.contains(QStringLiteral("could harm the system"))) << leftOut.toStdString();
}

TEST(DuplicatesPresenter, GroupCardCountsCopiesWasteAndDates) {
    ThreeCopies copies;
    // The tray holds the Photos folder and not the file, so the first row can count as in the tray
    // only if coverage looks at the folders above a file.
    const TrayCoverage tray(std::vector<FileNode*>{copies.photos});
    // Locale and time zone are fixed so the date texts do not depend on the machine. The dates are
    // midnight UTC, so a zone west of it would show Mar 13 in place of Mar 14.
    const DuplicateGroupPresentation card =
        presentDuplicateGroup(copies.group, tray, "en_US", "UTC");
    EXPECT_EQ(card.copiesText, QStringLiteral("Copies: 3 \u00B7 10 MB each"));
    EXPECT_EQ(card.wastedText, QStringLiteral("20 MB"));
    // Waste counts every copy but one, whatever the tray holds: the newest copy is already covered
    // here and the sum is still 20 MB.
    EXPECT_EQ(groupWastedBytes(copies.group), 2 * copySize);
    ASSERT_EQ(card.rows.size(), 3U);
    // "Keep" marks the copy "Select Extra Copies" would keep: not the newest, which is in the
    // tray, but the next one.
    EXPECT_FALSE(card.rows[0].isKept);
    EXPECT_TRUE(card.rows[1].isKept);
    EXPECT_FALSE(card.rows[2].isKept);
    EXPECT_EQ(card.rows[0].sizeText, std::nullopt) << "every copy takes the same";
    // The newest copy is in the tray through its folder: struck through, with the check.
    EXPECT_TRUE(card.rows[0].inTray);
    EXPECT_EQ(card.rows[0].trayTooltip, QStringLiteral("Remove from Cleanup"));
    EXPECT_FALSE(card.rows[1].inTray);
    EXPECT_EQ(card.rows[0].location, QStringLiteral("/home/ann/Photos"));
    // Each copy names itself and its whole path, so two copies in one folder differ.
    EXPECT_EQ(card.rows[0].name, QStringLiteral("IMG_0042.jpg"));
    EXPECT_EQ(card.rows[0].path, QStringLiteral("/home/ann/Photos/IMG_0042.jpg"));
    EXPECT_EQ(card.rows[1].path, QStringLiteral("/home/ann/Backup/2024/IMG_0042.jpg"));
    EXPECT_EQ(card.rows[0].dateText, QStringLiteral("Mar 14, 2026"));
    EXPECT_EQ(card.rows[1].dateText, QStringLiteral("Jul 2, 2024"));
    EXPECT_EQ(card.rows[2].dateText, std::nullopt);
    EXPECT_EQ(presentCopyRow(*copies.newest, true, tray, "de_DE", "UTC").dateText,
              QStringLiteral("14. M\u00E4rz 2026"));
}

// "Keep" and "Select Extra Copies" go by one rule: whatever the tray holds, the marked copy is the
// one the selection leaves out of the tray, and it is the user's own copy, never a cache's.
TEST(DuplicatesPresenter, KeepMarksTheCopyTheSelectionKeeps) {
    TreeBuilder builder("/home/ann", "ann");
    FileNode* cache = builder.folder(builder.folder(builder.root(), ".cache"), "viewer");
    FileNode* documents = builder.folder(builder.root(), "Documents");
    FileNode* backup = builder.folder(builder.root(), "Backup");
    FileNode* cached = builder.file(cache, "report.pdf", copySize);
    // Takes 8,000,000 bytes against 10,000,000 for the other two, which gives the card a range of
    // sizes to show at the end of the test.
    FileNode* mine = builder.file(documents, "report.pdf", 8 * copySize / 10);
    FileNode* older = builder.file(backup, "report.pdf", copySize);
    const auto tree = builder.finish();
    // The cached copy comes first on purpose: a rule that simply kept the first copy outside the
    // tray would pick it and fail.
    const DuplicateGroup group{"def-9999999", {cached, mine, older}};
    const PathMapping mapping(PathMapping::Places{.home = "/home/ann", .userName = "ann"});
    AppNameCache names(std::make_shared<testing::FakeApplicationLookup>());
    // The tray and the own-copy test below share this classifier, so the mark and the selection
    // judge a file by the same insight. It refers to the mapping and the name cache, which
    // therefore have to outlive it.
    const auto classify = [&](const FileNode& node) {
        return Insight::classify(node, mapping, names);
    };
    const OwnCopyTest isOwnCopy = [&](const FileNode& file) {
        return isUsersOwnCopy(file, classify(file));
    };

    // The starting trays are empty, the user's newer copy, the cached copy, and the user's newer
    // copy through its folder. In the second and fourth, "mine" is covered and the cached copy is
    // barred, so "older" is the one copy that can pass the checks.
    for (const std::vector<FileNode*>& before :
         {std::vector<FileNode*>{}, {mine}, {cached}, {documents}}) {
        CleanupTray tray(classify);
        tray.assign(before);
        // The mark is worked out before the extras are added, as a forecast. Taken afterwards it
        // would be read from a tray that the selection had already changed, and would no longer
        // test that the two agree.
        const FileNode* marked = keptCopy(group, TrayCoverage(tray.entries()), isOwnCopy);
        tray.addAllDuplicates({group});
        ASSERT_NE(marked, nullptr) << before.size();
        EXPECT_NE(marked, cached);
        EXPECT_FALSE(tray.covers(*marked));
        // Built from the tray as it was before the selection, the same state the mark was computed
        // from, so the flagged row must be that very file.
        const DuplicateGroupPresentation card =
            presentDuplicateGroup(group, TrayCoverage(before), {}, {}, isOwnCopy);
        for (const CopyRowPresentation& row : card.rows) {
            EXPECT_EQ(row.isKept, row.file == marked);
        }
    }

    // The copies take different space: the card says so, and each row what it takes.
    const DuplicateGroupPresentation card =
        presentDuplicateGroup(group, TrayCoverage(std::vector<FileNode*>{}), {}, {}, isOwnCopy);
    EXPECT_EQ(card.copiesText, QStringLiteral("Copies: 3 \u00B7 8 MB to 10 MB each"));
    EXPECT_EQ(card.rows[1].sizeText, QStringLiteral("8 MB"));
    EXPECT_EQ(card.rows[0].sizeText, QStringLiteral("10 MB"));
}

// "Select Extra Copies" is offered only while it would select something; otherwise its place
// says why: its copies are in Cleanup already, or what is left is copies it never takes.
TEST(DuplicatesPresenter, SelectExtraCopiesIsOfferedOnlyWhenItWouldSelect) {
    TreeBuilder builder("/home/ann", "ann");
    FileNode* cache = builder.folder(builder.folder(builder.root(), ".cache"), "viewer");
    FileNode* documents = builder.folder(builder.root(), "Documents");
    FileNode* backup = builder.folder(builder.root(), "Backup");
    FileNode* cachedA = builder.file(cache, "a.pdf", copySize);
    FileNode* cachedB = builder.file(cache, "b.pdf", copySize);
    FileNode* mine = builder.file(documents, "report.pdf", copySize);
    FileNode* older = builder.file(backup, "report.pdf", copySize);
    const auto tree = builder.finish();
    const DuplicateGroup cacheGroup{"c-1", {cachedA, cachedB}};
    const DuplicateGroup ownGroup{"o-1", {mine, older}};
    // The parent folder alone decides here, which keeps this test independent of how files are
    // classified.
    const OwnCopyTest isOwnCopy = [&](const FileNode& file) { return file.parent() != cache; };
    struct Case {
        std::vector<DuplicateGroup> groups;
        std::vector<FileNode*> tray;
        ExtraCopiesOffer offer;
    };
    // Traced for the third case: "older" is in the tray and "mine" is the copy to keep, so the own
    // group has nothing more to give; both cached copies remain but are not taken, hence
    // keptForApps. In the sixth, one cached copy outside the tray is enough for that answer, even
    // as the last of its group. Covering the whole cache folder, as in the last case, turns it
    // into allInCleanup.
    const std::vector<Case> cases = {
        {{ownGroup, cacheGroup}, {}, ExtraCopiesOffer::select},
        {{cacheGroup}, {}, ExtraCopiesOffer::keptForApps},
        {{ownGroup, cacheGroup}, {older}, ExtraCopiesOffer::keptForApps},
        {{ownGroup}, {older}, ExtraCopiesOffer::allInCleanup},
        {{ownGroup}, {documents}, ExtraCopiesOffer::allInCleanup},  // the newest, through a folder
        {{ownGroup, cacheGroup}, {older, cachedB}, ExtraCopiesOffer::keptForApps},
        {{ownGroup, cacheGroup}, {older, cache}, ExtraCopiesOffer::allInCleanup},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const ExtraCopiesOffer offer = extraCopiesOffer(c.groups, TrayCoverage(c.tray), isOwnCopy);
        EXPECT_EQ(offer, c.offer) << i;
        // The note is empty exactly when the button is offered, so one of the two can take the
        // other's place.
        EXPECT_EQ(extraCopiesNote(offer).isEmpty(), offer == ExtraCopiesOffer::select) << i;
    }
    EXPECT_EQ(extraCopiesNote(ExtraCopiesOffer::allInCleanup),
              QStringLiteral("Every extra copy is in Cleanup."));
    EXPECT_EQ(extraCopiesNote(ExtraCopiesOffer::keptForApps),
              QStringLiteral("The copies left are in apps, caches or hidden folders, where a "
                             "program may need them. Add them one by one if you're sure."));

    // The view swaps the button for the note as the tray changes.
    RecordingToolActions actions;
    DuplicatesView view(actions);
    view.setData(State::finished(), {ownGroup, cacheGroup}, {}, isOwnCopy);
    auto* select = view.findChild<QPushButton*>(QStringLiteral("selectExtraCopies"));
    auto* note = view.findChild<QLabel*>(QStringLiteral("extraCopiesNote"));
    ASSERT_NE(select, nullptr);
    ASSERT_NE(note, nullptr);
    // The view is not shown in this test, so isVisible() would be false for both widgets;
    // isHidden() tells whether a widget was itself hidden.
    EXPECT_FALSE(select->isHidden());
    EXPECT_TRUE(note->isHidden());
    view.setTray({older});
    EXPECT_TRUE(select->isHidden());
    EXPECT_FALSE(note->isHidden());
    EXPECT_EQ(note->text(), extraCopiesNote(ExtraCopiesOffer::keptForApps));
}

// Each row must act on its own file, so three different rows are pressed and the recorded nodes
// and path are compared with the group's copies.
TEST(DuplicatesView, CopyRowButtonsAskTheModelForTheirOwnCopy) {
    ThreeCopies copies;
    // Declared before the view so that it is destroyed after it; the buttons call into it on each
    // press.
    RecordingToolActions actions;
    DuplicatesView view(actions);
    view.setData(State::finished(), {copies.group}, {copies.photos});
    ASSERT_EQ(view.cards().size(), 1U);
    const auto& rows = view.cards()[0]->rows();
    // The same button does opposite things: the first copy is covered through Photos, so a press
    // removes it, while the second is outside the tray, so a press adds it.
    rows[0]->findChild<QToolButton*>(QStringLiteral("copyTray"))->click();
    rows[1]->findChild<QToolButton*>(QStringLiteral("copyTray"))->click();
    rows[2]->findChild<QToolButton*>(QStringLiteral("revealCopy"))->click();
    EXPECT_EQ(actions.calls, (Names{"removeFromTray", "addToTray reporting", "revealItem"}));
    EXPECT_EQ(actions.nodes[0], copies.newest);
    EXPECT_EQ(actions.nodes[1], copies.oldest);
    EXPECT_EQ(actions.paths, (Names{"/home/ann/Backup/IMG_0042.jpg"}));
    const auto badgeShown = [](const CopyRow* row) {
        return !row->findChild<QWidget*>(QStringLiteral("keepBadge"))->isHidden();
    };
    // The presses have not changed what the view draws: it still goes by the tray given to
    // setData. Had they been applied, the newest would be out, the oldest in, and the badge on the
    // first row.
    EXPECT_FALSE(badgeShown(rows[0])) << "the newest is in the tray";
    EXPECT_TRUE(badgeShown(rows[1]));

    // The tray changes elsewhere: the rows follow, the cards stay, "Keep" moves.
    view.setTray({copies.oldest});
    EXPECT_EQ(view.cards()[0]->rows()[0], rows[0]);
    // The new list replaces the old tray instead of adding to it. Photos is gone, so the newest
    // copy is free again and takes the mark, and the oldest is now covered.
    EXPECT_FALSE(rows[0]->presentation().inTray);
    EXPECT_TRUE(rows[1]->presentation().inTray);
    EXPECT_TRUE(badgeShown(rows[0]));
    EXPECT_FALSE(badgeShown(rows[1]));
}

TEST(DuplicatesView, ThousandsOfGroupsAreMadeAsTheListScrolls) {
    TreeBuilder builder;
    std::vector<DuplicateGroup> groups;
    for (int i = 0; i < 2000; ++i) {
        FileNode* a = builder.file(builder.root(), "a" + std::to_string(i), copySize);
        FileNode* b = builder.file(builder.root(), "b" + std::to_string(i), copySize);
        groups.push_back({std::to_string(i), {a, b}});
    }
    auto tree = builder.finish();
    RecordingToolActions actions;
    DuplicatesView view(actions);
    // A fixed size and a shown window give the list a real viewport; how many cards are made
    // depends on how much of it they fill.
    view.resize(900, 700);
    view.setData(State::finished(), groups, {});
    view.show();
    QCoreApplication::processEvents();
    const std::size_t first = view.cards().size();
    // The first fill makes at least one batch but stays far below the 2000 groups. The upper bound
    // of 200 is loose, so it does not depend on the exact height of a card.
    EXPECT_GE(first, DuplicatesView::cardsPerBatch);
    EXPECT_LT(first, 200U);
    // Jumping to the end of the current range must make more cards, yet not all of them: the range
    // covers the cards made so far.
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    EXPECT_GT(view.cards().size(), first);
    EXPECT_LT(view.cards().size(), groups.size());
}

// The screen bound to a model that scanned three equal files and one other.
struct BoundDuplicates {
    // "other.bin" has the same size as the three copies but other content, so a search that went
    // by size alone would show four rows. All the files are above the 1 MB that the empty-result
    // text names as the limit.
    BoundDuplicates()
        : t(Files{{"a/copy.bin", std::string(1'200'000, 'x')},
                  {"b/copy.bin", std::string(1'200'000, 'x')},
                  {"c/copy.bin", std::string(1'200'000, 'x')},
                  {"other.bin", std::string(1'200'000, 'y')}}),
          screen(*t.model, std::make_unique<ModelToolActions>(*t.model)) {}

    // Finds a button by its object name, hidden ones included, and returns null if there is none.
    QPushButton* button(const char* name) {
        return screen.findChild<QPushButton*>(QString::fromLatin1(name));
    }

    // Must stay above the screen: members are initialised in this order and the screen's
    // initialiser uses the model. On destruction the screen goes first, while the model still
    // exists.
    ToolModel t;
    DuplicatesScreen screen;
};

TEST(DuplicatesScreen, ARealSearchShowsItsProgressThenTheGroup) {
    BoundDuplicates bound;
    ASSERT_NE(bound.button("findDuplicates"), nullptr);
    // The press starts the search, but its work waits in the runner until drain() is called. That
    // is what lets the test see the progress state, still at 0%.
    bound.button("findDuplicates")->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(bound.screen.view().presentation().content, DuplicatesContent::progress);
    EXPECT_EQ(bound.screen.view().presentation().progressText,
              QStringLiteral("Comparing files\u2026 0%"));
    ASSERT_NE(bound.button("cancelDuplicates"), nullptr);

    // Draining does the comparing; the events processed after it bring the outcome to the view.
    bound.t.fixture.runner.drain();
    QCoreApplication::processEvents();
    const DuplicatesView& view = bound.screen.view();
    EXPECT_EQ(view.presentation().trailing, DuplicatesTrailing::wastedSummary);
    ASSERT_EQ(view.cards().size(), 1U);
    EXPECT_EQ(view.cards()[0]->rows().size(), 3U);

    // Keeping the first copy twice over leaves the tray as the first press made it.
    bound.button("selectExtraCopies")->click();
    QCoreApplication::processEvents();
    const Names once = names(bound.t.model->tray());
    EXPECT_EQ(once.size(), 2U);
    // Nothing is left to select: the button gives way to why.
    EXPECT_TRUE(bound.button("selectExtraCopies")->isHidden());
    EXPECT_EQ(bound.screen.findChild<QLabel*>(QStringLiteral("extraCopiesNote"))->text(),
              QStringLiteral("Every extra copy is in Cleanup."));
    // click() works on a hidden button as long as it is enabled, so this repeats the selection
    // itself and shows that a second run adds nothing and does not take the kept copy.
    bound.button("selectExtraCopies")->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(names(bound.t.model->tray()), once);
    const auto& rows = view.cards()[0]->rows();
    EXPECT_FALSE(rows[0]->presentation().inTray);
    EXPECT_TRUE(rows[1]->presentation().inTray);
    EXPECT_TRUE(rows[2]->presentation().inTray);
}

TEST(DuplicatesScreen, CancelReturnsToTheStartWithNothingShown) {
    BoundDuplicates bound;
    bound.button("findDuplicates")->click();
    QCoreApplication::processEvents();
    bound.button("cancelDuplicates")->click();
    // The search is cancelled while its work is still queued. Draining afterwards lets whatever
    // remains run, and none of it may bring back progress or groups.
    bound.t.fixture.runner.drain();
    QCoreApplication::processEvents();
    EXPECT_EQ(bound.screen.view().presentation().trailing, DuplicatesTrailing::findDuplicates);
    EXPECT_TRUE(bound.screen.view().cards().empty());
}

}  // namespace
}  // namespace velmora
