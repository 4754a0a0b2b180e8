#include "engine/tree/name_search.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/tree_builder.hpp"

namespace velmora {
namespace {

using testing::TreeBuilder;

std::vector<std::string> namesOf(const std::vector<FileNode*>& nodes) {
    std::vector<std::string> names;
    for (const FileNode* node : nodes) {
        names.emplace_back(node->name());
    }
    return names;
}

TEST(NameSearch, IgnoresCaseInFilesFoldersAndPackages) {
    struct Case {
        const char* query;
        std::vector<std::string> found;  // largest first
    };
    TreeBuilder builder("/scan", "Photo root");
    FileNode* folder = builder.folder(builder.root(), "Old PHOTOS");
    builder.file(folder, "holiday photo.JPG", 5000);
    builder.package(builder.root(), "PhotoBooth.app");
    builder.file(builder.root(), "CAFÉ menu.pdf", 4000);             // precomposed É
    builder.file(builder.root(), "cafe\xCC\x81 receipt.txt", 3000);  // e + combining acute
    builder.file(builder.root(), "KELVIN.txt", 2000);
    builder.file(builder.root(), "bad\xff\xfe photo", 1000);  // not UTF-8
    const auto tree = builder.finish();

    const std::vector<Case> cases = {
        {"photo", {"Old PHOTOS", "holiday photo.JPG", "bad\xff\xfe photo", "PhotoBooth.app"}},
        {"PHOTOBOOTH", {"PhotoBooth.app"}},
        {"café", {"CAFÉ menu.pdf", "cafe\xCC\x81 receipt.txt"}},
        {"CAFE\xCC\x81", {"CAFÉ menu.pdf", "cafe\xCC\x81 receipt.txt"}},
        {"cafe ", {}},  // é is not e
        {"\xE2\x84\xAA"
         "elvin",
         {"KELVIN.txt"}},  // the Kelvin sign folds to k
        {".jpg", {"holiday photo.JPG"}},
        {"nothing", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(namesOf(searchTree(c.query, tree->root(), 300)), c.found) << c.query;
    }
}

TEST(NameSearch, LowersEveryLetterOfLongAsciiNames) {
    // Names longer than a machine word, with letters on both sides of each eight-byte boundary
    // and the characters next to the letters in ASCII order (@, [, `, {).
    TreeBuilder builder;
    builder.file(builder.root(), "abcdefgHIjklmnoPQrstuvwxyz.TXT", 30);
    builder.file(builder.root(), "@[`{@[`{ZA@[`{az", 20);
    builder.file(builder.root(), "ascii-start-then-\xC3\x89T\xC3\x89", 10);  // ÉTÉ
    const auto tree = builder.finish();
    struct Case {
        const char* query;
        std::vector<std::string> found;
    };
    const std::vector<Case> cases = {
        {"ghijklmnopqr", {"abcdefgHIjklmnoPQrstuvwxyz.TXT"}},
        {"XYZ.txt", {"abcdefgHIjklmnoPQrstuvwxyz.TXT"}},
        {"{za@", {"@[`{@[`{ZA@[`{az"}},
        {"@[`{@[`{", {"@[`{@[`{ZA@[`{az"}},
        {"[", {"@[`{@[`{ZA@[`{az"}},
        {"then-\xC3\xA9t\xC3\xA9", {"ascii-start-then-\xC3\x89T\xC3\x89"}},
        {"{", {"@[`{@[`{ZA@[`{az"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(namesOf(searchTree(c.query, tree->root(), 300)), c.found) << c.query;
    }
}

TEST(NameSearch, RootIsNeverAResultAndEmptyQueriesFindNothing) {
    TreeBuilder builder("/scan", "Archive");
    builder.file(builder.root(), "notes.txt", 10);
    const auto tree = builder.finish();
    EXPECT_TRUE(searchTree("Archive", tree->root(), 300).empty());
    EXPECT_TRUE(searchTree("", tree->root(), 300).empty());
    EXPECT_TRUE(searchTree("notes", tree->root(), 0).empty());
    EXPECT_EQ(searchTree("notes", tree->root(), 1).size(), 1u);
}

TEST(NameSearch, KeepsTheLargestUpToTheLimit) {
    TreeBuilder builder;
    FileNode* folder = builder.folder(builder.root(), "many");
    for (int i = 0; i < 500; ++i) {
        builder.file(folder, "match_" + std::to_string(i), 1000 + i);
    }
    builder.file(folder, "other", 100'000);
    const auto tree = builder.finish();
    const auto results = searchTree("MATCH", tree->root(), 300);
    ASSERT_EQ(results.size(), 300u);
    for (std::size_t i = 0; i < results.size(); ++i) {
        EXPECT_EQ(results[i]->size(), 1499 - static_cast<std::int64_t>(i));
    }
}

TEST(NameSearch, EqualSizesKeepTheOrderFound) {
    // Folder by folder: all of the root's children first, then the smallest subfolder's, then
    // the larger one's, and a folder found there after them. So the root's own match leads and
    // the one nested deepest in the largest folder comes last.
    TreeBuilder builder;
    FileNode* large = builder.folder(builder.root(), "large");
    FileNode* small = builder.folder(builder.root(), "small");
    builder.file(builder.root(), "x-in-root", 10);
    builder.file(large, "padding", 1000);
    builder.file(large, "x-in-large", 10);
    FileNode* deep = builder.folder(large, "deep");
    builder.file(deep, "x-in-deep", 10);
    builder.file(small, "x-in-small", 10);
    const auto tree = builder.finish();
    const std::vector<std::string> expected = {"x-in-root", "x-in-small", "x-in-large",
                                               "x-in-deep"};
    EXPECT_EQ(namesOf(searchTree("x-in", tree->root(), 300)), expected);
    // Cut by the limit, the same order holds.
    EXPECT_EQ(namesOf(searchTree("x-in", tree->root(), 2)),
              (std::vector<std::string>{"x-in-root", "x-in-small"}));
}

}  // namespace
}  // namespace velmora
