#include "engine/history/history_store.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "engine/history/history_json.hpp"
#include "platform/atomic_file.hpp"
#include "platform/clock.hpp"
#include "support/child_process.hpp"
#include "support/environment_override.hpp"
#include "support/temporary_folder.hpp"

namespace velmora {
namespace {

using testing::TemporaryFolder;

constexpr std::int64_t MiB = 1024 * 1024;

// Whole seconds after 1 January 2001: dates of this form survive the file exactly.
Date date(std::int64_t seconds) {
    return Date{
        std::chrono::seconds{static_cast<std::int64_t>(referenceDateSecondsSince1970) + seconds}};
}

ScanRecord record(std::int64_t seconds, std::int64_t total = 0,
                  std::map<std::string, std::int64_t> sizes = {}) {
    return ScanRecord{date(seconds), total, std::move(sizes)};
}

std::string readAll(const std::string& path) {
    return readSmallFile(path, 1 << 20).value_or("<unreadable>");
}

TEST(HistoryStore, WritesTheRecordsAsCompactJson) {
    TemporaryFolder folder;
    HistoryStore store(folder / "Velmora/history.json");
    ASSERT_TRUE(store.add(record(700000000, 123, {{"Developer/Xcode", 30 * MiB}}), "/scan"));
    EXPECT_EQ(readAll(folder / "Velmora/history.json"),
              R"({"/scan":[{"date":700000000.0,"sizes":{"Developer/Xcode":31457280},)"
              R"("total":123}]})");
}

TEST(HistoryStore, CreatesItsFolderWhenOpened) {
    TemporaryFolder folder;
    HistoryStore store(folder / "a/Velmora/history.json");
    EXPECT_TRUE(std::filesystem::is_directory(folder / "a/Velmora"));
    EXPECT_TRUE(store.records().empty());
}

TEST(HistoryStore, RecordsSurviveReopeningNewestFirst) {
    TemporaryFolder folder;
    const std::string file = folder / "history.json";
    HistoryStore::Records expected;
    {
        HistoryStore store(file);
        store.add(record(100, 1, {{"a", 25 * MiB}}), "/one");
        store.add(record(200, 2, {{"a", 26 * MiB}, {"a/b", 21 * MiB}}), "/one");
        store.add(record(150, 3), "/two");
        expected = store.records();
    }
    HistoryStore reopened(file);
    EXPECT_EQ(reopened.records(), expected);
    ASSERT_EQ(reopened.records().at("/one").size(), 2u);
    EXPECT_EQ(reopened.records().at("/one")[0].total, 2);
}

TEST(HistoryStore, KeepsTwelveRecordsPerRoot) {
    TemporaryFolder folder;
    HistoryStore store(folder / "history.json");
    store.add(record(1), "/other");
    for (int i = 1; i <= 13; ++i) {
        store.add(record(i * 1000), "/scan");
    }
    const auto& list = store.records().at("/scan");
    ASSERT_EQ(list.size(), 12u);
    EXPECT_EQ(list.front().date, date(13000));
    EXPECT_EQ(list.back().date, date(2000));
    EXPECT_EQ(store.records().at("/other").size(), 1u);
    EXPECT_EQ(HistoryStore(folder / "history.json").records(), store.records());
}

// A file that cannot be read is never written over: the next add sets it aside, bytes intact,
// and starts a new file.
TEST(HistoryStore, AnUnreadableFileIsSetAsideAndANewOneStarted) {
    const std::string valid = R"({"/scan":[{"date":1,"sizes":{"a":31457280},"total":2}]})";
    std::string oneByteChanged = valid;
    oneByteChanged[valid.find("31457280")] = 'x';
    const std::string damaged[] = {
        "not json",
        "[]",
        R"({"/scan":{}})",
        R"({"/scan":[{"date":1,"total":2}]})",
        R"({"/scan":[{"date":"today","total":2,"sizes":{}}]})",
        R"({"/scan":[{"date":1,"total":2,"sizes":{"a":"big"}}]})",
        R"({"/scan":[7]})",
        "{\"/scan\xff\":[]}",
        valid.substr(0, valid.size() - 3),
        oneByteChanged,
    };
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text);
        TemporaryFolder folder;
        const std::string file = folder / "history.json";
        ASSERT_TRUE(writeFileAtomically(file, text));
        HistoryStore store(file);
        EXPECT_TRUE(store.records().empty());
        EXPECT_EQ(readAll(file), text) << "left untouched until the next add";
        EXPECT_TRUE(store.add(record(5), "/scan"));
        EXPECT_EQ(readAll(file + ".unreadable"), text);
        EXPECT_EQ(HistoryStore(file).records().size(), 1u);
    }
}

