/*
 * Checks the parser for desktop entry files, from raw text through escapes, lists, booleans and
 * localized values to reading a file from disk. Parsing is lenient: it fails only when the main
 * group is missing or a NUL is present, and other breaches of the format show up in
 * `isWellFormed`. The typed getters then work on the raw values of the main group and return
 * `nullopt` for a missing key. Most tests build a one-key entry through `parsed` and compare what
 * a single getter makes of it.
 */
#include "platform/desktop_entry.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/atomic_file.hpp"
#include "support/environment_override.hpp"
#include "support/temporary_folder.hpp"

namespace velmora {
namespace {

using testing::EnvironmentOverride;
using testing::TemporaryFolder;

// Uses `EXPECT` because `ASSERT` cannot return from a function that has a result. On failure the
// caller gets an empty but valid entry, so the test goes on and reports without touching an empty
// optional.
DesktopEntry parsed(std::string_view text) {
    auto entry = DesktopEntry::parse(text);
    EXPECT_TRUE(entry.has_value()) << text;
    return entry.value_or(*DesktopEntry::parse("[Desktop Entry]\n"));
}

TEST(DesktopEntry, TextWithoutTheMainGroupOrWithANulIsNoEntry) {
    // The length is passed explicitly below, less one for the terminator; a view made from the
    // bare pointer would end at the inner NUL and miss the case.
    constexpr char withNul[] = "[Desktop Entry]\nName=Fi\0les\n";
    const std::vector<std::string_view> cases = {
        "",
        "Name=Files\n",
        "[Desktop Action new]\nName=New Window\n",
        "[desktop entry]\nName=Files\n",
        std::string_view(withNul, sizeof withNul - 1),
    };
    for (const auto text : cases) {
        EXPECT_FALSE(DesktopEntry::parse(text).has_value()) << text;
    }
}

TEST(DesktopEntry, ReadsKeysOnlyFromTheMainGroupAndTheFirstOfARepeatedKey) {
    // Carriage returns and blanks around key and value are trimmed, so `  Name =  Files \r` reads
    // as `Files`. `Icon` appears only in the action group and in the repeated main group, and
    // neither is consulted.
    const DesktopEntry entry = parsed(
        "# A comment\n"
        "\n"
        "[Desktop Entry]\r\n"
        "  Name =  Files \r\n"
        "Exec=files %U\n"
        "Name=Second\n"
        "[Desktop Action new]\n"
        "Exec=files --new\n"
        "Icon=not-this\n"
        "[Desktop Entry]\n"
        "Icon=nor-this\n");
    EXPECT_EQ(entry.string("Name"), "Files");
    EXPECT_EQ(entry.string("Exec"), "files %U");
    EXPECT_EQ(entry.string("Icon"), std::nullopt);
    EXPECT_EQ(entry.string("Comment"), std::nullopt);
    // Everything above could be read, yet the repeated key and the repeated main group each break
    // the format.
    EXPECT_FALSE(entry.isWellFormed());
}

TEST(DesktopEntry, TellsWhetherTheWholeTextKeepsTheFormat) {
    struct Case {
        std::string_view text;
        bool wellFormed;
    };
    // Each text parses, so only the verdict differs. `Name` and `Name[de]` count as different
    // keys, and the same key may occur again in another group.
    const std::vector<Case> cases = {
        {"# c\n\n[Desktop Entry]\nName=A\nName[de]=B\n[Desktop Action x]\nName=C\n", true},
        {"[Desktop Entry]\nX-Vendor-Key=1\n", true},
        {"[Other]\nA=1\n[Desktop Entry]\nName=A\n", false},  // main group not first
        {"Name=A\n[Desktop Entry]\nName=B\n", false},        // a key before any group
        {"[Desktop Entry]\njust words\n", false},            // a line of no kind
        {"[Desktop Entry]\nName=A\nName=B\n", false},        // a key twice
        {"[Desktop Entry]\nName[de]=A\nName[de]=B\n", false},
        {"[Desktop Entry]\nKey_With_Underscore=1\n", false},
        {"[Desktop Entry]\n=value\n", false},
        {"[Desktop Entry]\nName[de=A\n", false},
        {"[Desktop Entry]\n[Desktop Entry]\n", false},  // a group twice
        {"[Desktop Entry]\n[Broken\n", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parsed(c.text).isWellFormed(), c.wellFormed) << c.text;
    }
}

TEST(DesktopEntry, DecodesTheEscapesOfAString) {
    struct Case {
        std::string_view value;
        std::string expected;
    };
    // Escapes are read left to right in pairs: in `Back\\s` the two backslashes make one, and the
    // `s` after them is ordinary text, not part of `\s`. An unknown escape or a lone backslash at
    // the end is kept unchanged.
    const std::vector<Case> cases = {
        {R"(\sLeading)", " Leading"},
        {R"(Tab\there)", "Tab\there"},
        {R"(Two\nlines\r)", "Two\nlines\r"},
        {R"(Back\\slash)", "Back\\slash"},
        {R"(Back\\s)", "Back\\s"},           // an escaped backslash before "s"
        {R"(Semi\;colon)", "Semi\\;colon"},  // only a list reads "\;"
        {R"(Unknown\q)", "Unknown\\q"},
        {R"(Trailing\)", "Trailing\\"},
        {"Grüße", "Grüße"},
    };
    for (const auto& c : cases) {
        const DesktopEntry entry = parsed("[Desktop Entry]\nKey=" + std::string(c.value) + "\n");
        EXPECT_EQ(entry.string("Key"), c.expected) << c.value;
        // The raw value keeps the escapes, so a caller can still decode it by other rules, as
        // lists need.
        EXPECT_EQ(entry.rawValue("Key"), std::string(c.value));
    }
}

TEST(DesktopEntry, SplitsListsAtSemicolonsButNotEscapedOnes) {
    struct Case {
        std::string_view value;
        std::vector<std::string> expected;
    };
    // A semicolon ends an item, so the last one may be missing and adds no empty item, while
    // `a;;b;` keeps the empty one in the middle. In `a\\;b` the backslashes pair up first, which
    // leaves the semicolon free to split into `a\` and `b`.
    const std::vector<Case> cases = {
        {"", {}},
        {"GTK;GNOME;", {"GTK", "GNOME"}},
        {"GTK;GNOME", {"GTK", "GNOME"}},
        {R"(a\;b;c;)", {"a;b", "c"}},
        {R"(a\\;b)", {"a\\", "b"}},
        {"a;;b;", {"a", "", "b"}},
        {R"(with\sspace;tab\t;)", {"with space", "tab\t"}},
    };
    for (const auto& c : cases) {
        const DesktopEntry entry = parsed("[Desktop Entry]\nKey=" + std::string(c.value) + "\n");
        EXPECT_EQ(entry.stringList("Key"), c.expected) << c.value;
    }
    // A missing key is `nullopt`, unlike a key with an empty value, which gives an empty list.
    EXPECT_EQ(parsed("[Desktop Entry]\n").stringList("Key"), std::nullopt);
}

TEST(DesktopEntry, ReadsBooleans) {
    struct Case {
        std::string_view value;
        std::optional<bool> expected;
    };
    // Words outside the four accepted spellings give no answer instead of false, so the caller can
    // tell a bad value from a real `false`.
    const std::vector<Case> cases = {
        {"true", true}, {"false", false}, {"1", true},        {"0", false},
        {"True", {}},   {"yes", {}},      {"true false", {}}, {"", {}},
    };
    for (const auto& c : cases) {
        const DesktopEntry entry = parsed("[Desktop Entry]\nHidden=" + std::string(c.value) + "\n");
        EXPECT_EQ(entry.boolean("Hidden"), c.expected) << c.value;
    }
    EXPECT_EQ(parsed("[Desktop Entry]\n").boolean("Hidden"), std::nullopt);
}

TEST(DesktopEntry, ChoosesTheMostSpecificLocalizedValue) {
    const DesktopEntry entry = parsed(
        "[Desktop Entry]\n"
        "Name=Files\n"
        "Name[de]=Dateien\n"
        "Name[de_AT]=Dateien (AT)\n"
        "Name[de@euro]=Dateien (euro)\n"
        "Name[sr_RS@latin]=Datoteke\n"
        "Name[pt_BR.UTF-8]=Arquivos\n"
        "Keywords=folder;file;\n"
        "Keywords[de]=Ordner;Datei;\n");
    struct Case {
        std::string_view locale;
        std::string expected;
    };
    // Candidates go from language, country and modifier down to country, then modifier, then
    // language alone, and last the plain key. For `de_AT.UTF-8@euro` the encoding is dropped, no
    // key has both parts, and `de_AT` wins over `de@euro`. `sr_RS` gives `Files` because a key
    // with a modifier does not match a locale without one.
    const std::vector<Case> cases = {
        {"", "Files"},
        {"C", "Files"},
        {"POSIX", "Files"},
        {"en_US.UTF-8", "Files"},
        {"de", "Dateien"},
        {"de_DE.UTF-8", "Dateien"},
        {"de_AT", "Dateien (AT)"},
        {"de_AT.UTF-8@euro", "Dateien (AT)"},
        {"de_CH@euro", "Dateien (euro)"},
        {"sr_RS@latin", "Datoteke"},
        {"sr_RS", "Files"},
        {"pt_BR", "Arquivos"},  // the encoding in the key does not count either
        {"pt", "Files"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(entry.localeString("Name", c.locale), c.expected) << c.locale;
    }
    EXPECT_EQ(entry.rawValue("Name", "de_AT"), "Dateien (AT)");
    // `rawValue` looks up precisely the locale it is given and does not fall back to the plain
    // `Name`, unlike `localeString`.
    EXPECT_EQ(entry.rawValue("Name", "fr"), std::nullopt);
    EXPECT_EQ(entry.localeStringList("Keywords", "de_DE"),
              (std::vector<std::string>{"Ordner", "Datei"}));
    EXPECT_EQ(entry.localeStringList("Keywords", "fr_FR"),
              (std::vector<std::string>{"folder", "file"}));
    // With no plain key to fall back on, a German value is not offered to a French reader.
    EXPECT_EQ(parsed("[Desktop Entry]\nName[de]=Nur\n").localeString("Name", "fr"), std::nullopt);
}

TEST(DesktopEntry, TakesTheLocaleFromTheFirstVariableSet) {
    struct Case {
        std::optional<std::string_view> all, messages, lang;
        std::string expected;
    };
    // The order is `LC_ALL`, `LC_MESSAGES`, `LANG`, and an empty variable counts as unset. `C` and
    // `POSIX` do count as set: `POSIX` in the second place gives an empty locale and `it_IT`
    // behind it is not used.
    const std::vector<Case> cases = {
        {"fr_FR.UTF-8", "de_DE", "it_IT", "fr_FR.UTF-8"},
        {"", "de_DE", "it_IT", "de_DE"},
        {std::nullopt, std::nullopt, "it_IT", "it_IT"},
        {std::nullopt, std::nullopt, "C", ""},
        {std::nullopt, "POSIX", "it_IT", ""},
        {std::nullopt, std::nullopt, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        // All three are overridden in each round, since a value from the tester's own environment
        // would otherwise decide the result.
        const EnvironmentOverride all("LC_ALL", c.all);
        const EnvironmentOverride messages("LC_MESSAGES", c.messages);
        const EnvironmentOverride lang("LANG", c.lang);
        EXPECT_EQ(messagesLocale(), c.expected);
    }
}

TEST(DesktopEntry, ReadsARegularFileThroughLinksAndRefusesOtherFiles) {
    const TemporaryFolder folder;
    const std::string entryPath = folder.path() + "/app.desktop";
    ASSERT_TRUE(writeFileAtomically(entryPath, "[Desktop Entry]\nName=App\n"));
    const std::string linkPath = folder.path() + "/link.desktop";
    ASSERT_EQ(::symlink(entryPath.c_str(), linkPath.c_str()), 0);
    const std::string fifoPath = folder.path() + "/fifo.desktop";
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here.
    ASSERT_EQ(::mkfifo(fifoPath.c_str(), 0600), 0);
    const std::string largePath = folder.path() + "/large.desktop";
    // The text is a valid entry padded by a comment of 300 KiB, so its size is the only ground for
    // refusing it.
    ASSERT_TRUE(writeFileAtomically(
        largePath, "[Desktop Entry]\nName=Large\n#" + std::string(std::size_t{300} * 1024, 'x')));

    EXPECT_EQ(DesktopEntry::readFile(entryPath)->string("Name"), "App");
    EXPECT_EQ(DesktopEntry::readFile(linkPath)->string("Name"), "App");
    EXPECT_FALSE(DesktopEntry::readFile(fifoPath).has_value());  // returns, does not wait
    EXPECT_FALSE(DesktopEntry::readFile(largePath).has_value());
    EXPECT_FALSE(DesktopEntry::readFile(folder.path()).has_value());
    EXPECT_FALSE(DesktopEntry::readFile(folder.path() + "/missing.desktop").has_value());
}

}  // namespace
}  // namespace velmora
