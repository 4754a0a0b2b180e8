/*
 * Checks small text conversions, mostly as tables of input and expected output: base64, markup
 * escaping, placeholder filling and the tidying of paths. No test touches the disk or shares state
 * with another.
 */
#include <gtest/gtest.h>

#include "platform/base64.hpp"
#include "platform/localized.hpp"
#include "platform/markup_text.hpp"
#include "platform/standardized_path.hpp"

namespace velmora {
namespace {

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    // Lengths 0 to 6 reach each remainder modulo 3, so no padding, one "=" and two are all
    // covered. The last row has bytes above 0x7F and gives a "/".
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xff\xfe", "//4="},
    };
    for (const auto& [bytes, text] : vectors) {
        EXPECT_EQ(base64Encoded(bytes), text);
        EXPECT_EQ(base64Decoded(text), bytes);
    }
}

TEST(Base64, RefusesAnythingButStrictText) {
    // Refused are missing or misplaced padding, whitespace even at the end, text after the
    // padding, and "-" from the URL alphabet.
    for (const char* text : {"Zg", "Zg=", "Zm9v\n", "Zm 9", "Z===", "====", "Zg==Zg==", "Zm9-"}) {
        EXPECT_EQ(base64Decoded(text), std::nullopt) << text;
    }
}

TEST(MarkupText, EscapesEveryCharacterThatMarkupReads) {
    // The "&" that an escape brings in must not be escaped again: "<" gives "&lt;", not
    // "&amp;lt;".
    EXPECT_EQ(escapedForMarkup(R"(<b>Tom & "Jerry's"</b>)"),
              "&lt;b&gt;Tom &amp; &quot;Jerry&apos;s&quot;&lt;/b&gt;");
    EXPECT_EQ(escapedForMarkup("Plain disk"), "Plain disk");
}

TEST(Localized, FillsPlaceholdersInOnePass) {
    // The second value contains "%2" itself, which must stay as text and not be filled again.
    EXPECT_EQ(fillPlaceholders("Only %1 left on %2.", {"5 GB", "Data %2"}),
              "Only 5 GB left on Data %2.");
    EXPECT_EQ(fillPlaceholders("%2 before %1", {"a", "b"}), "b before a");
    // A placeholder without a value becomes empty, while a "%" with no digit after it is kept.
    EXPECT_EQ(fillPlaceholders("%3 is missing, 100% kept", {"a"}), " is missing, 100% kept");
}

TEST(Localized, ASourceTextFillsItsValueOnlyWhenItTakesOne) {
    // The flag decides, not the value: an empty value still replaces "%1" when it is true, and
    // "%1" stays when it is false.
    const struct {
        SourceText text;
        std::string_view shown;
    } cases[] = {
        {{"Cache of %1", "Acme %1", true}, "Cache of Acme %1"},
        {{"Cache of %1", "", true}, "Cache of "},
        {{"Up 100%1 today", "ignored", false}, "Up 100%1 today"},
        {SourceText::verbatim("%2 and %1"), "%2 and %1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shownText(c.text), c.shown) << c.text.english;
    }
}

TEST(StandardizedPath, ResolvesDotsAndSlashesFromTheTextAlone) {
    // A ".." at the root is dropped, but a relative path keeps one it cannot resolve: in
    // "a/../../b" the first cancels "a" and the second stays, giving "../b".
    const std::pair<const char*, const char*> cases[] = {
        {"/", "/"},
        {"/media/disk/", "/media/disk"},
        {"//a//b", "/a/b"},
        {"/a/./b/../c/", "/a/c"},
        {"/..", "/"},
        {"/a/../../b", "/b"},
        {"a/../../b", "../b"},
        {"", "."},
    };
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(standardizedPath(path), expected) << path;
    }
}

TEST(StandardizedPath, LastComponentIgnoresTrailingSlashes) {
    const std::pair<const char*, const char*> cases[] = {
        {"/a/b", "b"}, {"/a/b//", "b"}, {"/", "/"}, {"//", "/"}, {"name", "name"}, {"", ""},
    };
    for (const auto& [path, last] : cases) {
        EXPECT_EQ(lastPathComponent(path), last) << path;
    }
}

}  // namespace
}  // namespace velmora