TEST(HistoryStore, AnEarlierSetAsideFileIsNeverReplaced) {
    TemporaryFolder folder;
    const std::string file = folder / "history.json";
    ASSERT_TRUE(writeFileAtomically(file + ".unreadable", "first"));
    ASSERT_TRUE(writeFileAtomically(file, "second"));
    HistoryStore(file).add(record(5), "/scan");
    EXPECT_EQ(readAll(file + ".unreadable"), "first");
    EXPECT_EQ(readAll(file + ".unreadable-2"), "second");
}

// Two programs (one per session) may keep one file: each write takes in what the other wrote
// since, so records both add in turn all stay, whichever wrote last.
TEST(HistoryStore, TwoStoresOnOneFileKeepEachOthersRecords) {
    TemporaryFolder folder;
    const std::string file = folder / "history.json";
    HistoryStore first(file);
    HistoryStore second(file);
    ASSERT_TRUE(first.add(record(100, 1), "/a"));
    ASSERT_TRUE(second.add(record(200, 2), "/b"));
    ASSERT_TRUE(first.add(record(300, 3), "/a"));
    ASSERT_TRUE(second.add(record(400, 4), "/a"));
    const HistoryStore reopened(file);
    const HistoryStore::Records expected = {
        {"/a", {record(400, 4), record(300, 3), record(100, 1)}}, {"/b", {record(200, 2)}}};
    EXPECT_EQ(reopened.records(), expected);
    EXPECT_EQ(second.records(), expected);
}

// A damaged file that two stores found at start is set aside by the first to write; the second
// finds the new file readable and adds to it, rather than setting it aside as well.
TEST(HistoryStore, ADamagedFileTwoStoresFoundIsSetAsideOnce) {
    TemporaryFolder folder;
    const std::string file = folder / "history.json";
    ASSERT_TRUE(writeFileAtomically(file, "not json"));
    HistoryStore first(file);
    HistoryStore second(file);
    ASSERT_TRUE(first.add(record(100, 1), "/a"));
    ASSERT_TRUE(second.add(record(200, 2), "/b"));
    EXPECT_EQ(readAll(file + ".unreadable"), "not json");
    EXPECT_FALSE(std::filesystem::exists(file + ".unreadable-2"));
    const HistoryStore reopened(file);
    EXPECT_EQ(reopened.records(),
              (HistoryStore::Records{{"/a", {record(100, 1)}}, {"/b", {record(200, 2)}}}));
}

// The same from two processes writing at once, on a new file and on a damaged one that both
// found at start: every record of both is kept, and the damaged file is set aside once, never the
// new file the other process wrote.
TEST(HistoryStore, TwoProcessesWritingAtOnceLoseNoRecord) {
    constexpr int perProcess = 50;
    for (const std::optional<std::string>& start : {std::optional<std::string>(), {"not json"}}) {
        SCOPED_TRACE(start.value_or("no file"));
        TemporaryFolder folder;
        const std::string file = folder / "history.json";
        if (start) {
            ASSERT_TRUE(writeFileAtomically(file, *start));
        }
        ASSERT_TRUE(testing::inTwoProcessesAtOnce([&file](int process) {
            HistoryStore store(file);
            for (int i = 0; i < perProcess; ++i) {
                const std::string root = "/p" + std::to_string(process) + "/" + std::to_string(i);
                if (!store.add(record(i, i), root)) {
                    return false;
                }
            }
            return true;
        }));
        EXPECT_EQ(HistoryStore(file).records().size(), std::size_t{2 * perProcess});
        if (start) {
            EXPECT_EQ(readAll(file + ".unreadable"), *start);
        }
        EXPECT_FALSE(std::filesystem::exists(file + ".unreadable-2"));
    }
}

