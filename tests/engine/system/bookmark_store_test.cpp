/*
 * Exercises a BookmarkStore over a real preferences file, real folders and a clock moved by hand.
 * The list changes through remember, forget and the renewal of a stale bookmark in resolve. Tests
 * look at the outcome in locations(), in the stored data, and through a second store built on the
 * same Preferences, which shows what would survive a restart. Tests that plant their own JSON do
 * so before building the store that has to load it. The newest location is at the front, and the
 * index checks rely on that.
 */
#include "engine/system/bookmark_store.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/atomic_file.hpp"
#include "platform/base64.hpp"
#include "platform/utf8_escape.hpp"
#include "support/temporary_folder.hpp"

namespace velmora {
namespace {

using testing::TemporaryFolder;

// The zero point of the stored lastScan numbers: an entry saved with 97 loads as this date plus 97
// seconds.
const Date start2001{std::chrono::seconds(978'307'200)};

// A preferences file, real folders to remember, and a clock the test moves by hand.
class BookmarkStoreTest : public ::testing::Test {
  protected:
    BookmarkStoreTest() : preferences_(folder_ / "preferences.json") {}

    std::string place(const std::string& name) {
        const std::string path = folder_ / name;
        std::filesystem::create_directories(path);
        return path;
    }
    // The returned clock reads now_ at the time of the call, so moving now_ also affects stores
    // already built. It holds a pointer to the fixture and must not outlive it.
    Clock clock() {
        return [this] { return now_; };
    }
    // The raw text of the whole preferences file, so comparing two of these also catches a change
    // outside the saved locations.
    std::optional<std::string> storedText() {
        return readSmallFile(preferences_.filePath(), 1 << 20);
    }
    std::vector<std::string> paths(const BookmarkStore& store) {
        std::vector<std::string> result;
        for (const auto& location : store.locations()) {
            result.push_back(location.path);
        }
        return result;
    }
    void storeJson(const std::string& json) {
        // A failed ASSERT leaves only this helper, not the test that called it; the test would go
        // on with whatever was stored before.
        ASSERT_TRUE(preferences_.setData(BookmarkStore::defaultsKey, json));
    }

