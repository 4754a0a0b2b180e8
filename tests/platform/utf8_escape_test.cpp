/*
 * Checks a reversible escape that carries arbitrary bytes as valid UTF-8, and the validator beside
 * it. A stray byte becomes a NUL and two hex digits, and each case is run both ways so that no
 * byte is lost. Malformed escapes must give no value instead of a guess.
 */
#include "platform/utf8_escape.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace velmora {
namespace {

TEST(Utf8Escape, StrayBytesBecomeNulAndHexAndComeBack) {
    // Strings holding a NUL need an explicit length, or they would end there: "caf", the NUL and
    // "e9" make 6. A NUL in the input is escaped as well, since a bare one would read as the start
    // of an escape.
    const std::pair<std::string, std::string> cases[] = {
        {"Developer/Xcode", "Developer/Xcode"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},
        {"caf\xe9", std::string("caf\0e9", 6)},
        {"\xc0\xaf", std::string("\0c0\0af", 6)},  // overlong "/"
        {"\xed\xa0\x80", std::string("\0ed\0a0\0"
                                     "80",
                                     9)},  // surrogate
        {"\xf4\x90\x80\x80", std::string("\0f4\0"
                                         "90\0"
                                         "80\0"
                                         "80",
                                         12)},  // above U+10FFFF
        {std::string("a\0b", 3), std::string("a\0"
                                             "00b",
                                             5)},
    };
    for (const auto& [bytes, escaped] : cases) {
        EXPECT_EQ(escapedUtf8(bytes), escaped);
        EXPECT_EQ(unescapedUtf8(escaped), bytes);
    }
    // In turn: no digits after the NUL, one digit, digits that aren't hex, and uppercase hex,
    // which is refused because escapes are written in lowercase.
    for (const std::string& broken : {std::string("a\0", 2), std::string("a\0f", 3),
                                      std::string("\0zz", 3), std::string("\0FF", 3)}) {
        EXPECT_EQ(unescapedUtf8(broken), std::nullopt);
    }
}

TEST(Utf8Escape, ValidatesByRfc3629) {
    const std::pair<std::string, bool> cases[] = {
        {"", true},
        {"plain", true},
        {"caf\xc3\xa9", true},
        {std::string("a\0b", 3), true},
        {"\xf0\x9f\x98\x80", true},  // U+1F600
        {"caf\xe9", false},
        {"\xc0\xaf", false},          // overlong
        {"\xed\xa0\x80", false},      // surrogate
        {"\xf4\x90\x80\x80", false},  // above U+10FFFF
        {"\xe2\x82", false},          // cut short
    };
    for (const auto& [bytes, valid] : cases) {
        EXPECT_EQ(isValidUtf8(bytes), valid) << testing::PrintToString(bytes);
    }
}

}  // namespace
}  // namespace velmora