// Past what is ever read (129 MiB, sparse so the test stays quick), not a regular file: set
// aside as it is, by name, without being read.
TEST(HistoryStore, AFileBeyondTheReadLimitOrNotAFileIsSetAsideUnread) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
    };
    const Case cases[] = {
        {"129 MiB",
         [](const std::string& file) {
             ASSERT_TRUE(writeFileAtomically(file, "{"));
             std::filesystem::resize_file(file, HistoryStore::maximumReadBytes + MiB);
         }},
        {"a FIFO", [](const std::string& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
        {"a folder", [](const std::string& file) { std::filesystem::create_directory(file); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryFolder folder;
        const std::string file = folder / "history.json";
        c.make(file);
        struct stat before {};
        ASSERT_EQ(::lstat(file.c_str(), &before), 0);
        HistoryStore store(file);
        if (store.awaitsTrim()) {
            store.adoptTrimmed(HistoryStore::trimFile(file));
        }
        EXPECT_TRUE(store.records().empty());
        EXPECT_TRUE(store.add(record(5), "/scan"));
        struct stat aside {};
        ASSERT_EQ(::lstat((file + ".unreadable").c_str(), &aside), 0);
        EXPECT_EQ(aside.st_ino, before.st_ino);
        EXPECT_EQ(aside.st_size, before.st_size);
        EXPECT_EQ(HistoryStore(file).records().size(), 1u);
    }
}

TEST(HistoryStore, AFileNestedTooDeepOrTooLargeCountsAsDamaged) {
    const std::string valid = R"({"/scan":[{"date":1,"total":2,"sizes":{}}]})";
    // Whitespace after the value keeps the file valid JSON while it grows past the cap.
    // A cap of its own: the real one is too large to fill quickly.
    constexpr std::size_t cap = 4 * MiB;
    std::string atCap = valid;
    atCap.resize(cap, ' ');
    std::string overCap = valid;
    overCap.resize(cap + 1, ' ');
    const std::string deep =
        R"({"/scan":[)" + std::string(100'000, '[') + std::string(100'000, ']') + "]}";
    struct Case {
        const char* what;
        const std::string& text;
        std::size_t records;
    };
    const Case cases[] = {
        {"at the size cap", atCap, 1},
        {"over the size cap", overCap, 0},
        {"nested 100,000 deep", deep, 0},
    };
    for (const Case& c : cases) {
        TemporaryFolder folder;
        const std::string file = folder / "history.json";
        ASSERT_TRUE(writeFileAtomically(file, c.text));
        HistoryStore store(file, cap);
        EXPECT_EQ(store.records().size(), c.records) << c.what;
        store.add(record(5), "/scan");
        EXPECT_EQ(HistoryStore(file, cap).records().at("/scan").size(), c.records + 1) << c.what;
    }
}

// An earlier version kept every folder of a record and wrote files beyond today's limit: such a
// file is read, not thrown away, and cut to the limits, the newest records staying.
TEST(HistoryStore, ALargerFileOfAnEarlierVersionIsReadAndCutToTheLimits) {
    constexpr int roots = 3;
    constexpr int recordsPerRoot = 13;
    std::string text = "{";
    for (int root = 0; root < roots; ++root) {
        text += (root == 0 ? "\"/root" : ",\"/root") + std::to_string(root) + "\":[";
        // Newest first, as every version wrote them; each with more folders than kept now.
        for (int r = recordsPerRoot - 1; r >= 0; --r) {
            text += (r == recordsPerRoot - 1 ? "{\"date\":" : ",{\"date\":") +
                    std::to_string(1000 * r + root) + ",\"total\":1,\"sizes\":{";
            for (int folder = 0; folder < 1200; ++folder) {
                text += (folder == 0 ? "\"f" : ",\"f") + std::to_string(folder) +
                        "\":" + std::to_string(30 * MiB + folder);
            }
            text += "}}";
        }
        text += "]";
    }
    text += "}";
    // Past the writer's limit as the earlier files were, by what parses fastest.
    text.resize(HistoryStore::maximumFileBytes + MiB, ' ');
    TemporaryFolder folder;
    const std::string file = folder / "history.json";
    ASSERT_TRUE(writeFileAtomically(file, text));

    // Not parsed when the store is made: the start does not wait for it, and nothing is written
    // over it meanwhile.
    HistoryStore store(file);
    EXPECT_TRUE(store.awaitsTrim());
    EXPECT_TRUE(store.records().empty());
    EXPECT_FALSE(store.add(record(999'999), "/root0"));
    EXPECT_EQ(std::filesystem::file_size(file), text.size());

    const std::optional<HistoryStore::Records> trimmed = HistoryStore::trimFile(file);
    ASSERT_TRUE(trimmed.has_value());
    ASSERT_EQ(trimmed->size(), std::size_t{roots});
    for (const auto& [root, list] : *trimmed) {
        ASSERT_EQ(list.size(), HistoryStore::maximumRecordsPerRoot) << root;
        // The newest stay; the oldest goes.
        const int index = std::stoi(root.substr(5));
        EXPECT_EQ(list.front().date, date(1000 * (recordsPerRoot - 1) + index));
        EXPECT_EQ(list.back().date, date(1000 + index));
        // The largest folders of each.
        ASSERT_EQ(list.front().sizes.size(), HistoryStore::maximumSizesPerRecord);
        EXPECT_FALSE(list.front().sizes.contains("f0"));
        EXPECT_TRUE(list.front().sizes.contains("f1199"));
    }
    // Written back once, within the limit, so the next start reads it at once.
    EXPECT_LE(std::filesystem::file_size(file), HistoryStore::maximumFileBytes);
    const HistoryStore next(file);
    EXPECT_FALSE(next.awaitsTrim());
    EXPECT_EQ(next.records(), *trimmed);

    // The record added meanwhile stays the newest of its root and is written with the rest.
    store.adoptTrimmed(trimmed);
    EXPECT_FALSE(store.awaitsTrim());
    const auto& root0 = store.records().at("/root0");
    ASSERT_EQ(root0.size(), HistoryStore::maximumRecordsPerRoot);
    EXPECT_EQ(root0.front().date, date(999'999));
    EXPECT_EQ(root0[1].date, date(1000 * (recordsPerRoot - 1)));
    EXPECT_LE(std::filesystem::file_size(file), HistoryStore::maximumFileBytes);
    EXPECT_EQ(HistoryStore(file).records(), store.records());
}

// A record at every limit of the writer: the most folders it keeps, each four names of 255 bytes
// that are not UTF-8, so every byte is written as an escape (about 8 MB of text per record).
// Twice as many folders are offered as it keeps.
ScanRecord largestRecord(std::int64_t seconds, char flavour) {
    ScanRecord largest = record(seconds, 1);
    for (std::size_t i = 0; i < 2 * HistoryStore::maximumSizesPerRecord; ++i) {
        std::string name(255, '\xff');
        name[0] = flavour;
        std::snprintf(name.data() + 1, 8, "%07zu", i);
        name[8] = '\xfe';
        largest.sizes[name + "/" + name + "/" + name + "/" + name] =
            30 * MiB + static_cast<std::int64_t>(i);
    }
    return largest;
}

TEST(HistoryStore, TheLargestStoreTheWriterMakesIsReadBackWhole) {
    TemporaryFolder folder;
    const std::string file = folder / "history.json";
    HistoryStore::Records written;
    {
        HistoryStore store(file);
        // Three roots of the largest records: together far beyond what the file may hold.
        ASSERT_TRUE(store.add(largestRecord(100, 'a'), "/one"));
        ASSERT_TRUE(store.add(largestRecord(200, 'b'), "/two"));
        ASSERT_TRUE(store.add(largestRecord(300, 'c'), "/one"));
        written = store.records();
    }
    const std::uintmax_t bytes = std::filesystem::file_size(file);
    EXPECT_LE(bytes, HistoryStore::maximumFileBytes);
    EXPECT_GT(bytes, HistoryStore::maximumFileBytes / 2) << "the file is filled, not emptied";
    // The oldest record went first; the one just added stayed.
    ASSERT_EQ(written.at("/one").size(), 1u);
    EXPECT_EQ(written.at("/one").front().date, date(300));
    EXPECT_EQ(written.at("/two").front().date, date(200));
    // Only the largest folders are kept: the second thousand offered.
    const ScanRecord& kept = written.at("/one").front();
    ASSERT_EQ(kept.sizes.size(), HistoryStore::maximumSizesPerRecord);
    for (const auto& [path, size] : kept.sizes) {
        EXPECT_GE(size, 30 * MiB + static_cast<std::int64_t>(HistoryStore::maximumSizesPerRecord));
    }
    EXPECT_EQ(HistoryStore(file).records(), written);
}

TEST(HistoryStore, ReadingKeepsTheLimitsWritingKeeps) {
    // A file of an earlier writer: thirteen records for a root and one record over the cap.
    std::string text = R"({"/scan":[)";
    for (int i = 0; i < 13; ++i) {
        text += (i > 0 ? "," : "") + std::string(R"({"date":)") + std::to_string(1000 - i) +
                R"(,"total":1,"sizes":{)";
        const std::size_t count = i == 0 ? HistoryStore::maximumSizesPerRecord + 5 : 1;
        for (std::size_t j = 0; j < count; ++j) {
            text += (j > 0 ? "," : "") + std::string("\"f") + std::to_string(j) +
                    "\":" + std::to_string(30 * MiB + static_cast<std::int64_t>(j));
        }
        text += "}}";
    }
    text += "]}";
    TemporaryFolder folder;
    const std::string file = folder / "history.json";
    ASSERT_TRUE(writeFileAtomically(file, text));
    const HistoryStore store(file);
    const std::vector<ScanRecord>& list = store.records().at("/scan");
    ASSERT_EQ(list.size(), HistoryStore::maximumRecordsPerRoot);
    EXPECT_EQ(list.front().sizes.size(), HistoryStore::maximumSizesPerRecord);
    EXPECT_FALSE(list.front().sizes.contains("f0")) << "the smallest folders go";
    EXPECT_TRUE(list.front().sizes.contains("f1004"));
}

TEST(HistoryStore, ValuesThatCannotBeSizesOrDatesAreDropped) {
    TemporaryFolder folder;
    const std::string file = folder / "history.json";
    ASSERT_TRUE(writeFileAtomically(
        file, R"({"/scan":[)"
              R"({"date":10,"total":5,"sizes":{"ok":30,"negative":-1,"huge":1e30,"half":2.5,)"
              R"("too big":18446744073709551615,"whole float":40.0,"bad\u0000zz":1}},)"
              R"({"date":20,"total":-5,"sizes":{}},)"
              R"({"date":1e300,"total":5,"sizes":{}},)"
              R"({"date":30,"total":9223372036854775807,"sizes":{}},)"
              R"({"date":40.5,"total":7,"sizes":{},"extra":true}]})"));

    const HistoryStore store(file);
    const auto& records = store.records();
    ASSERT_EQ(records.size(), 1u);
    const auto& list = records.at("/scan");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].sizes,
              (std::map<std::string, std::int64_t>{{"ok", 30}, {"whole float", 40}}));
    EXPECT_EQ(list[1].total, 7);
    EXPECT_EQ(list[1].date, date(40) + std::chrono::milliseconds{500});
}

TEST(HistoryStore, NamesThatAreNotUtf8AreKeptExactly) {
    TemporaryFolder folder;
    const std::string file = folder / "history.json";
    const std::string root = "/media/disk\xff";
    const std::map<std::string, std::int64_t> sizes{
        {"caf\xe9", 30 * MiB}, {"caf\xc3\xa9", 31 * MiB}, {"a\xc0\xaf/b", 32 * MiB}};
    HistoryStore store(file);
    ASSERT_TRUE(store.add(record(1, 9, sizes), root));
    const HistoryStore reopened(file);
    ASSERT_EQ(reopened.records().count(root), 1u);
    EXPECT_EQ(reopened.records().at(root).front().sizes, sizes);
}

TEST(HistoryStore, UnwritableFileKeepsTheRecordInMemory) {
    TemporaryFolder folder;
    ASSERT_TRUE(writeFileAtomically(folder / "plain", "x"));
    // A folder cannot be made below a file, whoever runs the test.
    HistoryStore store(folder / "plain/Velmora/history.json");
    EXPECT_FALSE(store.add(record(1), "/scan"));
    EXPECT_EQ(store.records().at("/scan").size(), 1u);
    EXPECT_TRUE(store.baseline("/scan", date(2)).has_value());
}

TEST(HistoryStore, BaselineIsTheNewestRecordMoreThanAnHourOld) {
    const std::int64_t now = 1'000'000;
    struct Case {
        const char* what;
        std::vector<std::int64_t> ages;
        std::optional<std::int64_t> chosenAge;
    };
    const Case cases[] = {
        {"10 minutes, 2 hours, 3 days", {600, 7200, 3 * 86400}, 7200},
        {"only recent", {600}, 600},
        {"exactly an hour is not older", {600, 3600, 3601}, 3601},
        {"all recent", {60, 600}, 60},
        {"none", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        TemporaryFolder folder;
        HistoryStore store(folder / "history.json");
        for (auto it = c.ages.rbegin(); it != c.ages.rend(); ++it) {
            store.add(record(now - *it), "/scan");
        }
        const auto chosen = store.baseline("/scan", date(now));
        ASSERT_EQ(chosen.has_value(), c.chosenAge.has_value()) << c.what;
        if (chosen) {
            EXPECT_EQ(chosen->date, date(now - *c.chosenAge)) << c.what;
        }
    }
}

TEST(HistoryStore, DefaultFileFollowsXdgDataHome) {
    const testing::EnvironmentOverride dataHome("XDG_DATA_HOME", "/data/home");
    EXPECT_EQ(HistoryStore::defaultFileURL(), "/data/home/Velmora/history.json");
}

}  // namespace
}  // namespace velmora
