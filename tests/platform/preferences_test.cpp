/*
 * Checks a settings store kept as a JSON file: typed values, defaults, damaged files, two writers
 * at once and the callback after a write. Values written through one store object are read back
 * through another on the same path, which shows that they come from the file. A file that cannot
 * be read counts as empty until the next write, which sets it aside under a name ending in
 * .unreadable and starts a new one. The tests that touch files keep them in temporary folders, so
 * they share no state.
 */
#include "platform/preferences.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <limits>
#include <optional>
#include <string>

#include "platform/atomic_file.hpp"
#include "platform/xdg_folders.hpp"
#include "support/child_process.hpp"
#include "support/temporary_folder.hpp"

namespace velmora {
namespace {

using testing::TemporaryFolder;

TEST(Preferences, EachTypeRoundTripsThroughTheFile) {
    TemporaryFolder folder;
    // Nothing here makes the Velmora folder, so the first write has to.
    const std::string path = folder / "Velmora/preferences.json";
    {
        Preferences writer(path);
        ASSERT_TRUE(writer.setBoolean("flag", true));
        ASSERT_TRUE(writer.setInteger("count", -42));
        // This sum has an exact value as a double, so the comparison below can ask for equality
        // and would show a digit lost in the text form.
        ASSERT_TRUE(writer.setFloatingPoint("when", 1.5e9 + 0.25));
        ASSERT_TRUE(writer.setFloatingPoint("whole", 5.0));
        // The length is given because the first byte is zero; without it the string would end up
        // empty. The bytes also include one that is not valid UTF-8 and a quote, neither of which
        // can stand in JSON text as it is.
        ASSERT_TRUE(writer.setData("bytes", std::string("\0\xff{}\"", 5)));
    }
    // A second store on the same file: nothing is cached in memory.
    const Preferences reader(path);
    EXPECT_TRUE(reader.boolean("flag"));
    EXPECT_EQ(reader.integer("count"), -42);
    EXPECT_EQ(reader.floatingPoint("when"), 1.5e9 + 0.25);
    // Compared as a Value, so the type counts too: an integer 5 read back would not be equal.
    EXPECT_EQ(reader.value("whole"), Preferences::Value(5.0));  // stays floating point
    EXPECT_EQ(reader.data("bytes"), std::string("\0\xff{}\"", 5));
}

TEST(Preferences, AFileInstalledAsALinkKeepsTheUsersSettingsAndStaysALink) {
    TemporaryFolder folder;
    const std::string real = folder / "dotfiles/velmora.json";
    ASSERT_TRUE(writeFileAtomically(real, "{\"didSetUpLogin\": true, \"count\": 7}"));
    const std::string path = folder / "config/Velmora/preferences.json";
    ASSERT_TRUE(makeFolders(folder / "config/Velmora"));
    ASSERT_EQ(::symlink(real.c_str(), path.c_str()), 0);

    Preferences preferences(path);
    EXPECT_TRUE(preferences.boolean("didSetUpLogin"));
    EXPECT_EQ(preferences.integer("count"), 7);
    ASSERT_TRUE(preferences.setInteger("count", 8));
    // lstat looks at the link itself; stat would follow it and report an ordinary file in either
    // case.
    struct stat info {};
    ASSERT_EQ(::lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link is written through, never replaced";
    // Read through the target's own path, which shows that the new count reached the linked file
    // and that the other key was kept.
    EXPECT_EQ(Preferences(real).integer("count"), 8);
    EXPECT_TRUE(Preferences(real).boolean("didSetUpLogin"));
}

TEST(Preferences, RegisteredDefaultsAnswerOnlyForAbsentKeys) {
    TemporaryFolder folder;
    Preferences preferences(folder / "preferences.json");
    // The cast makes the default an integer outright, so that integer() finds a value of its own
    // type.
    preferences.registerDefaults({{"alerts", false}, {"threshold", std::int64_t{10}}});
    EXPECT_FALSE(preferences.boolean("alerts"));
    EXPECT_EQ(preferences.integer("threshold"), 10);
    // With neither a stored value nor a default, value and data give nullopt, while floatingPoint
    // gives zero.
    EXPECT_EQ(preferences.value("unknown"), std::nullopt);
    EXPECT_EQ(preferences.floatingPoint("unknown"), 0);
    EXPECT_EQ(preferences.data("unknown"), std::nullopt);

    ASSERT_TRUE(preferences.setInteger("threshold", 25));
    EXPECT_EQ(preferences.integer("threshold"), 25);
    // Defaults are never written.
    EXPECT_EQ(readSmallFile(preferences.filePath(), 1000)->find("alerts"), std::string::npos);
}

// A file that cannot be read is never written over: the next write sets it aside, bytes intact.
TEST(Preferences, UnreadableFileCountsAsEmptyAndIsSetAsideAtTheNextWrite) {
    // The last one holds a number too large for a double: the parser refuses the whole file.
    const std::string corrupt[] = {"{\"flag\": tru",
                                   "[1, 2]",
                                   "\xff\xfe",
                                   "null",
                                   "{\"flag\": false, \"n\": 1e400}",
                                   std::string(4 * 1024 * 1024 + 1, ' ')};
    for (const std::string& text : corrupt) {
        // Cut to 40 characters, because one of the texts is more than four million bytes long.
        SCOPED_TRACE(text.substr(0, 40));
        TemporaryFolder folder;
        const std::string path = folder / "preferences.json";
        ASSERT_TRUE(writeFileAtomically(path, text));
        Preferences preferences(path);
        preferences.registerDefaults({{"flag", true}});
        // The default is true and no text here says so: a false taken from the part before 1e400
        // would show that the file was read halfway.
        EXPECT_TRUE(preferences.boolean("flag"));
        ASSERT_TRUE(preferences.setInteger("count", 3));
        EXPECT_EQ(preferences.integer("count"), 3);
        EXPECT_TRUE(preferences.boolean("flag"));
        // The limit is the length of the text itself, so even the blanks, 4 * 1024 * 1024 + 1 =
        // 4,194,305 bytes, are compared whole.
        EXPECT_EQ(readSmallFile(path + ".unreadable", text.size()), text);
        // Read and written from then on as any store.
        ASSERT_TRUE(preferences.setInteger("count", 4));
        // The second write finds the good file left by the first and must not set that aside as
        // well.
        EXPECT_FALSE(std::filesystem::exists(path + ".unreadable-2"));
    }
}

TEST(Preferences, AFileNestedTooDeepCountsAsEmptyAndIsReplacedAtTheNextWrite) {
    // nested(3) gives [[[]]]. A parser that calls itself for each level could run out of stack on
    // the depths below.
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    // A million levels take about two million bytes, well below the 4 MiB of the test above, so it
    // is the depth that is tried here and not the size.
    for (const int depth : {100'000, 1'000'000}) {
        TemporaryFolder folder;
        const std::string path = folder / "preferences.json";
        ASSERT_TRUE(
            writeFileAtomically(path, "{\"flag\": false, \"deep\": " + nested(depth) + "}"));
        Preferences preferences(path);
        preferences.registerDefaults({{"flag", true}});
        EXPECT_TRUE(preferences.boolean("flag")) << depth;
        ASSERT_TRUE(preferences.setInteger("count", 3)) << depth;
        EXPECT_EQ(preferences.integer("count"), 3) << depth;
        // The exact text shows that neither flag nor deep was carried over from the refused file.
        EXPECT_EQ(readSmallFile(path, 1000), "{\n  \"count\": 3\n}\n") << depth;
        EXPECT_TRUE(std::filesystem::exists(path + ".unreadable")) << depth;
    }
    // A few levels of values it does not know are kept, as any unknown key is.
    TemporaryFolder folder;
    const std::string path = folder / "preferences.json";
    ASSERT_TRUE(writeFileAtomically(path, "{\"flag\": false, \"deep\": " + nested(5) + "}"));
    Preferences preferences(path);
    preferences.registerDefaults({{"flag", true}});
    // The stored false wins over the default true, so the file was read this time.
    EXPECT_FALSE(preferences.boolean("flag"));
}

// Two programs (one per session) writing at once, on a new file and on a damaged one that both
// found: each write reads the file again under the store's lock, so every key of both stays, and
// the damaged file is set aside once, never the new file the other process wrote.
TEST(Preferences, TwoProcessesWritingAtOnceLoseNoKey) {
    constexpr int perProcess = 50;
    const auto key = [](int process, int i) {
        return "p" + std::to_string(process) + "-" + std::to_string(i);
    };
    // Runs once with no file at all and once with a file that is valid JSON but not an object.
    for (const std::optional<std::string>& start : {std::optional<std::string>(), {"[1, 2]"}}) {
        SCOPED_TRACE(start.value_or("no file"));
        TemporaryFolder folder;
        const std::string path = folder / "preferences.json";
        if (start) {
            ASSERT_TRUE(writeFileAtomically(path, *start));
        }
        ASSERT_TRUE(testing::inTwoProcessesAtOnce([&](int process) {
            Preferences preferences(path);
            for (int i = 0; i < perProcess; ++i) {
                // Stores i + 1, not i, because an absent key reads as 0: for i = 0 a lost key
                // would otherwise look like a kept one.
                if (!preferences.setInteger(key(process, i), i + 1)) {
                    return false;
                }
            }
            return true;
        }));
        const Preferences written(path);
        int kept = 0;
        for (int process = 0; process < 2; ++process) {
            for (int i = 0; i < perProcess; ++i) {
                kept += written.integer(key(process, i)) == i + 1 ? 1 : 0;
            }
        }
        // Two processes with 50 keys each, from p0-0 to p1-49, make 100.
        EXPECT_EQ(kept, 2 * perProcess);
        if (start) {
            EXPECT_EQ(readSmallFile(path + ".unreadable", 100), *start);
        }
        // A second file set aside would mean that one process took the other's new file for the
        // damaged one.
        EXPECT_FALSE(std::filesystem::exists(path + ".unreadable-2"));
    }
}

TEST(Preferences, ValuesOutOfRangeOrOfTheWrongTypeReadAsAbsent) {
    TemporaryFolder folder;
    const std::string path = folder / "preferences.json";
    ASSERT_TRUE(writeFileAtomically(path, R"({
        "huge": 18446744073709551615,
        "notBase64": "a b",
        "text": "ABC=",
        "list": [1],
        "flag": 1,
        "fraction": -7.9,
        "tooBigForInteger": 1e30
    })"));
    Preferences preferences(path);
    preferences.registerDefaults({{"huge", std::int64_t{5}}});
    // The stored number is 2^64 - 1, beyond a signed 64-bit integer.
    EXPECT_EQ(preferences.integer("huge"), 5);  // falls back to the default
    // A space is not a Base64 character, so the text gives no bytes at all, not even those before
    // the space.
    EXPECT_EQ(preferences.data("notBase64"), std::nullopt);
    EXPECT_EQ(preferences.boolean("text"), false);
    EXPECT_EQ(preferences.value("list"), std::nullopt);
    EXPECT_FALSE(preferences.boolean("flag"));  // a number is not a boolean
    // The fraction is cut off towards zero; rounding down would give -8.
    EXPECT_EQ(preferences.integer("fraction"), -7);
    // 1e30 is far above the largest 64-bit integer, about 9.2e18, and no default is registered, so
    // the answer is 0.
    EXPECT_EQ(preferences.integer("tooBigForInteger"), 0);
    // JSON has no way to write NaN, so the store refuses it and reports failure.
    EXPECT_FALSE(preferences.setFloatingPoint("nan", std::numeric_limits<double>::quiet_NaN()));
}

TEST(Preferences, WritingKeepsKeysItDoesNotKnow) {
    TemporaryFolder folder;
    const std::string path = folder / "preferences.json";
    ASSERT_TRUE(writeFileAtomically(path, R"({"other": {"nested": [1, 2]}, "flag": false})"));
    Preferences preferences(path);
    ASSERT_TRUE(preferences.setBoolean("flag", true));
    // Looked up in the file's text, because the store has no type of value for an object. The key
    // must survive although the write concerned only flag.
    EXPECT_NE(readSmallFile(path, 1000)->find("nested"), std::string::npos);
}

TEST(Preferences, ChangeCallbackFollowsEverySuccessfulWrite) {
    TemporaryFolder folder;
    Preferences preferences(folder / "preferences.json");
    std::vector<std::string> changed;
    preferences.setChangeCallback([&](const std::string& key) { changed.push_back(key); });
    ASSERT_TRUE(preferences.setBoolean("a", true));
    // Writing the same value again still counts as a write and is reported, hence the two entries
    // for a.
    ASSERT_TRUE(preferences.setBoolean("a", true));
    ASSERT_TRUE(preferences.setData("b", "x"));
    EXPECT_EQ(changed, (std::vector<std::string>{"a", "a", "b"}));

    // A file where the store's folder should be: the write fails and nobody is told.
    ASSERT_TRUE(writeFileAtomically(folder / "blocked", "file"));
    Preferences blocked(folder / "blocked/preferences.json");
    blocked.setChangeCallback([&](const std::string& key) { changed.push_back(key); });
    EXPECT_FALSE(blocked.setBoolean("a", true));
    // Still the three from before: the failed write added nothing.
    EXPECT_EQ(changed.size(), 3u);
}

TEST(Preferences, StandardFolderFollowsTheBaseDirectoryRules) {
    struct Case {
        const char* value;
        const char* expected;
    };
    // An unset variable and an empty one give the same default below the home. An absolute path is
    // taken, without its trailing slash.
    const Case cases[] = {
        {nullptr, "/home/ann/.config"},
        {"", "/home/ann/.config"},
        {"relative/config", "/home/ann/.config"},  // the rules say to ignore it
        {"/srv/config/", "/srv/config"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(baseFolder(c.value, "/home/ann", ".config"), c.expected)
            << (c.value != nullptr ? c.value : "(unset)");
    }
    // Only the end is checked, since the folder in front of it depends on the environment the test
    // runs in.
    EXPECT_TRUE(Preferences::standardPath().ends_with("/Velmora/preferences.json"));
}

}  // namespace
}  // namespace velmora
