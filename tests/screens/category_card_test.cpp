/*
 * Checks what a category card shows: its rows and more button, its status line, its share of the
 * total and its texts. Each test builds a CategoryUsage by hand and passes it to the presenter
 * functions, so no scan or widget is involved. Locales are passed in by name, which keeps the
 * expected texts independent of the machine's settings.
 */
#include "screens/category_card_presenter.hpp"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using Verdict = Insight::Verdict;

CategoryUsage usageWithItems(std::size_t count) {
    CategoryUsage usage;
    usage.category = StorageCategory::downloads;
    usage.bytes = 90'000'000;
    // The items hold a null pointer, so the presenter has to count rows without following it.
    usage.items.resize(count, CategoryUsage::Item{nullptr, Insight{}});
    return usage;
}

TEST(CategoryCard, ShowMoreAppearsFromTheFourthItem) {
    struct Case {
        std::size_t items;
        bool expanded;
        std::size_t rows;
        MoreButton button;
    };
    // A collapsed card stops at 3 rows: 6 items give 3 rows and showMore, and expanding gives 6
    // and showLess. With 3 items or fewer nothing is held back, so no button appears even when
    // expanded.
    const Case cases[] = {
        {0, false, 0, MoreButton::none},     {2, false, 2, MoreButton::none},
        {3, false, 3, MoreButton::none},     {3, true, 3, MoreButton::none},
        {4, false, 3, MoreButton::showMore}, {4, true, 4, MoreButton::showLess},
        {6, false, 3, MoreButton::showMore}, {6, true, 6, MoreButton::showLess},
    };
    for (const Case& c : cases) {
        const CategoryCardPresentation card =
            presentCategoryCard(usageWithItems(c.items), 100'000'000, c.expanded, "en");
        EXPECT_EQ(card.rowCount, c.rows) << c.items << " expanded " << c.expanded;
        EXPECT_EQ(card.moreButton, c.button) << c.items << " expanded " << c.expanded;
    }
}

TEST(CategoryCard, StatusLineTable) {
    struct Case {
        StorageCategory category;
        std::map<Verdict, std::int64_t> byVerdict;
        std::optional<CardStatusLine::Kind> kind;
        const char* text;
    };
    // The Trash line doesn't depend on the bytes, so an empty map gives it too. Elsewhere only the
    // safe bytes count: 1,234,000,000 reads as 1.23 GB whatever is left to review, and 0 safe
    // bytes give no line.
    const Case cases[] = {
        {StorageCategory::trash,
         {{Verdict::safe, 60'000'000}},
         CardStatusLine::Kind::trash,
         "Empty the Trash to free this space for good."},
        {StorageCategory::trash,
         {},
         CardStatusLine::Kind::trash,
         "Empty the Trash to free this space for good."},
        {StorageCategory::caches,
         {{Verdict::safe, 1'234'000'000}, {Verdict::review, 5}},
         CardStatusLine::Kind::safeBytes,
         "1.23 GB can be safely deleted"},
        {StorageCategory::caches,
         {{Verdict::safe, 0}, {Verdict::review, 80'000'000}},
         std::nullopt,
         ""},
        {StorageCategory::documents, {{Verdict::personal, 80'000'000}}, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        CategoryUsage usage;
        usage.category = c.category;
        usage.bytesByVerdict = c.byVerdict;
        const std::optional<CardStatusLine> line = cardStatusLine(usage);
        // Must stop the test on a mismatch, because the checks below dereference both optionals.
        ASSERT_EQ(line.has_value(), c.kind.has_value()) << c.text;
        if (line) {
            EXPECT_EQ(line->kind, *c.kind);
            EXPECT_EQ(line->text, QString::fromUtf8(c.text));
        }
    }
}

TEST(CategoryCard, ShareOfTheAccountedBytesInTwoLocales) {
    struct Case {
        std::int64_t bytes;
        std::int64_t accounted;
        const char* locale;
        const char* text;
    };
    // One decimal at most, and none when it would be zero: 125 of 1000 is 12.5%, 70 of 1000 is 7%,
    // and 1 of 3 rounds to 33.3%. German puts a comma in the number and a no-break space before
    // the sign.
    const Case cases[] = {
        {125, 1000, "en_US", "12.5%"},
        {70, 1000, "en_US", "7%"},
        {1, 3, "en_US", "33.3%"},
        {125, 1000, "de_DE", "12,5\u00a0%"},
        {70, 1000, "de_DE", "7\u00a0%"},
        {125, 1000, "C", "12.5%"},
        // Nothing accounted counts as one byte.
        {0, 0, "en_US", "0%"},
    };
    for (const Case& c : cases) {
        CategoryUsage usage;
        usage.bytes = c.bytes;
        const CategoryCardPresentation card =
            presentCategoryCard(usage, c.accounted, false, QString::fromLatin1(c.locale));
        // The expected text is read as UTF-8 because the no-break space takes two bytes there;
        // Latin-1 would make two characters of it.
        EXPECT_EQ(card.shareText, QString::fromUtf8(c.text)) << c.bytes << " " << c.locale;
    }
}

TEST(CategoryCard, TitleDetailAndSizeComeFromTheCategory) {
    CategoryUsage usage;
    usage.category = StorageCategory::trash;
    usage.bytes = 2'500'000'000;
    const CategoryCardPresentation card = presentCategoryCard(usage, 10'000'000'000, false, "en");
    EXPECT_EQ(card.title, QStringLiteral("Trash"));
    // The detail's wording is left open here; the card just must not lack one.
    EXPECT_FALSE(card.detail.isEmpty());
    EXPECT_EQ(card.bytesText, QStringLiteral("2.5 GB"));
    EXPECT_EQ(card.shareText, QStringLiteral("25%"));
}

}  // namespace
}  // namespace velmora
