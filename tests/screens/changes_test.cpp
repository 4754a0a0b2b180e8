/*
 * Checks the list of what grew or shrank since a baseline, first as the presenter's plain data and
 * then as clickable rows in the view. Changes name folders by path relative to the scanned root,
 * and the presenter looks each path up in the current tree; a path it can't find gives a row
 * without a node. The view test follows that node on to the action a click triggers. Locale and
 * time zone are passed in where a text depends on them.
 */
#include <QTest>

#include <gtest/gtest.h>

#include "screens/changes_presenter.hpp"
#include "screens/changes_view.hpp"
#include "tool_fixture.hpp"

namespace velmora {
namespace {

using testing::RecordingToolActions;
using testing::TreeBuilder;
using Date = std::chrono::system_clock::time_point;

constexpr std::int64_t MB = 1'000'000;

// Half-way through the day on purpose: 14:05 must read as 2:05 PM in one locale and as 14:05 in
// the other.
const Date baseline = std::chrono::sys_days{std::chrono::year{2026} / 3 / 1} +
                      std::chrono::hours{14} + std::chrono::minutes{5};

// A home of 100 MB with a Projects folder; the changes name it, a folder gone since and others.
struct ChangesFixture {
    ChangesFixture() {
        TreeBuilder builder("/home/ann", "ann");
        projects = builder.folder(builder.root(), "Projects");
        builder.file(projects, "big.iso", 100 * MB);
        tree = builder.finish();
        root = builder.root();
    }
    // Kept next to the raw node pointers so that the tree lives as long as they are used.
    std::shared_ptr<ScanTree> tree;
    FileNode* root = nullptr;
    FileNode* projects = nullptr;
};

TEST(ChangesPresenter, HeaderTotalIsSignedAndGreenOnlyWhenTheDiskShrank) {
    ChangesFixture fixture;
    const std::int64_t now = fixture.root->size();
    struct Case {
        std::int64_t baselineTotal;
        QString text;
        bool grew;
    };
    // The root holds 100 MB now. A baseline of 130 MB gives 30 MB less, written with the minus
    // sign U+2212 and not a hyphen; one of 75 MB gives +25 MB. No difference at all counts as
    // grown.
    const Case cases[] = {
        {now + 30 * MB, QStringLiteral("\u221230 MB"), false},
        {now, QStringLiteral("+0 bytes"), true},
        {now - 25 * MB, QStringLiteral("+25 MB"), true},
    };
    for (const Case& c : cases) {
        const ChangesPresentation presentation =
            presentChanges({{}, baseline, c.baselineTotal, fixture.root}, "en_US", "UTC");
        ASSERT_TRUE(presentation.header) << c.baselineTotal;
        EXPECT_EQ(presentation.header->totalText, c.text);
        EXPECT_EQ(presentation.header->grew, c.grew) << c.baselineTotal;
        EXPECT_EQ(presentation.content, ChangesContent::nothingChanged);
    }
    // Without a baseline there is nothing to compare with, which is told apart from a baseline
    // with no changes.
    const ChangesPresentation first =
        presentChanges({{}, std::nullopt, std::nullopt, fixture.root});
    EXPECT_FALSE(first.header);
    EXPECT_EQ(first.content, ChangesContent::noBaseline);
    // A baseline alone isn't enough for a header: the current total comes from the root, which is
    // null here.
    EXPECT_FALSE(presentChanges({{}, baseline, 10, nullptr}).header);
}

TEST(ChangesPresenter, SinceTextUsesTheLocalesDateStyle) {
    // The temporary fixture lives until the end of the full expression, so its root stays valid
    // during the call and the text is copied out before the tree goes.
    const QString english =
        presentChanges({{}, baseline, 0, ChangesFixture().root}, "en_US", "UTC").header->sinceText;
    EXPECT_TRUE(english.startsWith(QStringLiteral("since March 1"))) << english.toStdString();
    EXPECT_TRUE(english.contains(QStringLiteral("2:05"))) << english.toStdString();
    EXPECT_TRUE(english.contains(QStringLiteral("PM"))) << english.toStdString();
    const QString german =
        presentChanges({{}, baseline, 0, ChangesFixture().root}, "de_DE", "UTC").header->sinceText;
    EXPECT_TRUE(german.contains(QStringLiteral("1. M\u00E4rz"))) << german.toStdString();
    EXPECT_TRUE(german.contains(QStringLiteral("14:05"))) << german.toStdString();
}

TEST(ChangesPresenter, ListShowsTheFirst200ScaledByTheLargestChange) {
    ChangesFixture fixture;
    std::vector<ChangeEntry> changes;
    // Entry i grows from nothing to 1000 - i MB, so entry 0 sets the scale at 1000 MB.
    for (int i = 0; i < 250; ++i) {
        changes.push_back({"Projects/p" + std::to_string(i), 0, (1000 - i) * MB});
    }
    changes[1] = {"Projects", 100 * MB, 90 * MB};  // shrank by a hundredth of the largest
    const ChangesPresentation presentation =
        presentChanges({changes, baseline, 100 * MB, fixture.root});
    ASSERT_EQ(presentation.content, ChangesContent::list);
    ASSERT_EQ(presentation.rows.size(), shownChanges);
    // The largest change fills the slot. The 10 MB of row 1 would get a hundredth of it, which is
    // raised to the minimum so that the bar stays visible.
    EXPECT_EQ(presentation.rows[0].barWidth, changeBarSlot);
    EXPECT_EQ(presentation.rows[1].barWidth, changeBarMinimum);
    EXPECT_EQ(presentation.rows[1].deltaText, QStringLiteral("\u221210 MB"));
    EXPECT_EQ(presentation.rows[1].sizesText, QStringLiteral("100 MB \u2192 90 MB"));
    EXPECT_FALSE(presentation.rows[1].grew);
    EXPECT_EQ(presentation.rows[1].node, fixture.projects);
    EXPECT_EQ(presentation.rows[0].node, nullptr) << "not in the current tree";
    EXPECT_EQ(presentation.rows[0].name, QStringLiteral("p0"));
    EXPECT_EQ(presentation.rows[0].path, QStringLiteral("Projects/p0"));

    // The scale comes from every entry, also those past the 200 shown.
    changes.push_back({"Projects/huge", 0, 4000 * MB});
    // Had the scale come from the shown rows, it would still be 1000 MB. An empty list gives 1, so
    // dividing by the reference is always possible.
    EXPECT_EQ(changeReference(changes), 4000 * MB);
    EXPECT_EQ(changeReference({}), 1);
    EXPECT_EQ(changeBarWidth(2000 * MB, 4000 * MB), 40);
    EXPECT_EQ(changeBarWidth(5, 0), changeBarSlot) << "a reference below 1 counts as 1";
}

TEST(ChangesView, ARowOfAFolderStillThereShowsItInTheMapAndAGoneOneIsDisabled) {
    ChangesFixture fixture;
    RecordingToolActions actions;
    ChangesView view(actions);
    view.resize(900, 600);
    // What counts for a row is whether its path is in the tree: Projects is, "Old stuff" is not.
    view.setData({{{"Projects", 10 * MB, 100 * MB}, {"Old stuff", 80 * MB, 0}},
                  baseline,
                  50 * MB,
                  fixture.root});
    view.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(view.rows().size(), 2U);
    EXPECT_TRUE(view.rows()[0]->isEnabled());
    EXPECT_FALSE(view.rows()[1]->isEnabled());
    // The disabled row is clicked first; if that click got through, calls would hold two entries.
    QTest::mouseClick(view.rows()[1], Qt::LeftButton);
    QTest::mouseClick(view.rows()[0], Qt::LeftButton);
    EXPECT_EQ(actions.calls, (std::vector<std::string>{"showInMap"}));
    EXPECT_EQ(actions.nodes[0], fixture.projects);
}

}  // namespace
}  // namespace velmora
