/*
 * Turns a category's usage into the texts, colour and row count its card shows, without touching a
 * widget. presentCategoryCard fills the whole presentation and takes the status line from
 * cardStatusLine. The result depends on the arguments alone as far as the expanded state goes, so
 * the card can ask again at each change.
 */
#include "screens/category_card_presenter.hpp"

#include <algorithm>

#include "engine/system/byte_formatter.hpp"
#include "kit/display_text.hpp"
#include "screens/screen_styles.hpp"
#include "screens/screen_text.hpp"
#include "screens/share_text.hpp"

namespace velmora {

std::optional<CardStatusLine> cardStatusLine(const CategoryUsage& usage) {
    if (usage.category == StorageCategory::trash) {
        return CardStatusLine{CardStatusLine::Kind::trash,
                              uiText("Empty the Trash to free this space for good."),
                              QStringLiteral("info.circle.fill")};
    }
    // The verdict may be missing from the map; a missing entry and a zero one both give no line.
    const auto safe = usage.bytesByVerdict.find(Insight::Verdict::safe);
    if (safe != usage.bytesByVerdict.end() && safe->second > 0) {
        const QString bytes = QString::fromStdString(byteFormatter().string(safe->second));
        return CardStatusLine{CardStatusLine::Kind::safeBytes,
                              uiText("%1 can be safely deleted", {bytes}),
                              QStringLiteral("checkmark.shield.fill")};
    }
    return std::nullopt;
}

CategoryCardPresentation presentCategoryCard(const CategoryUsage& usage, std::int64_t accounted,
                                             bool expanded, const QString& localeName) {
    CategoryCardPresentation card;
    card.title = utf8Text(categoryTitle(usage.category));
    card.detail = utf8Text(categoryDetail(usage.category));
    card.symbol = utf8Text(categorySymbol(usage.category));
    card.tint = categoryTint(usage.category);
    card.bytesText = QString::fromStdString(byteFormatter().string(usage.bytes));
    // Divided as doubles, since whole numbers would drop the fraction: 25 of 200 bytes gives
    // 0.125, not 0.
    card.share = static_cast<double>(usage.bytes) /
                 static_cast<double>(std::max<std::int64_t>(accounted, 1));
    card.shareText = shareText(card.share, localeName);
    card.verdictBytes = usage.bytesByVerdict;
    card.status = cardStatusLine(usage);
    const std::size_t items = usage.items.size();
    card.rowCount = expanded ? items : std::min(items, collapsedItemCount);
    // Five items give 3 rows with "show more", or 5 with "show less"; exactly three need no
    // button.
    if (items > collapsedItemCount) {
        card.moreButton = expanded ? MoreButton::showLess : MoreButton::showMore;
    }
    return card;
}

}  // namespace velmora
