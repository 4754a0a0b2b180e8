/*
 * Checks the text forms in which paths are handed to other desktop programs, and the step from a
 * path to its parent folder. Paths are treated as bytes, so names that are not valid UTF-8 must
 * survive encoding too.
 */
#include "platform/desktop/file_uri.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

TEST(FileUri, EncodesEveryByteThatCouldChangeTheNamedFile) {
    struct Case {
        std::string path;
        std::string uri;
    };
    // Slashes stay, and other bytes outside a small plain set become `%` and two uppercase hex
    // digits. The percent sign itself becomes `%25`, otherwise a name containing `%20` would
    // decode to a space.
    const std::vector<Case> cases = {
        {"/home/ann/notes.txt", "file:///home/ann/notes.txt"},
        {"/home/ann/My Files/a b", "file:///home/ann/My%20Files/a%20b"},
        {"/tmp/100%/x", "file:///tmp/100%25/x"},
        {"/tmp/a#b?c&d", "file:///tmp/a%23b%3Fc%26d"},
        {"/tmp/caf\xC3\xA9", "file:///tmp/caf%C3%A9"},
        {"/tmp/bad\xFF\xFEname", "file:///tmp/bad%FF%FEname"},
        {"/tmp/line\nbreak", "file:///tmp/line%0Abreak"},
        {"/tmp/$(rm -rf ~);'", "file:///tmp/%24%28rm%20-rf%20~%29%3B%27"},
        {"/", "file:///"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fileUri(c.path), c.uri) << c.path;
    }
}

TEST(FileUri, UriListEndsEveryLineWithCarriageReturnAndLineFeed) {
    const std::vector<std::string> paths = {"/a b", "/c%\xFF"};
    EXPECT_EQ(uriList(paths), "file:///a%20b\r\nfile:///c%25%FF\r\n");
    // No paths give no text at all, not a lone line ending.
    EXPECT_EQ(uriList({}), "");
}

TEST(FileUri, ParentFolderOfPaths) {
    // A trailing slash is dropped before the last component is cut, so `/home/ann/dir/` gives
    // `/home/ann` and not `/home/ann/dir`. The root is its own parent.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/home/ann/x.txt", "/home/ann"}, {"/home", "/"},         {"/", "/"},
        {"/home/ann/dir/", "/home/ann"},  {"/a b/c\xFF", "/a b"},
    };
    for (const auto& [path, parent] : cases) {
        EXPECT_EQ(parentFolder(path), parent) << path;
    }
}

}  // namespace
}  // namespace velmora
