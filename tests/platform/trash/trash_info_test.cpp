/*
 * Checks the text of a trash record: how its path is encoded and how its lines are laid out.
 */
#include "platform/trash/trash_info.hpp"

#include <gtest/gtest.h>

#include <regex>

namespace velmora {
namespace {

TEST(TrashInfo, PercentEncodesEverythingButUnreservedAndSlash) {
    EXPECT_EQ(percentEncodedPath("/home/a/Report-1_(v2).txt"), "/home/a/Report-1_(v2).txt");
    EXPECT_EQ(percentEncodedPath("/a b/100%/x\ny"), "/a%20b/100%25/x%0Ay");
    // Encoding goes byte by byte, so a two-byte character gives two escapes and a byte that is not
    // valid UTF-8 is encoded too.
    EXPECT_EQ(percentEncodedPath("/caf\xC3\xA9/\xFF#?"), "/caf%C3%A9/%FF%23%3F");
}

TEST(TrashInfo, HoldsHeaderPathAndLocalDate) {
    const std::string text = trashInfoText("/tmp/a b", 0);
    // Only the date's form is checked, because time 0 is a different local date in different time
    // zones.
    const std::regex form(
        "\\[Trash "
        "Info\\]\nPath=/tmp/a%20b\nDeletionDate=[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:["
        "0-9]{2}\n");
    EXPECT_TRUE(std::regex_match(text, form)) << text;
}

}  // namespace
}  // namespace velmora
