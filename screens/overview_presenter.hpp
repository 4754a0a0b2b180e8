#pragma once

#include <QColor>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "engine/analyses/category_usage.hpp"
#include "engine/classifier/insight.hpp"
#include "engine/system/volume_usage.hpp"
#include "model/overview_totals.hpp"

namespace velmora {

// What the overview shows, as the model holds it after a scan's analysis. The spans must outlive
// every call that takes the facts.
struct OverviewFacts {
    std::span<const CategoryUsage> overview;  // every category found, larger first
    std::int64_t rootBytes = 0;               // the scanned root's size; 0 without a root
    std::int64_t hiddenBytes = 0;             // used bytes no scanned folder accounts for
    std::span<const VolumeUsage::Mounted> systemVolumes;
};

// Hidden space of at least this many bytes gets a segment and a card.
inline constexpr std::int64_t smallestShownHiddenBytes = 300'000'000;
// A summary segment is never drawn narrower than this, however small its share.
inline constexpr double minimumSegmentWidth = 3;
// The gap between two summary segments.
inline constexpr double segmentSpacing = 2;

// The identities of the overview's cards; a summary segment and a legend entry scroll to the card
// with the same identity.
QString categoryCardId(StorageCategory category);  // "category-" and the raw value
inline constexpr const char* hiddenCardId = "hidden";
inline constexpr const char* volumesCardId = "volumes";

// The model's `accountedBytes` of the facts. The model's `visibleCategories` get a segment and a
// card.
std::int64_t accountedBytes(const OverviewFacts& facts);
bool showsHiddenSpace(std::int64_t hiddenBytes);

// One part of the summary bar and one legend entry.
struct SummarySegment {
    QString id;  // the identity of the card it stands for
    QString title;
    std::int64_t bytes = 0;
    QColor color;

    QString tooltip() const;  // the title, " · " and the byte text
};

// The visible categories, then the hidden space when large enough, then the system volumes when
// they use anything.
std::vector<SummarySegment> summarySegments(const OverviewFacts& facts);

// What the summary says in place of the bar when there is no segment: every category is too
// small to show apart (the bar would be an empty band). Nothing while there are segments.
std::optional<QString> emptyBarText(std::span<const SummarySegment> segments);

// Each segment's width on a bar `barWidth` wide: its share of the bar less the gaps, at least
// `minimumSegmentWidth`. Not normalised afterwards: many tiny segments can overrun the bar, whose
// clip cuts what does not fit. A total below one byte counts as one, so nothing divides by zero.
std::vector<double> segmentWidths(std::span<const SummarySegment> segments, double barWidth);

// Bytes per verdict over every category but the Trash (small ones included), with the system
// volumes added to "system", which therefore always has an entry. Hidden bytes count nowhere.
std::map<Insight::Verdict, std::int64_t> verdictTotals(const OverviewFacts& facts);

// The card identities in the order the grid shows them: the visible categories, "hidden" when
// the hidden space is shown, "volumes" when there are system volumes at all.
std::vector<QString> cardIdentities(const OverviewFacts& facts);

// Everything the overview draws, derived in one pass.
struct OverviewPresentation {
    QString totalText;    // the byte text of the accounted bytes
    bool isEmpty = true;  // no category at all: "Nothing to show" in place of summary and cards
    std::vector<SummarySegment> segments;
    std::map<Insight::Verdict, std::int64_t> verdictTotals;
    std::vector<QString> cardIds;
};

OverviewPresentation presentOverview(const OverviewFacts& facts);

}  // namespace velmora
