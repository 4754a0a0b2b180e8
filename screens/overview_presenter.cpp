#include "screens/overview_presenter.hpp"

#include <algorithm>

#include "engine/system/byte_formatter.hpp"
#include "kit/display_text.hpp"
#include "platform/saturating_math.hpp"
#include "screens/screen_styles.hpp"
#include "screens/screen_text.hpp"

namespace velmora {

namespace {

QString bytesText(std::int64_t bytes) {
    return QString::fromStdString(byteFormatter().string(bytes));
}

}  // namespace

QString categoryCardId(StorageCategory category) {
    return QStringLiteral("category-%1").arg(rawValue(category));
}

std::int64_t systemVolumesBytes(std::span<const VolumeUsage::Mounted> volumes) {
    std::int64_t sum = 0;
    for (const VolumeUsage::Mounted& volume : volumes) {
        sum = saturatingAdd(sum, volume.used);
    }
    return sum;
}

std::int64_t accountedBytes(const OverviewFacts& facts) {
    const std::int64_t scanned = saturatingAdd(facts.rootBytes, facts.hiddenBytes);
    return saturatingAdd(scanned, systemVolumesBytes(facts.systemVolumes));
}

std::vector<const CategoryUsage*> visibleCategories(std::span<const CategoryUsage> overview) {
    std::vector<const CategoryUsage*> visible;
    for (const CategoryUsage& usage : overview) {
        if (usage.bytes >= smallestVisibleCategoryBytes) {
            visible.push_back(&usage);
        }
    }
    return visible;
}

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
    std::int64_t& system = totals[Insight::Verdict::system];
    system = saturatingAdd(system, systemVolumesBytes(facts.systemVolumes));
    return totals;
}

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
    presentation.isEmpty = facts.overview.empty();
    if (!presentation.isEmpty) {
        presentation.segments = summarySegments(facts);
        presentation.verdictTotals = verdictTotals(facts);
        presentation.cardIds = cardIdentities(facts);
    }
    return presentation;
}

}  // namespace velmora
