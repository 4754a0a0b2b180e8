/*
 * Checks the decisions behind one insight row: which action button it gets, whether it counts as
 * being in the tray, how opaque its buttons are and whether a second name is shown. The tests
 * build a small node tree, pair a node with an insight from the local helper and read the
 * presentation that comes back. Name handling is tested on plain strings, where secondName relies
 * on the same shortening that displayName does.
 */
#include "screens/insight_row_presenter.hpp"

#include <gtest/gtest.h>

#include "support/tree_builder.hpp"

namespace velmora {
namespace {

using Verdict = Insight::Verdict;
using testing::TreeBuilder;

// Sets just the fields that these tests vary; impact and explanation keep their defaults. The
// title is taken by value and moved into the source text.
Insight insight(Verdict verdict, StorageCategory category = StorageCategory::other,
                std::string title = "Item") {
    Insight result;
    result.verdict = verdict;
    result.category = category;
    result.title = SourceText::verbatim(std::move(title));
    return result;
}

TEST(InsightRow, ActionButtonTable) {
    TreeBuilder builder("/Users/ann", "ann");
    FileNode* root = builder.root();
    FileNode* bundle = builder.package(root, "Editor.app");
    // An upper-case extension on a real package, and below it a plain folder with the right
    // extension. Neither is offered an uninstall, so a node must both be a package and end in a
    // lower-case ".app".
    FileNode* upper = builder.package(root, "Loud.APP");
    FileNode* plainFolder = builder.folder(root, "Fake.app");
    FileNode* file = builder.file(root, "notes.txt", 10);
    builder.file(bundle, "x", 1);
    builder.file(upper, "x", 1);
    builder.file(plainFolder, "x", 1);
    // Held until the end of the test, because the cases below point straight at the tree's nodes.
    auto tree = builder.finish();

    struct Case {
        const FileNode* node;
        Insight insight;
        RowAction action;
        const char* symbol;
    };
    // The rows fix the order of the choice: bundle first, then protection, then the tray.
    // Protection covers the system verdict and also the trash category, so a trashed file with the
    // verdict safe still gets the lock, while a personal file can be added to the tray.
    const Case cases[] = {
        {bundle, insight(Verdict::review), RowAction::uninstall, "xmark.app"},
        // The bundle test comes first, even for what the classifier protects.
        {bundle, insight(Verdict::system), RowAction::uninstall, "xmark.app"},
        {bundle, insight(Verdict::safe, StorageCategory::trash), RowAction::uninstall, "xmark.app"},
        {upper, insight(Verdict::review), RowAction::tray, "plus.circle"},
        {upper, insight(Verdict::system), RowAction::explainProtection, "lock.circle"},
        {plainFolder, insight(Verdict::safe), RowAction::tray, "plus.circle"},
        {plainFolder, insight(Verdict::system), RowAction::explainProtection, "lock.circle"},
        {file, insight(Verdict::personal), RowAction::tray, "plus.circle"},
        {file, insight(Verdict::safe, StorageCategory::trash), RowAction::explainProtection,
         "lock.circle"},
    };
    for (const Case& c : cases) {
        // The tray is empty here, so the button depends on the node and its insight alone.
        const InsightRowPresentation row = presentInsightRow(*c.node, c.insight, {});
        EXPECT_EQ(row.button.action, c.action) << c.node->name();
        EXPECT_EQ(row.button.symbol, QString::fromLatin1(c.symbol)) << c.node->name();
    }
}

TEST(InsightRow, AnItemInsideATrayedFolderShowsTheCheckAndOffersRemoval) {
    TreeBuilder builder("/Users/ann", "ann");
    FileNode* cache = builder.folder(builder.root(), "Cache");
    FileNode* inner = builder.folder(cache, "inner");
    FileNode* blob = builder.file(inner, "blob", 5'000'000);
    FileNode* other = builder.file(builder.root(), "other", 1);
    auto tree = builder.finish();
    // Only the outer folder is in the tray. The blob sits two levels down, in Cache/inner, so the
    // lookup has to climb through all ancestors and not just ask the direct parent.
    const std::vector<FileNode*> tray = {cache};

    const InsightRowPresentation row = presentInsightRow(*blob, insight(Verdict::safe), tray);
    EXPECT_TRUE(row.inTray);
    EXPECT_EQ(row.button.symbol, QStringLiteral("checkmark.circle.fill"));
    EXPECT_EQ(row.button.tooltip, QStringLiteral("Remove from Cleanup"));
    EXPECT_TRUE(row.button.tinted);

    const InsightRowPresentation outside = presentInsightRow(*other, insight(Verdict::safe), tray);
    EXPECT_FALSE(outside.inTray);
    EXPECT_EQ(outside.button.symbol, QStringLiteral("plus.circle"));
    EXPECT_EQ(outside.button.tooltip, QStringLiteral("Add to Cleanup"));
    EXPECT_FALSE(outside.button.tinted);
    // With an empty tray even the folder itself is outside.
    EXPECT_FALSE(isInTray(*cache, {}));
}

TEST(InsightRow, ButtonsShowFullyOnHoverOrWhenInTheTray) {
    EXPECT_EQ(actionButtonsOpacity(false, false), 0.45);
    EXPECT_EQ(actionButtonsOpacity(true, false), 1.0);
    EXPECT_EQ(actionButtonsOpacity(false, true), 1.0);
}

TEST(InsightRow, SecondNameOnlyWhenTheTitleLacksTheDisplayName) {
    struct Case {
        const char* title;
        const char* name;
        std::optional<const char*> second;
    };
    // The name without its last extension is searched for in the title, ignoring case.
    // "backup.tar.gz" is looked up as "backup.tar", which "Archive" lacks, so the full file name
    // is shown. The "Straße" case needs real case folding, where ß equals ss; lower-casing both
    // sides would not match.
    const Case cases[] = {
        {"Xcode", "Xcode.app", std::nullopt},
        {"Old XCODE archives", "xcode.zip", std::nullopt},
        {"Large video", "Holiday.mov", "Holiday.mov"},
        {"Archive", "backup.tar.gz", "backup.tar.gz"},
        {"backup.tar bundle", "backup.tar.gz", std::nullopt},
        {"Settings", ".config", ".config"},
        {"Straße notes", "STRASSE.txt", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<QString> second = secondName(QString::fromUtf8(c.title), c.name);
        // Stops the test on a mismatch, so that c.second is known to hold a value when it is read
        // below.
        ASSERT_EQ(second.has_value(), c.second.has_value()) << c.title;
        if (second) {
            EXPECT_EQ(*second, QString::fromUtf8(*c.second));
        }
    }
}

TEST(InsightRow, DisplayNameDropsOnlyTheLastExtension) {
    // A dot counts as the start of an extension only with text on both sides, which is why
    // "trailing." and ".config" stay whole.
    EXPECT_EQ(displayName("Movie.mov"), QStringLiteral("Movie"));
    EXPECT_EQ(displayName("trailing."), QStringLiteral("trailing."));
    EXPECT_EQ(displayName("a.tar.gz"), QStringLiteral("a.tar"));
    EXPECT_EQ(displayName(".config"), QStringLiteral(".config"));
}

}  // namespace
}  // namespace velmora
