#pragma once

#include <QColor>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>

#include "engine/analyses/category_usage.hpp"

namespace velmora {

// A collapsed card lists this many items.
inline constexpr std::size_t collapsedItemCount = 3;

// The line under a card's verdict bar.
struct CardStatusLine {
    enum class Kind {
        trash,     // "Empty the Trash…", medium weight, secondary text
        safeBytes  // "… can be safely deleted", semibold, in the safe verdict's colour
    };
    Kind kind;
    QString text;
    QString symbol;
};

enum class MoreButton { none, showMore, showLess };

struct CategoryCardPresentation {
    QString title;
    QString detail;
    QString symbol;
    QColor tint;
    QString bytesText;
    double share = 0;   // of the accounted bytes
    QString shareText;  // the share in the given locale
    std::map<Insight::Verdict, std::int64_t> verdictBytes;
    std::optional<CardStatusLine> status;
    std::size_t rowCount = 0;  // rows built: the first three items, or all when expanded
    MoreButton moreButton = MoreButton::none;
};

// The Trash says how to free its space, whatever part of it is safe; another category names its
// safe bytes when it has any; otherwise there is no line.
std::optional<CardStatusLine> cardStatusLine(const CategoryUsage& usage);

// `accounted` below one byte counts as one. `localeName` as `shareText` takes it.
CategoryCardPresentation presentCategoryCard(const CategoryUsage& usage, std::int64_t accounted,
                                             bool expanded, const QString& localeName);

}  // namespace velmora
