/*
 * Pins down the values and rules of the leftover and app types: the table of kinds, equality and
 * hashing, and how totals are added up and ordered. The tests build plain values in memory and
 * touch no files, so the paths in them need not exist.
 */
#include "catalogue/installed_app.hpp"

#include <gtest/gtest.h>

#include <set>
#include <unordered_set>

namespace velmora {
namespace {

// Every kind has its raw value, code name (the figures' word), title and symbol: a kind added
// without them does not build, and this table says what each is.
TEST(LeftoverKind, RawValuesNamesTitlesAndSymbolsFollowTheTable) {
    struct Row {
        Leftover::Kind kind;
        int raw;
        std::string_view name;
        std::string_view title;
        std::string_view symbol;
    };
    using Kind = Leftover::Kind;
    const Row rows[] = {
        {Kind::support, 0, "support", "Data and support files", "folder.fill"},
        {Kind::container, 1, "container", "App container", "folder.fill"},
        {Kind::groupContainer, 2, "groupContainer", "Shared app data", "folder.fill"},
        {Kind::cache, 3, "cache", "Cache", "shippingbox.fill"},
        {Kind::preferences, 4, "preferences", "Settings", "gearshape.fill"},
        {Kind::savedState, 5, "savedState", "Saved window state", "macwindow"},
        {Kind::webData, 6, "webData", "Website data and cookies", "globe"},
        {Kind::logs, 7, "logs", "Logs", "doc.text.fill"},
        {Kind::launchItem, 8, "launchItem", "Starts automatically in the background",
         "bolt.horizontal.circle.fill"},
        {Kind::helper, 9, "helper", "Helper tool", "wrench.and.screwdriver.fill"},
        {Kind::prefPane, 10, "prefPane", "System Settings pane", "switch.2"},
        {Kind::scripts, 11, "scripts", "App scripts", "applescript.fill"},
        {Kind::command, 12, "command", "Command that starts it", "terminal.fill"},
        {Kind::menuEntry, 13, "menuEntry", "Menu entry that starts it", "app.badge.fill"},
        {Kind::icon, 14, "icon", "App icon", "photo.fill"},
    };
    // Stops the test on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(std::size(rows), Leftover::allKinds.size());
    std::set<std::string_view> names;
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        EXPECT_EQ(Leftover::allKinds[i], row.kind);
        EXPECT_EQ(rawValue(row.kind), row.raw);
        EXPECT_EQ(Leftover::kindFromRaw(row.raw), row.kind);
        EXPECT_EQ(codeName(row.kind), row.name);
        EXPECT_EQ(title(row.kind), row.title);
        EXPECT_EQ(symbol(row.kind), row.symbol);
        // Inserting reports false for a name already in the set, so two kinds cannot share one.
        EXPECT_TRUE(names.insert(codeName(row.kind)).second) << row.name;
    }
    // Values just outside the table on both sides, 255, and one too wide for 32 bits. The low 32
    // bits of the last are zero, so narrowing it before the range check would wrongly give
    // support.
    for (std::int64_t raw :
         {std::int64_t{-1}, std::int64_t{15}, std::int64_t{255}, std::int64_t{1} << 40}) {
        EXPECT_FALSE(Leftover::kindFromRaw(raw).has_value()) << raw;
    }
}

TEST(Leftover, EqualityAndHashingCoverEveryField) {
    const Leftover base{"/home/u/Library/Caches/com.maker.tool",
                        Leftover::Kind::cache,
                        100,
                        false,
                        std::nullopt,
                        false};
    // Six copies for six fields, each changed in one field only, so a field left out of the
    // comparison makes its own variant equal to the base and fails.
    std::vector<Leftover> variants(6, base);
    variants[0].url += "x";
    variants[1].kind = Leftover::Kind::logs;
    variants[2].size = 101;
    variants[3].needsAdmin = true;
    // An empty string is a value, so it must differ from having none.
    variants[4].sharedWith = "";
    variants[5].optional = true;
    std::unordered_set<Leftover> set{base};
    for (const Leftover& variant : variants) {
        EXPECT_NE(variant, base);
        // A lookup uses the hash and then equality, so this holds even if two hashes happen to
        // collide.
        EXPECT_FALSE(set.contains(variant));
    }
    Leftover copy = base;
    EXPECT_EQ(copy, base);
    // Unordered containers need equal values to hash alike.
    EXPECT_EQ(std::hash<Leftover>{}(copy), std::hash<Leftover>{}(base));
}

TEST(InstalledApp, LargerTotalCountsLeftoversNotJustTheBundle) {
    constexpr std::int64_t megabyte = 1'000'000;
    InstalledApp bigBundle;
    bigBundle.url = "/Applications/Big.app";
    bigBundle.size = 200 * megabyte;
    bigBundle.leftovers.push_back(
        {.url = "/l/a", .kind = Leftover::Kind::cache, .size = 100 * megabyte});
    InstalledApp bigLeftovers;
    bigLeftovers.url = "/Applications/Small.app";
    bigLeftovers.size = 100 * megabyte;
    bigLeftovers.leftovers.push_back(
        {.url = "/l/b", .kind = Leftover::Kind::support, .size = 400 * megabyte});
    EXPECT_EQ(bigBundle.total(), 300 * megabyte);
    EXPECT_EQ(bigLeftovers.total(), 500 * megabyte);
    // Ordering by the bundle alone would put 200 MB before 100 MB; with leftovers counted it is
    // 500 against 300, so the smaller bundle comes first.
    EXPECT_TRUE(InstalledApp::largerTotalFirst(bigLeftovers, bigBundle));
    EXPECT_FALSE(InstalledApp::largerTotalFirst(bigBundle, bigLeftovers));
    // An app must not come before itself, since standard sorting requires a strict ordering.
    EXPECT_FALSE(InstalledApp::largerTotalFirst(bigBundle, bigBundle));
}

TEST(InstalledApp, TotalSaturatesInsteadOfOverflowing) {
    InstalledApp app;
    app.size = INT64_MAX - 1;
    // The true sum is 9 above the largest value. Signed overflow is undefined in C++, so the total
    // has to stop at the limit and not wrap to a negative size.
    app.leftovers.push_back({.url = "/l/a", .kind = Leftover::Kind::cache, .size = 10});
    EXPECT_EQ(app.total(), INT64_MAX);
}

}  // namespace
}  // namespace velmora
