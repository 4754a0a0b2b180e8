/*
 * Checks how names and extensions are sorted into file kinds. There are two separate tables:
 * extensionKinds and kindForFileName serve plain files, forPackage serves folders that act as one
 * item, and the same extension may get different answers from them. The table functions expect
 * lowercase input, while kindForFileName handles case itself. The raw values are tested too,
 * because they double as positions in the legend.
 */
#include "engine/tree/file_kind.hpp"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(FileKind, RawValuesRoundTripAndOthersAreNothing) {
    for (const FileKind kind : allFileKinds) {
        EXPECT_EQ(fileKindFromRaw(rawValue(kind)), kind);
    }
    // −1 and 8 lie just outside the valid raw values 0 to 7.
    EXPECT_EQ(fileKindFromRaw(-1), std::nullopt);
    EXPECT_EQ(fileKindFromRaw(8), std::nullopt);
}

TEST(FileKind, TitlesArePluralInLegendOrder) {
    const char* const titles[] = {"Videos", "Images", "Audio",     "Archives",
                                  "Apps",   "Code",   "Documents", "Other"};
    // Must stop the test on failure, since the loop below indexes titles by the position in
    // allFileKinds.
    ASSERT_EQ(std::size(titles), allFileKinds.size());
    for (std::size_t i = 0; i < allFileKinds.size(); ++i) {
        // A kind's raw value equals its position, so reordering allFileKinds or inserting a kind
        // in the middle breaks this.
        EXPECT_EQ(rawValue(allFileKinds[i]), static_cast<int>(i));
        EXPECT_EQ(title(allFileKinds[i]), titles[i]) << i;
    }
}

TEST(FileKind, TableHoldsEveryListedExtension) {
    // Spot checks at the ends of every list.
    const std::pair<const char*, FileKind> cases[] = {
        {"mp4", FileKind::video},    {"r3d", FileKind::video},
        {"jpg", FileKind::image},    {"exr", FileKind::image},
        {"mp3", FileKind::audio},    {"midi", FileKind::audio},
        {"zip", FileKind::archive},  {"sparsebundle", FileKind::archive},
        {"jar", FileKind::archive},  {"dylib", FileKind::app},
        {"apk", FileKind::app},      {"swift", FileKind::code},
        {"wasm", FileKind::code},    {"pdf", FileKind::document},
        {"ods", FileKind::document}, {"pages", FileKind::document},
    };
    for (const auto& [extension, kind] : cases) {
        EXPECT_EQ(extensionKinds(extension), kind) << extension;
    }
    EXPECT_EQ(extensionKinds("JPG"), std::nullopt);  // callers lowercase first
    EXPECT_EQ(extensionKinds(""), std::nullopt);
}

TEST(FileKind, FileNamesUseOnlyTheLastExtensionLowercased) {
    // Only the part after the last dot counts, so backup.TAR.GZ is looked up as "gz". A name with
    // no dot, or with nothing after it, has no extension and is other.
    const std::pair<const char*, FileKind> cases[] = {
        {"photo.JPG", FileKind::image},    {"backup.TAR.GZ", FileKind::archive},
        {"Makefile", FileKind::other},     {"notes.", FileKind::other},
        {".profile", FileKind::other},     {"disk.sparsebundle", FileKind::archive},
        {"x.unknownext", FileKind::other},
    };
    for (const auto& [name, kind] : cases) {
        EXPECT_EQ(kindForFileName(name), kind) << name;
    }
}

// The scanner's per-file lookup packs the extension instead of copying it; it must answer as the
// table does for the lowercased extension, whatever the case and length.
TEST(FileKind, FileNameLookupAgreesWithTheTable) {
    // Chosen for where a packed lookup could go wrong: extensions of one letter, near misses such
    // as jp and jpgx beside jpg, lengths of 15 and 16 characters, mixed case, several dots, an
    // empty extension, and letters of two bytes in UTF-8.
    const char* const names[] = {
        "a.mp4",
        "a.R3D",
        "a.Jpg",
        "a.exr",
        "a.MIDI",
        "a.zip",
        "a.SparseBundle",
        "a.sparseimage",
        "a.dylib",
        "a.o",
        "a.O",
        "a.m",
        "a.mm",
        "a.wasm",
        "a.Numbers",
        "a.ods",
        "a.jpgx",
        "a.jp",
        "a.b.mp3",
        "a.mp3.b",
        "archive.tar.",
        "..mp3",
        "\xc3\xa9.MP3",
        "a.\xc3\xa9",
        "a.abcdefghijklmno",
        "a.abcdefghijklmnop",
        "a.sparsebundlex",
        "a.lock",
        "package-lock.json",
        "a.",
    };
    for (const std::string_view name : names) {
        // The expected kind is worked out the long way, by copying and lowercasing the extension
        // and then asking the table, so the list needs no kinds of its own.
        EXPECT_EQ(kindForFileName(name),
                  extensionKinds(lowercasedExtension(name)).value_or(FileKind::other))
            << name;
    }
}

TEST(FileKind, PackagesUseTheirOwnTable) {
    // A sparsebundle is other here although the file table calls it an archive. A zip is other
    // because it is no package at all.
    const std::pair<const char*, FileKind> cases[] = {
        {"app", FileKind::app},
        {"xcarchive", FileKind::app},
        {"photoslibrary", FileKind::image},
        {"logicx", FileKind::audio},
        {"tvlibrary", FileKind::video},
        {"playground", FileKind::code},
        {"rtfd", FileKind::document},
        {"sparsebundle", FileKind::other},
        {"zip", FileKind::other},
    };
    for (const auto& [extension, kind] : cases) {
        EXPECT_EQ(forPackage(extension), kind) << extension;
    }
    EXPECT_TRUE(isPackageExtension("app"));
    // Being a package and having a kind are separate questions: this extension is recognised even
    // though forPackage answers other for it.
    EXPECT_TRUE(isPackageExtension("sparsebundle"));
    EXPECT_TRUE(isPackageExtension("dsym"));
    EXPECT_FALSE(isPackageExtension("zip"));
    EXPECT_FALSE(isPackageExtension(""));
}

}  // namespace
}  // namespace velmora