    // Members are built in the order declared, and the path given to preferences_ comes from
    // folder_, so folder_ has to stay first.
    TemporaryFolder folder_;
    Preferences preferences_;
    Date now_ = start2001 + std::chrono::hours(24 * 365 * 23);
};

TEST_F(BookmarkStoreTest, KeepsTheEightNewestWithoutRepeats) {
    BookmarkStore store(preferences_, clock());
    for (int i = 0; i < 9; ++i) {
        // A step before each remember gives the nine entries different dates.
        now_ += std::chrono::seconds(10);
        store.remember(place("p" + std::to_string(i)), "P" + std::to_string(i));
    }
    ASSERT_EQ(store.locations().size(), 8u);
    EXPECT_EQ(store.locations().front().path, folder_ / "p8");
    EXPECT_EQ(store.locations().back().path, folder_ / "p1");  // p0 fell off

    // Remembering a saved path again moves it to the front with a new name and date.
    now_ += std::chrono::seconds(10);
    store.remember(folder_ / "p3", "Renamed");
    ASSERT_EQ(store.locations().size(), 8u);
    const SavedLocation& first = store.locations().front();
    EXPECT_EQ(first.path, folder_ / "p3");
    EXPECT_EQ(first.name, "Renamed");
    EXPECT_EQ(first.bookmark, folder_ / "p3");
    EXPECT_EQ(first.lastScan, now_);
    // The size alone would not reveal a repeat: a second p3 could have pushed p1 out and still
    // left eight.
    EXPECT_EQ(std::count_if(store.locations().begin(), store.locations().end(),
                            [&](const SavedLocation& l) { return l.path == folder_ / "p3"; }),
              1);

    // A new store reads back exactly what the first one holds.
    const BookmarkStore reloaded(preferences_, clock());
    EXPECT_EQ(reloaded.locations(), store.locations());
}

TEST_F(BookmarkStoreTest, StoredFormIsTheJsonArrayInADataValue) {
    BookmarkStore store(preferences_, clock());
    // 1500 ms past the zero point must come out as 1.5, which shows that fractions of a second are
    // kept in the stored number.
    now_ = start2001 + std::chrono::milliseconds(1500);
    store.remember(place("disk") + "/", "Disk");  // the trailing slash is not part of the path
    const auto data = preferences_.data(BookmarkStore::defaultsKey);
    ASSERT_TRUE(data.has_value());
    const auto json = nlohmann::json::parse(*data);
    ASSERT_TRUE(json.is_array());
    ASSERT_EQ(json.size(), 1u);
    EXPECT_EQ(json[0]["path"], folder_ / "disk");
    EXPECT_EQ(json[0]["name"], "Disk");
    EXPECT_EQ(json[0]["lastScan"], 1.5);
    EXPECT_EQ(json[0]["bookmark"], base64Encoded(folder_ / "disk"));
    EXPECT_EQ(data->find('\n'), std::string::npos);  // no pretty printing
}

TEST_F(BookmarkStoreTest, RememberingWhatCannotBeBookmarkedChangesNothing) {
    BookmarkStore store(preferences_, clock());
    store.remember(place("kept"), "Kept");
    const auto before = storedText();
    // This folder was never created, so no bookmark can be made for it. Neither the list in memory
    // nor the file may change.
    store.remember(folder_ / "missing", "Missing");
    EXPECT_EQ(paths(store), std::vector<std::string>{folder_ / "kept"});
    EXPECT_EQ(storedText(), before);
}

TEST_F(BookmarkStoreTest, PathThatIsNotUtf8IsKeptExactly) {
    // The byte 0xff never occurs in UTF-8, yet Linux allows it in a file name. The space after it
    // also ends the hex escape; a letter from a to f there would be read as part of it.
    const std::string odd = place("bad\xff name");
    BookmarkStore store(preferences_, clock());
    store.remember(odd, "Not UTF-8");
    ASSERT_EQ(paths(store), std::vector<std::string>{odd});
    EXPECT_EQ(paths(BookmarkStore(preferences_, clock())), std::vector<std::string>{odd});
    EXPECT_EQ(store.resolve(odd), odd);
    // Stored as valid JSON text with the stray byte escaped.
    const auto data = preferences_.data(BookmarkStore::defaultsKey);
    ASSERT_TRUE(data.has_value());
    // The parser throws on text that is not valid UTF-8, so getting past this line already shows
    // that the raw byte was not written.
    const auto json = nlohmann::json::parse(*data);
    EXPECT_EQ(json[0]["path"], escapedUtf8(odd));
}

TEST_F(BookmarkStoreTest, NameThatIsNotUtf8IsStoredAsDisplayText) {
    BookmarkStore store(preferences_, clock());
    store.remember(place("odd"), "odd\xff");
    // EF BF BD is U+FFFD, the replacement character. Unlike a path, a name loses its stray byte
    // for good, and already in memory, so the reloaded list below can equal this one.
    EXPECT_EQ(store.locations().front().name, "odd\xEF\xBF\xBD");
    EXPECT_EQ(BookmarkStore(preferences_, clock()).locations(), store.locations());
}

TEST_F(BookmarkStoreTest, ListLongerThanEightLoadsUnchangedUntilTheNextRemember) {
    nlohmann::json array = nlohmann::json::array();
    for (int i = 0; i < 10; ++i) {
        const std::string path = place("h" + std::to_string(i));
        // Dates run down from 100 to 91, so the list is already newest first, and entry 3 has 97.
        // The extra key must not make an entry unreadable.
        array.push_back({{"path", path},
                         {"name", "H"},
                         {"bookmark", base64Encoded(path)},
                         {"lastScan", 100 - i},
                         {"extra", "ignored"}});
    }
    storeJson(array.dump());
    BookmarkStore store(preferences_, clock());
    EXPECT_EQ(store.locations().size(), 10u);
    EXPECT_EQ(store.locations()[3].lastScan, start2001 + std::chrono::seconds(97));
    store.forget(folder_ / "not-saved");
    EXPECT_EQ(store.locations().size(), 10u);
    // The new entry takes the front and h0 to h6 fill the other seven places, so index 7 is h6,
    // and h7, h8 and h9 are dropped.
    store.remember(place("new"), "New");
    EXPECT_EQ(store.locations().size(), 8u);
    EXPECT_EQ(store.locations()[7].path, folder_ / "h6");
}

TEST_F(BookmarkStoreTest, ForgettingAnUnsavedPathRewritesTheSameList) {
    BookmarkStore store(preferences_, clock());
    store.remember(place("a"), "A");
    const auto before = storedText();
    std::vector<std::string> written;
    preferences_.setChangeCallback([&](const std::string& key) { written.push_back(key); });
    store.forget(folder_ / "b");
    // The list is saved even though nothing was removed. The key is spelled out here rather than
    // taken from defaultsKey, so renaming the constant fails this test instead of quietly losing
    // existing lists.
    EXPECT_EQ(written, std::vector<std::string>{"savedLocations"});
    EXPECT_EQ(storedText(), before);
    store.forget(folder_ / "a");
    EXPECT_TRUE(store.locations().empty());
    EXPECT_TRUE(BookmarkStore(preferences_, clock()).locations().empty());
}

TEST_F(BookmarkStoreTest, ResolvingUsesTheFirstEntryWithThePath) {
    const std::string target = place("first");
    // The bookmarks lead somewhere other than the paths they are stored under, which shows that
    // resolve looks an entry up by path but answers from its bookmark. The second "/same" would
    // give "/" if it were picked.
    nlohmann::json array = {
        {{"path", "/same"}, {"name", "1"}, {"bookmark", base64Encoded(target)}, {"lastScan", 1}},
        {{"path", "/same"}, {"name", "2"}, {"bookmark", base64Encoded("/")}, {"lastScan", 2}},
        {{"path", "/gone"},
         {"name", "3"},
         {"bookmark", base64Encoded(folder_ / "gone")},
         {"lastScan", 3}},
    };
    storeJson(array.dump());
    BookmarkStore store(preferences_, clock());
    EXPECT_EQ(store.resolve("/same"), target);
    EXPECT_EQ(store.resolve("/gone"), std::nullopt);
    EXPECT_EQ(store.locations().size(), 3u);  // an unresolvable entry stays
    EXPECT_EQ(store.resolve("/never"), std::nullopt);
}

TEST_F(BookmarkStoreTest, StaleBookmarkIsRenewedInPlace) {
    const std::string a = place("a");
    const std::string b = place("b");
    bool renewalWorks = true;
    BookmarkService staleService;
    // Resolves a bookmark to its own text and marks it stale, so a successful resolve has to
    // attempt a renewal.
    staleService.resolve = [](std::string_view bookmark) {
        return std::optional<ResolvedBookmark>({std::string(bookmark), true});
    };
    // renewalWorks is captured by reference, so switching it off later also reaches the store
    // already using this service.
    staleService.make = [&](std::string_view path) -> std::optional<std::string> {
        if (!renewalWorks) {
            return std::nullopt;
        }
        return "renewed:" + std::string(path);
    };
    {
        // Saved with the default service, whose bookmarks are the plain paths; staleService can
        // then hand them back as the resolved places.
        BookmarkStore store(preferences_, clock());
        store.remember(a, "A");
        now_ += std::chrono::seconds(5);
        store.remember(b, "B");
    }
    BookmarkStore store(preferences_, clock(), staleService);
    const auto before = store.locations();
    // The clock moves on so that a renewal which wrongly refreshed lastScan would differ from the
    // expected entry.
    now_ += std::chrono::hours(1);
    EXPECT_EQ(store.resolve(a), a);
    ASSERT_EQ(store.locations().size(), 2u);
    // Entry 1 is a, because b was remembered later and stands in front. Only the bookmark may
    // change, not the name, date or position.
    SavedLocation expected = before[1];
    expected.bookmark = "renewed:" + a;
    EXPECT_EQ(store.locations()[1], expected);
    EXPECT_EQ(store.locations()[0], before[0]);
    EXPECT_EQ(BookmarkStore(preferences_, clock()).locations(), store.locations());

    renewalWorks = false;
    EXPECT_EQ(store.resolve(b), b);  // still returned
    EXPECT_EQ(store.locations()[0], before[0]);
}

// A list that cannot be read stays as it is until the next change, which first keeps it under a
// key of its own: nothing the user had is written over.
TEST_F(BookmarkStoreTest, UndecodableStoreLoadsEmptyAndIsSetAsideAtTheNextSave) {
    const std::string path = place("x");
    const std::string good = base64Encoded(path);
    // The first five are arrays whose single entry has a missing or unusable field; 1e300 is a
    // valid JSON number but far beyond any date. The others are an object, an array holding a
    // number, and text that is no JSON at all. Order matters: the last one is still stored after
    // the loop and is what the aside key must hold.
    const std::string cases[] = {
        R"([{"path":"/x","name":"X","bookmark":")" + good + R"("}])",  // no lastScan
        R"([{"path":"/x","name":"X","lastScan":1}])",                  // no bookmark
        R"([{"path":"/x","name":"X","bookmark":"not base64!","lastScan":1}])",
        R"([{"path":"/x","name":7,"bookmark":")" + good + R"(","lastScan":1}])",
        R"([{"path":"/x","name":"X","bookmark":")" + good + R"(","lastScan":1e300}])",
        R"({"path":"/x"})",
        "[1]",
        "not json",
    };
    for (const std::string& json : cases) {
        storeJson(json);
        BookmarkStore store(preferences_, clock());
        EXPECT_TRUE(store.locations().empty()) << json;
        // Loading alone must leave the unreadable text where it was; it moves only when something
        // is saved.
        EXPECT_EQ(preferences_.data(BookmarkStore::defaultsKey), json);
    }
    const std::string aside = std::string(BookmarkStore::defaultsKey) + ".unreadable";
    {
        BookmarkStore store(preferences_, clock());
        store.remember(path, "X");
        EXPECT_EQ(BookmarkStore(preferences_, clock()).locations().size(), 1u);
        EXPECT_EQ(preferences_.data(aside), cases[std::size(cases) - 1]);
    }
    // The list stored by now is readable again, so a boolean replaces it to give the store a
    // second unreadable value, this time of another type.
    ASSERT_TRUE(preferences_.setBoolean(BookmarkStore::defaultsKey, true));  // not data
    EXPECT_TRUE(BookmarkStore(preferences_, clock()).locations().empty());
    BookmarkStore store(preferences_, clock());
    store.remember(path, "X");
    EXPECT_EQ(BookmarkStore(preferences_, clock()).locations().size(), 1u);
    // The earlier one set aside stays; this one gets a name of its own.
    EXPECT_EQ(preferences_.data(aside), cases[std::size(cases) - 1]);
    // The value set aside keeps its type: it is the boolean itself, not a text form of it.
    EXPECT_EQ(preferences_.value(aside + "-2"), std::optional<Preferences::Value>(true));
}

}  // namespace
}  // namespace velmora
