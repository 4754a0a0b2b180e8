#include "catalogue/installed_app.hpp"

#include <gtest/gtest.h>

#include <unordered_set>

namespace velmora {
namespace {

TEST(LeftoverKind, RawValuesTitlesAndSymbolsFollowTheTable) {
    struct Row {
        Leftover::Kind kind;
        int raw;
        std::string_view title;
        std::string_view symbol;
    };
    const Row rows[] = {
        {Leftover::Kind::support, 0, "Data and support files", "folder.fill"},
        {Leftover::Kind::container, 1, "App container", "folder.fill"},
        {Leftover::Kind::groupContainer, 2, "Shared app data", "folder.fill"},
        {Leftover::Kind::cache, 3, "Cache", "shippingbox.fill"},
        {Leftover::Kind::preferences, 4, "Settings", "gearshape.fill"},
        {Leftover::Kind::savedState, 5, "Saved window state", "macwindow"},
        {Leftover::Kind::webData, 6, "Website data and cookies", "globe"},
        {Leftover::Kind::logs, 7, "Logs", "doc.text.fill"},
        {Leftover::Kind::launchItem, 8, "Starts automatically in the background",
         "bolt.horizontal.circle.fill"},
        {Leftover::Kind::helper, 9, "Helper tool", "wrench.and.screwdriver.fill"},
        {Leftover::Kind::prefPane, 10, "System Settings pane", "switch.2"},
        {Leftover::Kind::scripts, 11, "App scripts", "applescript.fill"},
        {Leftover::Kind::command, 12, "Command that starts it", "terminal.fill"},
    };
    ASSERT_EQ(std::size(rows), Leftover::allKinds.size());
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        EXPECT_EQ(Leftover::allKinds[i], row.kind);
        EXPECT_EQ(rawValue(row.kind), row.raw);
        EXPECT_EQ(Leftover::kindFromRaw(row.raw), row.kind);
        EXPECT_EQ(title(row.kind), row.title);
        EXPECT_EQ(symbol(row.kind), row.symbol);
    }
    for (std::int64_t raw :
         {std::int64_t{-1}, std::int64_t{13}, std::int64_t{255}, std::int64_t{1} << 40}) {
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
    std::vector<Leftover> variants(6, base);
    variants[0].url += "x";
    variants[1].kind = Leftover::Kind::logs;
    variants[2].size = 101;
    variants[3].needsAdmin = true;
    variants[4].sharedWith = "";
    variants[5].optional = true;
    std::unordered_set<Leftover> set{base};
    for (const Leftover& variant : variants) {
        EXPECT_NE(variant, base);
        EXPECT_FALSE(set.contains(variant));
    }
    Leftover copy = base;
    EXPECT_EQ(copy, base);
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
    EXPECT_TRUE(InstalledApp::largerTotalFirst(bigLeftovers, bigBundle));
    EXPECT_FALSE(InstalledApp::largerTotalFirst(bigBundle, bigLeftovers));
    EXPECT_FALSE(InstalledApp::largerTotalFirst(bigBundle, bigBundle));
}

TEST(InstalledApp, TotalSaturatesInsteadOfOverflowing) {
    InstalledApp app;
    app.size = INT64_MAX - 1;
    app.leftovers.push_back({.url = "/l/a", .kind = Leftover::Kind::cache, .size = 10});
    EXPECT_EQ(app.total(), INT64_MAX);
}

}  // namespace
}  // namespace velmora
