#include "platform/plural_text.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

namespace velmora {
namespace {

TEST(PluralCategory, FollowsEachLanguagesRules) {
    struct Case {
        std::string_view language;
        std::int64_t count;
        PluralCategory expected;
    };
    const Case cases[] = {
        {"en", 0, PluralCategory::other},
        {"en", 1, PluralCategory::one},
        {"en", 2, PluralCategory::other},
        {"en", 1'000'001, PluralCategory::other},
        {"fr", 0, PluralCategory::one},  // French counts zero as singular
        {"fr", 1, PluralCategory::one},
        {"fr", 2, PluralCategory::other},
        {"pl", 1, PluralCategory::one},
        {"pl", 22, PluralCategory::few},
        {"pl", 25, PluralCategory::many},
        {"ar", 0, PluralCategory::zero},
        {"ar", 2, PluralCategory::two},
        {"ja", 1, PluralCategory::other},  // no singular at all
        // Past 32 bits: 5'000'000'002 wrapped to 32 bits ends in 06 ("many"), whole in 02 ("few").
        {"pl", 5'000'000'002, PluralCategory::few},
        {"en", 4'294'967'297, PluralCategory::other},  // 2^32 + 1 wrapped would be 1
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pluralCategory(c.language, c.count), c.expected) << c.language << " " << c.count;
    }
}

TEST(PluralText, ChoosesTheFormByTheCount) {
    constexpr PluralForms items{"Move %1 item to the Trash?", "Move %1 items to the Trash?"};
    EXPECT_EQ(pluralText(1, items, "1"), "Move 1 item to the Trash?");
    EXPECT_EQ(pluralText(0, items, "0"), "Move 0 items to the Trash?");
    EXPECT_EQ(pluralText(2, items, "2"), "Move 2 items to the Trash?");
    // The count is shown as the caller formatted it; the form follows the number.
    EXPECT_EQ(pluralText(1234, items, "1,234"), "Move 1,234 items to the Trash?");
}

TEST(PluralText, FillsFurtherValuesInOnePass) {
    constexpr PluralForms found{"%1 file in %2", "%1 files in %2"};
    EXPECT_EQ(pluralText(1, found, "1", {"Documents"}), "1 file in Documents");
    // A value holding a placeholder is shown as it is, not filled again.
    EXPECT_EQ(pluralText(3, found, "3", {"%1 and %2"}), "3 files in %1 and %2");
}

}  // namespace
}  // namespace velmora
