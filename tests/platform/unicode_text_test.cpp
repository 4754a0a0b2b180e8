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
    EXPECT_EQ(canonicalForm(decomposedE), composedE);
}

TEST(UnicodeText, CaseFunctionsCoverNonAsciiLetters) {
    EXPECT_EQ(lowercased("Hello World"), "hello world");
    EXPECT_EQ(lowercased("\u00c9COLE"), "\u00e9cole");
    EXPECT_EQ(caseFolded("Stra\u00dfe"), caseFolded("STRASSE"));
    EXPECT_EQ(caseFolded("CAFE\u0301"), composedE);
}

TEST(UnicodeText, InvalidBytesBecomeReplacementCharacters) {
    const std::string broken = std::string("a") + '\xff' + "b";
    EXPECT_EQ(displayText(broken), "a\ufffdb");
    EXPECT_EQ(displayText("plain"), "plain");
    EXPECT_FALSE(isAscii(broken));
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
