#include "map/item_list_presenter.hpp"

#include <gtest/gtest.h>

#include <string>

#include <QFontMetricsF>
#include <QGuiApplication>

#include "kit/percent_text.hpp"
#include "kit/text_style.hpp"
#include "support/desktop_font_size.hpp"
#include "support/tree_builder.hpp"

namespace velmora {
namespace {

using testing::MiB;
using testing::TreeBuilder;

// A focus with a video folder, a photo folder, an empty file and two loose files; a few nodes
// stand in for search results and the largest files.
struct ListFixture {
    ListFixture() {
        TreeBuilder b("/home/ann", "ann");
        videos = b.folder(b.root(), "Videos");
        movie = b.file(videos, "movie.mp4", 40 * MiB);
        photos = b.folder(b.root(), "Photos");
        photo = b.file(photos, "a.jpg", 20 * MiB);
        song = b.file(b.root(), "song.mp3", 10 * MiB);
        clip = b.file(b.root(), "clip.mov", 5 * MiB);
        empty = b.file(b.root(), "empty.mov", 0);
        tree = b.finish();
        root = tree->root();
    }
    std::shared_ptr<ScanTree> tree;
    FileNode* root = nullptr;
    FileNode* videos = nullptr;
    FileNode* movie = nullptr;
    FileNode* photos = nullptr;
    FileNode* photo = nullptr;
    FileNode* song = nullptr;
    FileNode* clip = nullptr;
    FileNode* empty = nullptr;
};

TEST(ItemListRules, SourceReferenceAndRowParametersFollowTheMode) {
    ListFixture f;
    const std::vector<FileNode*> results = {f.photos, f.clip};
    const std::vector<FileNode*> largest = {f.movie, f.photo, f.song};
    struct Case {
        const char* name;
        QString search;
        bool largestMode;
        std::optional<FileKind> filter;
        FileNode* focus;
        std::vector<FileNode*> items;
        std::int64_t reference;
        bool showsPath;
        bool colorIndices;
    };
    const std::vector<Case> cases = {
        {"contents",
         "",
         false,
         {},
         f.root,
         {f.videos, f.photos, f.song, f.clip, f.empty},
         75 * MiB,
         false,
         true},
        {"a folder holding video stays, a zero-byte video goes",
         "",
         false,
         FileKind::video,
         f.root,
         {f.videos, f.clip},
         75 * MiB,
         false,
         false},
        {"contents without focus", "", false, {}, nullptr, {}, 1, false, true},
        {"largest", "", true, {}, f.root, {f.movie, f.photo, f.song}, 40 * MiB, true, false},
        {"largest filtered", "", true, FileKind::audio, f.root, {f.song}, 10 * MiB, true, false},
        {"search wins over the mode",
         "pho",
         true,
         {},
         f.root,
         {f.photos, f.clip},
         20 * MiB,
         true,
         false},
        {"spaces are a search", "  ", false, {}, f.root, {f.photos, f.clip}, 20 * MiB, true, false},
        {"search filtered to nothing", "x", false, FileKind::code, f.root, {}, 1, true, false},
    };
    for (const Case& c : cases) {
        const ItemListing listing =
            listItems(ItemListSource{c.search, results, c.largestMode, largest, c.focus, c.filter});
        EXPECT_EQ(listing.items, c.items) << c.name;
        EXPECT_EQ(listing.reference, c.reference) << c.name;
        EXPECT_EQ(listing.showsPath, c.showsPath) << c.name;
        EXPECT_EQ(listing.hasColorIndices, c.colorIndices) << c.name;
        EXPECT_EQ(listing.isSearch, !c.search.isEmpty()) << c.name;
    }
}

TEST(ItemListRules, ListsAtMostFiveHundredAfterTheFilter) {
    TreeBuilder b("/many", "many");
    for (int i = 0; i < 700; ++i) {
        b.file(b.root(), "f" + std::to_string(i) + (i % 2 == 0 ? ".txt" : ".mp4"), 700 - i);
    }
    const auto tree = b.finish();
    const std::span<FileNode* const> all = tree->root()->children();

    ItemListing listing = listItems(ItemListSource{{}, {}, false, {}, tree->root(), {}});
    ASSERT_EQ(listing.items.size(), maximumListedItems);
    EXPECT_EQ(listing.items.back(), all[499]);

    // 350 videos pass the filter: all of them are listed, none cut.
    listing = listItems(ItemListSource{{}, {}, false, {}, tree->root(), FileKind::video});
    EXPECT_EQ(listing.items.size(), 350U);

    const std::vector<FileNode*> results(all.begin(), all.end());
    listing = listItems(ItemListSource{"f", results, false, {}, tree->root(), {}});
    EXPECT_EQ(listing.items.size(), maximumListedItems);
    EXPECT_EQ(listing.reference, 700);
}

TEST(ItemListRules, ZeroByteFocusAndOversizedNodes) {
    TreeBuilder b("/z", "z");
    FileNode* nothing = b.file(b.root(), "nothing.txt", 0);
    const auto tree = b.finish();
    const ItemListing listing = listItems(ItemListSource{{}, {}, false, {}, tree->root(), {}});
    EXPECT_EQ(listing.reference, 1);
    EXPECT_EQ(listing.items, std::vector<FileNode*>{nothing});

    struct Case {
        std::int64_t size;
        std::int64_t reference;
        double fraction;
    };
    const std::vector<Case> cases = {
        {0, 1, 0.0}, {5, 10, 0.5}, {30, 10, 1.0}, {5, 0, 1.0}, {0, -4, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(shareFraction(c.size, c.reference), c.fraction)
            << c.size << "/" << c.reference;
    }
}

TEST(ItemListRules, TrayButtonAndVerdictMark) {
    EXPECT_EQ(trayButtonOpacity(false, false, false), 0.0);
    EXPECT_EQ(trayButtonOpacity(true, false, false), 1.0);
    EXPECT_EQ(trayButtonOpacity(false, true, false), 1.0);
    EXPECT_EQ(trayButtonOpacity(false, false, true), 1.0);

    EXPECT_TRUE(hasVerdictMark(Insight::Verdict::safe));
    EXPECT_TRUE(hasVerdictMark(Insight::Verdict::system));
    EXPECT_FALSE(hasVerdictMark(Insight::Verdict::review));
    EXPECT_FALSE(hasVerdictMark(Insight::Verdict::personal));

    Insight insight;
    insight.verdict = Insight::Verdict::safe;
    insight.title = SourceText::verbatim("Browser cache");
    EXPECT_EQ(verdictMarkHelp(insight), QStringLiteral("Safe to delete — Browser cache"));
}

// At every desktop font size the percentage has the room its widest text needs, inside the
// text column of a row as wide as the list, and the bar's fill stops before it: the bar gives
// way, never the figure.
TEST(ItemRowGeometry, TheShareBarNeverReachesItsPercentage) {
    for (const double points : {9.0, 12.0, 14.0}) {
        const testing::DesktopFontSize size(points);
        const QFontMetricsF caption(textFont(TextStyle::caption));
        const ItemRowMeasures measures = itemRowMeasures(QStringLiteral("4.97 GB"));
        // The list's width, with and without a scroll bar.
        for (const double width : {350.0, 336.0}) {
            for (const bool marked : {false, true}) {
                SCOPED_TRACE(std::to_string(points) + " pt, " + std::to_string(width) +
                             (marked ? ", marked" : ""));
                const ItemRowGeometry parts =
                    itemRowGeometry(QRectF(0, 0, width, itemRowHeight), measures, marked);
                EXPECT_GT(parts.bar.width(), 0) << "the bar still shows";
                EXPECT_LE(parts.percent.right(), parts.text.right());
                EXPECT_GE(parts.name.top(), parts.background.top());
                EXPECT_LE(parts.line.bottom(), parts.background.bottom());
                for (const double fraction : {0.0, 0.399, 1.0}) {
                    EXPECT_LE(caption.horizontalAdvance(percentText(fraction, 1)),
                              parts.percent.width())
                        << fraction;
                    EXPECT_LE(shareBarFill(parts.bar, fraction).right(), parts.percent.left())
                        << fraction;
                }
            }
        }
    }
}

// The list grows with the desktop's font where the screen has room, so a name that shows whole
// at the design size shows whole at a larger one, and its row's band holds the name over the
// share line. At the design size and in a narrow screen the list keeps its 350.
TEST(ItemRowGeometry, NamesKeepTheirRoomAtLargerFonts) {
    struct Case {
        double scale;
        int screenWidth;
        int width;
    };
    for (const Case& c : {Case{1.0, 990, 350}, Case{0.9, 990, 350}, Case{1.2, 1600, 420},
                          Case{1.5, 990, 416}, Case{1.5, 799, 350}, Case{1.5, 600, 350}}) {
        EXPECT_EQ(itemListWidth(c.scale, c.screenWidth), c.width)
            << c.scale << " at " << c.screenWidth;
    }

    // The map screen of a 1320-point window beside the widest sidebar.
    constexpr int screenWidth = 1320 - 330 - 1;
    for (const double points : {9.0, 10.0, 12.0, 14.0}) {
        const testing::DesktopFontSize size(points);
        SCOPED_TRACE(std::to_string(points) + " pt");
        const QFontMetricsF body(textFont(TextStyle::body));
        const ItemRowMeasures measures = itemRowMeasures(QStringLiteral("964.7 MB"));
        const int band = itemRowBandHeight(measures);
        if (points <= 10) {
            EXPECT_EQ(band, itemRowHeight);
        }
        const double width = itemListWidth(fontScale(QGuiApplication::font()), screenWidth);
        const ItemRowGeometry parts =
            itemRowGeometry(QRectF(0, 0, width, band), measures, /*marked=*/true);
        EXPECT_GE(parts.name.top(), parts.background.top() + 2);
        EXPECT_LE(parts.line.bottom(), parts.background.bottom() - 2);
        for (const char* name : {"Applications", ".cache-blob.bin", "Documents"}) {
            EXPECT_LE(body.horizontalAdvance(QString::fromLatin1(name)), parts.name.width())
                << name;
        }
    }
}

bool apart(const QRectF& a, const QRectF& b) {
    return a.isEmpty() || b.isEmpty() || !a.intersects(b);
}

// In the list's design width, which is all a smallest window gives it, a larger font moves the
// mark and the size down to the second line, so the home's folder names show whole; at the
// design size the row keeps its columns. No part covers another either way.
TEST(ItemRowGeometry, NamesShowWholeInTheDesignWidthAtLargerFonts) {
    const char* const names[] = {"Téléchargements", "Applications", "Documents",
                                 "Musique",         "Bureau",       ".local"};
    for (const double points : {9.0, 10.0, 12.0, 14.0}) {
        const testing::DesktopFontSize size(points);
        SCOPED_TRACE(std::to_string(points) + " pt");
        const QFontMetricsF body(textFont(TextStyle::body));
        const ItemRowMeasures measures = itemRowMeasures(QStringLiteral("159.5 MB"));
        const int band = itemRowBandHeight(measures);
        for (const bool marked : {false, true}) {
            const ItemRowGeometry parts =
                itemRowGeometry(QRectF(0, 0, itemListDesignWidth, band), measures, marked);
            const bool stacked = parts.size.top() > parts.name.top();
            EXPECT_EQ(stacked, points > 10);
            for (const char* name : names) {
                EXPECT_LE(body.horizontalAdvance(QString::fromUtf8(name)), parts.name.width())
                    << name;
            }
            for (const QRectF& part : {parts.tile, parts.mark, parts.size, parts.button}) {
                EXPECT_TRUE(apart(parts.name, part));
                EXPECT_TRUE(apart(parts.line, part));
                EXPECT_TRUE(parts.background.contains(part) || part.isEmpty());
            }
            EXPECT_TRUE(apart(parts.size, parts.button));
            EXPECT_TRUE(apart(parts.mark, parts.size));
            EXPECT_LE(parts.percent.right(), parts.line.right() + 1e-9);
        }
    }
}

}  // namespace
}  // namespace velmora
