/*
 * Checks helpers that compare, count and trim names by whole characters, the units a reader sees,
 * rather than by bytes or code points. Accents and non-Latin characters are spelled as raw UTF-8
 * bytes, so precomposed and combining forms stay distinct whatever an editor does to the source.
 * Most refusals come from one idea: a match that would cut a character off from its combining mark
 * is no match.
 */
#include "catalogue/name_text.hpp"

#include <gtest/gtest.h>

#include "platform/unicode_text.hpp"

namespace velmora::detail {
namespace {

// "q" with a combining dot above has no precomposed form, so it stays two code points in
// canonical form but is one character.
const std::string qDot = "q\xCC\x87";
const std::string eAcute = "\xC3\xA9";                // é, precomposed
const std::string eCombining = "e\xCC\x81";           // e + combining acute
const std::string arabicThree = "\xD9\xA3";           // ٣
const std::string noBreakSpace = "\xC2\xA0";          // U+00A0
const std::string ideographicSpace = "\xE3\x80\x80";  // U+3000

TEST(NameText, PrefixesAndSuffixesEndOnWholeCharacters) {
    struct Case {
        std::string text;
        std::string part;
        bool prefix;
        bool suffix;
    };
    // Every row is tried both as prefix and as suffix. In the "clair" row the text is e plus a
    // combining acute; canonicalForm joins them into the single é that the part holds, and without
    // that call the bytes would differ. An empty part matches at both ends.
    const Case cases[] = {
        {"com.maker.tool", "com.maker", true, false},
        {"com.maker.tool", "tool", false, true},
        {qDot + "uill", "q", false, false},
        {"a" + qDot, "q", false, false},
        {"a" + qDot, qDot, false, true},
        {canonicalForm(eCombining + "clair"), eAcute, true, false},
        {"abc", "", true, true},
        {"ab", "abc", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hasCharacterPrefix(c.text, c.part), c.prefix) << c.text << " / " << c.part;
        EXPECT_EQ(hasCharacterSuffix(c.text, c.part), c.suffix) << c.text << " / " << c.part;
    }
}

TEST(NameText, TheSeparatorAfterAPrefixIsOneWholeCharacter) {
    EXPECT_TRUE(hasPrefixThenSeparator("com.maker.tool.helper", "com.maker.tool", "._-"));
    EXPECT_TRUE(hasPrefixThenSeparator("com.maker.tool_x", "com.maker.tool", "._-"));
    EXPECT_TRUE(hasPrefixThenSeparator("com.maker.tool-", "com.maker.tool", "._-"));
    // Here "k" follows the prefix and is not among the separators. In the next check nothing
    // follows, so a name is not its own extension.
    EXPECT_FALSE(hasPrefixThenSeparator("com.maker.toolkit", "com.maker.tool", "._-"));
    EXPECT_FALSE(hasPrefixThenSeparator("com.maker.tool", "com.maker.tool", "._-"));
    // A dot carrying a combining mark is another character than ".".
    EXPECT_FALSE(hasPrefixThenSeparator("com.maker.tool.\xCC\x81x", "com.maker.tool", "._-"));
}

TEST(NameText, CountsCharactersNotBytes) {
    EXPECT_EQ(characterCount("abc"), 3u);
    EXPECT_EQ(characterCount(qDot + qDot), 2u);
    EXPECT_EQ(characterCount(eAcute + "t" + eAcute), 3u);
    // Unicode treats a carriage return followed by a line feed as one character.
    EXPECT_EQ(characterCount("\r\n"), 1u);
    EXPECT_EQ(characterCount(""), 0u);
}

TEST(NameText, NumberCharactersIncludeOtherScriptsDigits) {
    EXPECT_TRUE(isNumberCharacter("7"));
    EXPECT_TRUE(isNumberCharacter(arabicThree));
    // A fraction is numeric without being a decimal digit, so a test for digits alone would fail
    // here.
    EXPECT_TRUE(isNumberCharacter("\xC2\xBD"));  // ½
    EXPECT_FALSE(isNumberCharacter("x"));
    EXPECT_FALSE(isNumberCharacter(""));
    EXPECT_FALSE(isNumberCharacter(eAcute));
}

TEST(NameText, ContainsMatchesOnlyOnCharacterBoundaries) {
    EXPECT_TRUE(containsCharacters("team.com.maker.tool.helper", ".com.maker.tool.helper"));
    // The bytes of ".b" are present, but the acute belongs to the b, so the match would end inside
    // a character.
    EXPECT_FALSE(containsCharacters("a.b" + std::string("\xCC\x81"), ".b"));
    EXPECT_TRUE(containsCharacters("x.b.b", ".b"));
}

TEST(NameText, SpacesOfEveryKindAreRemoved) {
    EXPECT_EQ(withoutSpaces("painter pro"), "painterpro");
    EXPECT_EQ(withoutSpaces("a" + noBreakSpace + "b" + ideographicSpace + "c\td"), "abcd");
}

TEST(NameText, DeletingThePathExtensionDropsFromTheLastDot) {
    // Only ".ABC-123" goes; the earlier dots of the identifier stay.
    EXPECT_EQ(deletingPathExtension("com.maker.tool.ABC-123"), "com.maker.tool");
    EXPECT_EQ(deletingPathExtension("Tool.savedState"), "Tool");
    EXPECT_EQ(deletingPathExtension("plain"), "plain");
}

}  // namespace
}  // namespace velmora::detail
