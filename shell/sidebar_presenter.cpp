/*
 * Works out what the sidebar shows without touching any widget: which tools are listed and
 * selected, the figures beside them, and how a row's title and badge share its width. Two sums
 * reduce suggestions and duplicate groups to byte totals of the kind `toolBadge` reads from
 * `BadgeInputs`. For layout, `sidebarRowFit` measures a row with `sidebarRowWidth`, hands the
 * missing width to `sidebarRowSpacing`, then measures again. Nothing here keeps state between
 * calls, so they can be made in any order.
 */
#include "shell/sidebar_presenter.hpp"

#include <algorithm>

#include <cstdlib>

#include "engine/system/byte_formatter.hpp"
#include "kit/display_text.hpp"
#include "kit/size_text.hpp"
#include "platform/saturating_math.hpp"

namespace velmora {

namespace {

constexpr std::int64_t oneMebibyte = 0x100000;

}  // namespace

std::int64_t actionableSuggestionBytes(const std::vector<Suggestion>& suggestions) {
    std::int64_t total = 0;
    for (const Suggestion& suggestion : suggestions) {
        if (!suggestion.actionable) {
            continue;
        }
        // Every node pointer is dereferenced, so none may be null and all must outlive the call.
        for (const FileNode* node : suggestion.nodes) {
            total = saturatingAdd(total, node->size());
        }
    }
    return total;
}

std::int64_t wastedDuplicateBytes(const std::vector<DuplicateGroup>& groups) {
    std::int64_t wasted = 0;
    for (const DuplicateGroup& group : groups) {
        wasted = saturatingAdd(wasted, group.wastedBytes());
    }
    return wasted;
}

std::optional<QString> toolBadge(AppModelTypes::Tool tool, const BadgeInputs& inputs) {
    using Tool = AppModelTypes::Tool;
    switch (tool) {
        case Tool::overview:
            return std::nullopt;
        case Tool::map:
            // Only a missing root hides the figure; a root of size 0 still gets one.
            if (!inputs.rootSize) {
                return std::nullopt;
            }
            return bytesText(*inputs.rootSize);
        case Tool::suggestions:
            if (inputs.actionableSuggestionBytes <= 0) {
                return std::nullopt;
            }
            return bytesText(inputs.actionableSuggestionBytes);
        case Tool::duplicates:
            // A positive total is held back until the search has finished.
            if (!inputs.duplicatesFinished || inputs.wastedDuplicateBytes <= 0) {
                return std::nullopt;
            }
            return bytesText(inputs.wastedDuplicateBytes);
        case Tool::changes: {
            if (!inputs.baselineTotal || !inputs.rootSize) {
                return std::nullopt;
            }
            const std::int64_t delta = saturatingSubtract(*inputs.rootSize, *inputs.baselineTotal);
            // Compared as magnitudes so the most negative difference cannot overflow.
            const std::uint64_t magnitude = delta < 0 ? 0 - static_cast<std::uint64_t>(delta)
                                                      : static_cast<std::uint64_t>(delta);
            // The limit itself counts: a change of -1,048,576 bytes is shown, one of -1,048,575 is
            // not.
            if (magnitude < static_cast<std::uint64_t>(oneMebibyte)) {
                return std::nullopt;
            }
            return QString::fromStdString(formatSignedBytes(delta));
        }
        case Tool::apps:
            break;
    }
    // Reached by the apps tool, whose total is shown even at 0 once the list is loaded.
    if (!inputs.appsLoaded) {
        return std::nullopt;
    }
    return bytesText(inputs.appsTotalSize);
}

std::optional<AppModelTypes::Tool> sidebarSelection(AppModelTypes::Phase phase,
                                                    AppModelTypes::Tool tool) {
    if (phase == AppModelTypes::Phase::done) {
        return tool;
    }
    if (phase == AppModelTypes::Phase::idle && tool == AppModelTypes::Tool::apps) {
        return tool;
    }
    return std::nullopt;
}

std::optional<ToolsSection> toolsSection(AppModelTypes::Phase phase, const FileNode* root) {
    // The root's name is read below, so a finished scan without a root gives no section, although
    // `sidebarSelection` still returns the tool.
    if (phase == AppModelTypes::Phase::done && root != nullptr) {
        return ToolsSection{displayLine(root->name()),
                            {AppModelTypes::allTools.begin(), AppModelTypes::allTools.end()}};
    }
    if (phase == AppModelTypes::Phase::idle) {
        return ToolsSection{uiText("Tools"), {AppModelTypes::Tool::apps}};
    }
    return std::nullopt;
}

SidebarRowSpacing sidebarRowSpacing(double shortfall, bool badge) {
    constexpr SidebarRowSpacing design;
    constexpr SidebarRowSpacing least{.inset = 3, .iconGap = 5, .badgeGap = 6};
    // The most width the row can give up: 2 * 5 + 5 + 2 = 17 with a badge, 15 without. It is the
    // divisor below, so the least room must stay under the design's.
    const double slack = 2 * (design.inset - least.inset) + (design.iconGap - least.iconGap) +
                         (badge ? design.badgeGap - least.badgeGap : 0.0);
    // A shortfall of 8.5 with a badge takes half of each part: inset 5.5, icon gap 7.5, badge gap
    // 7. A negative shortfall keeps the design's room, and one beyond the slack stops at the
    // least.
    const double taken = std::clamp(shortfall / slack, 0.0, 1.0);
    const auto between = [taken](double from, double to) { return from - (from - to) * taken; };
    return {.inset = between(design.inset, least.inset),
            .iconGap = between(design.iconGap, least.iconGap),
            .badgeGap = badge ? between(design.badgeGap, least.badgeGap) : design.badgeGap};
}

double sidebarRowWidth(const SidebarRowSpacing& room, double title, std::optional<double> badge) {
    // The icon's own width is not counted, so callers leave it out of the width they compare with
    // this.
    return 2 * room.inset + room.iconGap + title + (badge ? room.badgeGap + *badge : 0.0);
}

SidebarRowFit sidebarRowFit(double width, double title, std::optional<double> badge,
                            bool badgeMayMove) {
    constexpr SidebarRowSpacing design;
    if (badge) {
        // At width 100, a title of 70 and a badge of 20 need 124 at the design's room and 107 at
        // the least, so the badge cannot stay beside the title uncut.
        const SidebarRowSpacing room =
            sidebarRowSpacing(sidebarRowWidth(design, title, badge) - width, true);
        const bool fits = sidebarRowWidth(room, title, badge) <= width;
        if (fits || !badgeMayMove) {
            return {.room = room, .badgeBelow = false, .titleWhole = fits};
        }
    }
    // Measured afresh without the badge, so the row may regain the design's room: the same title
    // of 70 needs 96 of the 100.
    const SidebarRowSpacing room =
        sidebarRowSpacing(sidebarRowWidth(design, title, std::nullopt) - width, false);
    return {.room = room,
            .badgeBelow = badge.has_value(),
            .titleWhole = sidebarRowWidth(room, title, std::nullopt) <= width};
}

QString volumeFreeText(std::int64_t available) {
    return uiText("%1 free", {bytesText(available)});
}

}  // namespace velmora
