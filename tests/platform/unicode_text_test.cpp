/*
 * Checks how names and lines of text are compared, case-mapped and made fit to show, by feeding
 * the helpers fixed strings and comparing the exact bytes they return. Accented letters are
 * written as escapes, so an editor that renormalizes the source can't merge the composed and
 * decomposed spellings. The tests share just the two spellings of one word and need no order.
 */
#include "platform/unicode_text.hpp"

#include <gtest/gtest.h>

namespace velmora {
namespace {

const std::string composedE = "caf\u00e9";     // é as one code point
const std::string decomposedE = "cafe\u0301";  // e + combining acute

TEST(UnicodeText, CanonicallyEquivalentNamesCompareEqual) {
    EXPECT_TRUE(canonicallyEqual(composedE, decomposedE));
    EXPECT_TRUE(canonicallyEqual("abc", "abc"));
    EXPECT_FALSE(canonicallyEqual("abc", "abd"));
    EXPECT_FALSE(canonicallyEqual(composedE, "cafe"));
    // The canonical form is the composed one: the 6 bytes of the decomposed spelling become the 5
    // of composedE.
    EXPECT_EQ(canonicalForm(decomposedE), composedE);
}

TEST(UnicodeText, CaseFunctionsCoverNonAsciiLetters) {
    EXPECT_EQ(lowercased("Hello World"), "hello world");
    EXPECT_EQ(lowercased("\u00c9COLE"), "\u00e9cole");
    // Lowercasing would leave the sharp s alone; folding turns it into "ss", so both sides meet.
    EXPECT_EQ(caseFolded("Stra\u00dfe"), caseFolded("STRASSE"));
    EXPECT_EQ(caseFolded("CAFE\u0301"), composedE);
}

TEST(UnicodeText, InvalidBytesBecomeReplacementCharacters) {
    // Built from pieces because b is a hex digit: "\xffb" would be read as a single escape.
    const std::string broken = std::string("a") + '\xff' + "b";
    EXPECT_EQ(displayText(broken), "a\ufffdb");
    EXPECT_EQ(displayText("plain"), "plain");
    EXPECT_FALSE(isAscii(broken));
}

// Nothing in a shown line breaks it or hides: controls of both ranges, DEL and the two Unicode
// separators become U+FFFD; other text, the separators' neighbours included, stays.
TEST(UnicodeText, AShownLineHasNoBreakAndNothingHidden) {
    // The UTF-8 bytes of U+FFFD. In the last case two bytes of a cut sequence give one such
    // character, not two.
    const std::string r = "\xEF\xBF\xBD";
    const struct {
        std::string raw;
        std::string shown;
    } cases[] = {
        {"plain", "plain"},
        {"a\tb\rc", "a" + r + "b" + r + "c"},
        {"del\x7F", "del" + r},
        {"nel\xC2\x85", "nel" + r},
        {"c1\xC2\x9F|\xC2\xA0", "c1" + r + "|\xC2\xA0"},
        {"line\xE2\x80\xA8para\xE2\x80\xA9", "line" + r + "para" + r},
        {"dash\xE2\x80\x94ok\xE2\x80\xAA", "dash\xE2\x80\x94ok\xE2\x80\xAA"},
        {"cut\xE2\x80", "cut" + r},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shownLine(c.raw), c.shown) << c.raw;
    }
}

TEST(UnicodeText, UppercasesTheFirstCharacterOnly) {
    EXPECT_EQ(uppercasedFirstCharacter("acme"), "Acme");
    EXPECT_EQ(uppercasedFirstCharacter("Acme"), "Acme");
    EXPECT_EQ(uppercasedFirstCharacter("9lives"), "9lives");
    EXPECT_EQ(uppercasedFirstCharacter("\u00e9lan"), "\u00c9lan");
    EXPECT_EQ(uppercasedFirstCharacter("e\u0301lan"), "E\u0301lan");
    EXPECT_EQ(uppercasedFirstCharacter("\u00dfen"), "SSen");
    EXPECT_EQ(uppercasedFirstCharacter(""), "");
}

}  // namespace
}  // namespace velmora
