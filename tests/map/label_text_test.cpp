/*
 * Checks that labels are measured and cut by the characters a reader sees, and that control
 * characters and invalid bytes are replaced before display.
 */
#include "map/geometry/label_text.hpp"
#include "platform/unicode_text.hpp"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(LabelText, CountsUserPerceivedCharacters) {
    const struct {
        const char* text;
        std::size_t length;
    } cases[] = {
        {"", 0},
        {"plain", 5},
        {"e\xCC\x81t\xC3\xA9", 3},  // e + combining acute, t, precomposed é
        {"\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB", 1},  // one emoji sequence
        {"a\r\nb", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(perceivedLength(c.text), c.length);
    }
}

TEST(LabelText, CutsOnlyBetweenCharacters) {
    // Six characters meet the limit of 6; with seven, 5 are kept and the ellipsis makes six again.
    EXPECT_EQ(truncatedLabel("abcdef", 6, 5), "abcdef");
    EXPECT_EQ(truncatedLabel("abcdefg", 6, 5), "abcde\u2026");
    // Three characters of two code points each: the accents stay with their letters.
    EXPECT_EQ(truncatedLabel("a\xCC\x81"
                             "b\xCC\x81"
                             "c\xCC\x81",
                             2, 1),
              "a\xCC\x81\u2026");
    // Two characters in four code points meet the limit of 2. The literals are split because b is
    // a hex digit and would join the \x81 escape.
    EXPECT_EQ(truncatedLabel("a\xCC\x81"
                             "b\xCC\x81",
                             2, 1),
              "a\xCC\x81"
              "b\xCC\x81");
}

TEST(LabelText, DisplayNamesStayOnOneLine) {
    // U+FFFD replaces the newline, the stray byte FF and the control character U+0085 one for one.
    EXPECT_EQ(shownLine("two\nlines"), "two\xEF\xBF\xBDlines");
    EXPECT_EQ(shownLine("bad\xFF"), "bad\xEF\xBF\xBD");
    EXPECT_EQ(shownLine("c1\xC2\x85"), "c1\xEF\xBF\xBD");
    EXPECT_EQ(shownLine("caf\xC3\xA9"), "caf\xC3\xA9");
}

}  // namespace
}  // namespace velmora
