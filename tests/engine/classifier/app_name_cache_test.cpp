/*
 * Checks how an app's display name is obtained from a bundle or container identifier, first
 * through the static functions of Insight and then through AppNameCache, which remembers the
 * answers. A fake lookup plays the installed applications and counts its questions, so the tests
 * can tell a remembered name from one asked for again.
 */
#include "engine/classifier/app_name_cache.hpp"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/classifier/insight.hpp"
#include "support/fake_application_lookup.hpp"

namespace velmora {
namespace {

using testing::FakeApplicationLookup;

// A name known to the lookup wins, also after a group or team prefix is dropped. Otherwise the
// first part is skipped and the next one that is neither empty nor generic is capitalized:
// ABCDE12345.foo.bar loses its prefix, then foo, and gives Bar, while in lower case the prefix
// counts as the first part and foo gives Foo.
TEST(AppNames, AreDerivedFromIdentifiers) {
    const FakeApplicationLookup lookup(
        {{"com.acme.installed", "Acme Studio"}, {"com.acme.shared", "Acme Shared"}});
    struct Case {
        std::string_view name;
        std::string_view app;
    };
    const std::vector<Case> cases = {
        {"com.acme.player", "Acme"},
        {"com.acme.installed", "Acme Studio"},
        {"group.com.acme.installed", "Acme Studio"},
        {"ABCDE12345.com.acme.shared", "Acme Shared"},
        {"ABCDE12345.com.acme.other", "Acme"},
        {"ABCDE12345.foo.bar", "Bar"},
        {"abcde12345.foo.bar", "Foo"},  // a team identifier is in capitals
        {"net.app.player", "Player"},
        {"com.app", "App"},  // every later part is generic: the last one
        {"org.videolan.vlc", "Videolan"},
        {"Foo", "Foo"},
        {"group.Foo", "Foo"},
        {"ABCDE12345.Foo", "Foo"},
        {"...", "..."},
        {".hidden", "Hidden"},
        {"a..b", "B"},
        {"com.\u00e9lan.x", "\u00c9lan"},
        {"", ""},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(Insight::deriveAppName(row.name, lookup), row.app) << row.name;
    }
}

// Case is ignored and a group or team prefix may come first, but apple must be a whole part:
// com.applesauce merely begins alike.
TEST(AppNames, AppleIdentifiers) {
    EXPECT_TRUE(Insight::isAppleIdentifier("com.apple.Safari"));
    EXPECT_TRUE(Insight::isAppleIdentifier("COM.APPLE.Safari"));
    EXPECT_TRUE(Insight::isAppleIdentifier("group.com.apple.notes"));
    EXPECT_TRUE(Insight::isAppleIdentifier("ABCDE12345.com.apple.shared"));
    EXPECT_FALSE(Insight::isAppleIdentifier("com.applesauce.app"));
    EXPECT_FALSE(Insight::isAppleIdentifier("apple"));
}

TEST(AppNameCache, AsksTheLookupOncePerName) {
    auto lookup = std::make_shared<FakeApplicationLookup>();
    AppNameCache cache(lookup);
    EXPECT_EQ(cache.containerAppName("com.acme.player"), "Acme");
    EXPECT_EQ(cache.containerAppName("com.acme.player"), "Acme");
    EXPECT_EQ(cache.containerAppName("Foo"), "Foo");  // no dot: nothing to look up
    EXPECT_EQ(lookup->questions(), 1);
}

TEST(AppNameCache, ServesManyThreadsAtOnce) {
    auto lookup = std::make_shared<FakeApplicationLookup>(
        std::map<std::string, std::string, std::less<>>{{"com.acme.app7", "Seven"}});
    AppNameCache cache(lookup);
    constexpr int threadCount = 8;
    constexpr int nameCount = 200;
    std::vector<std::thread> threads;
    // One counter per thread, sized up front, so the threads write to separate elements without a
    // lock; they are read only after the joins.
    std::vector<int> wrong(threadCount, 0);
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round) {
                for (int i = 0; i < nameCount; ++i) {
                    // Shifts each thread's start by 17 names, so thread 3 begins at 51 and wraps
                    // round after 199. The threads thus meet the same names at different moments,
                    // mixing hits and misses.
                    const int n = (i + t * 17) % nameCount;
                    const std::string name = "com.acme.app" + std::to_string(n);
                    const std::string expected = n == 7 ? "Seven" : "Acme";
                    if (cache.containerAppName(name) != expected) {
                        ++wrong[static_cast<std::size_t>(t)];
                    }
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (const int count : wrong) {
        EXPECT_EQ(count, 0);
    }
    // Threads that miss together may each ask, but never once the name is stored.
    EXPECT_GE(lookup->questions(), nameCount);
    // The threads make 4800 calls in three rounds; the bound of 1600 allows each thread one miss
    // per name, so later rounds must be served from the cache.
    EXPECT_LE(lookup->questions(), nameCount * threadCount);
}

}  // namespace
}  // namespace velmora
