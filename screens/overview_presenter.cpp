/*
 * Turns the scan's figures into what the overview draws: the total, the bar's segments, the
 * verdict sums and the list of cards. `presentOverview` calls the other functions on the same
 * facts, so segments and cards agree on which categories are visible and when hidden space counts.
 * `segmentWidths` stands apart, because it needs the bar's current width. Everything here is a
 * plain function without state.
 */
#include "screens/overview_presenter.hpp"

#include <algorithm>

#include "kit/display_text.hpp"
#include "kit/size_text.hpp"
#include "platform/saturating_math.hpp"
#include "screens/screen_styles.hpp"
#include "screens/screen_text.hpp"

namespace velmora {

QString categoryCardId(StorageCategory category) {
    return QStringLiteral("category-%1").arg(rawValue(category));
}

// Picks the three-argument overload declared with the model's totals, so this call does not
// recurse.
std::int64_t accountedBytes(const OverviewFacts& facts) {
    return accountedBytes(facts.rootBytes, facts.hiddenBytes, facts.systemVolumes);
}

// The limit itself counts: 300,000,000 bytes are shown, 299,999,999 are not.
bool showsHiddenSpace(std::int64_t hiddenBytes) {
    return hiddenBytes >= smallestShownHiddenBytes;
}

QString SummarySegment::tooltip() const {
    return uiText("%1 · %2", {title, bytesText(bytes)});
}

std::vector<SummarySegment> summarySegments(const OverviewFacts& facts) {
    std::vector<SummarySegment> segments;
    for (const CategoryUsage* usage : visibleCategories(facts.overview)) {
        segments.push_back({categoryCardId(usage->category),
                            utf8Text(categoryTitle(usage->category)), usage->bytes,
                            categoryTint(usage->category)});
    }
    if (showsHiddenSpace(facts.hiddenBytes)) {
        segments.push_back({QString::fromLatin1(hiddenCardId), uiText("Hidden or protected"),
                            facts.hiddenBytes, hiddenSpaceColor()});
    }
    const std::int64_t volumes = systemVolumesBytes(facts.systemVolumes);
    if (volumes > 0) {
        segments.push_back({QString::fromLatin1(volumesCardId),
                            uiText("System startup and recovery"), volumes, systemVolumesColor()});
    }
    return segments;
}

// Hidden space or system volumes alone already give a segment, so the note appears only when those
// are missing too.
std::optional<QString> emptyBarText(std::span<const SummarySegment> segments) {
    if (!segments.empty()) {
        return std::nullopt;
    }
    return uiText("Every category here is smaller than %1, too small to show apart.",
                  {bytesText(smallestVisibleCategoryBytes)});
}

// With 100 units of width and segments of 50, 49 and 1 bytes, two gaps leave 96. The shares are
// 48, 47.04 and 0.96; the last is raised to 3, so widths and gaps together take 102.04.
std::vector<double> segmentWidths(std::span<const SummarySegment> segments, double barWidth) {
    std::int64_t total = 0;
    for (const SummarySegment& segment : segments) {
        total = saturatingAdd(total, segment.bytes);
    }
    const double divisor = static_cast<double>(std::max<std::int64_t>(total, 1));
    const double gaps = segments.empty() ? 0 : segmentSpacing * double(segments.size() - 1);
    const double available = barWidth - gaps;
    std::vector<double> widths;
    widths.reserve(segments.size());
    for (const SummarySegment& segment : segments) {
        // The bytes become floating point before the multiplication, so a large size cannot
        // overflow an integer here.
        const double share = static_cast<double>(segment.bytes) * available / divisor;
        widths.push_back(std::max(share, minimumSegmentWidth));
    }
    return widths;
}

std::map<Insight::Verdict, std::int64_t> verdictTotals(const OverviewFacts& facts) {
    std::map<Insight::Verdict, std::int64_t> totals;
    for (const CategoryUsage& usage : facts.overview) {
        if (usage.category == StorageCategory::trash) {
            continue;
        }
        for (const auto& [verdict, bytes] : usage.bytesByVerdict) {
            totals[verdict] = saturatingAdd(totals[verdict], bytes);
        }
    }
    // Indexing creates the entry at zero when no category had system bytes, and the reference
    // stays valid while the map lives.
    std::int64_t& system = totals[Insight::Verdict::system];
    system = saturatingAdd(system, systemVolumesBytes(facts.systemVolumes));
    return totals;
}

// `OverviewView::rebuild` adds its cards by the same tests in the same order; a change to one has
// to be made in the other.
std::vector<QString> cardIdentities(const OverviewFacts& facts) {
    std::vector<QString> ids;
    for (const CategoryUsage* usage : visibleCategories(facts.overview)) {
        ids.push_back(categoryCardId(usage->category));
    }
    if (showsHiddenSpace(facts.hiddenBytes)) {
        ids.push_back(QString::fromLatin1(hiddenCardId));
    }
    // The card needs only a volume; its segment needs used bytes as well.
    if (!facts.systemVolumes.empty()) {
        ids.push_back(QString::fromLatin1(volumesCardId));
    }
    return ids;
}

OverviewPresentation presentOverview(const OverviewFacts& facts) {
    OverviewPresentation presentation;
    presentation.totalText = bytesText(accountedBytes(facts));
    // Tests for categories of any size. A scan with only small ones is not empty and still gets
    // its summary and verdict sums.
    presentation.isEmpty = facts.overview.empty();
    if (!presentation.isEmpty) {
        presentation.segments = summarySegments(facts);
        presentation.verdictTotals = verdictTotals(facts);
        presentation.cardIds = cardIdentities(facts);
    }
    return presentation;
}

}  // namespace velmora
