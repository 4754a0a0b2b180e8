#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <QString>

#include "engine/analyses/duplicate_group.hpp"
#include "engine/analyses/suggestion.hpp"
#include "engine/tree/file_node.hpp"
#include "model/app_model_types.hpp"

namespace velmora {

// What the tool rows' badges are computed from, copied out of the model.
struct BadgeInputs {
    std::optional<std::int64_t> rootSize;        // nothing without a root
    std::int64_t actionableSuggestionBytes = 0;  // every node of every actionable suggestion
    bool duplicatesFinished = false;
    std::int64_t wastedDuplicateBytes = 0;  // first size × (copies − 1), summed
    std::optional<std::int64_t> baselineTotal;
    bool appsLoaded = false;
    std::int64_t appsTotalSize = 0;
};

// The bytes that the actionable suggestions would free; a node listed twice counts twice.
std::int64_t actionableSuggestionBytes(const std::vector<Suggestion>& suggestions);
// The bytes the extra copies of duplicate files take.
std::int64_t wastedDuplicateBytes(const std::vector<DuplicateGroup>& groups);

// The figure beside a tool's title, or nothing: the map shows the root's size, suggestions and
// duplicates what they would free (when above 0), changes the signed growth since the baseline
// (from one mebibyte either way), apps the installed applications' size once they are listed.
std::optional<QString> toolBadge(AppModelTypes::Tool tool, const BadgeInputs& inputs);

// The tool row shown selected: the current tool once a scan is done, the apps row while idle on
// the apps tool, otherwise none.
std::optional<AppModelTypes::Tool> sidebarSelection(AppModelTypes::Phase phase,
                                                    AppModelTypes::Tool tool);

// The tools section: the root's name over all six tools when a scan is done, "Tools" over the
// apps tool alone while idle, and no section otherwise.
struct ToolsSection {
    QString header;
    std::vector<AppModelTypes::Tool> tools;
};
std::optional<ToolsSection> toolsSection(AppModelTypes::Phase phase, const FileNode* root);

// The room a sidebar row leaves around its icon and badge (if it has one): the design's, and in a
// row `shortfall` points narrower than its title and badge need at the design's room, less, each
// part towards its least together, so a title that fits in the row's width shows whole before
// one is cut.
struct SidebarRowSpacing {
    double inset = 8;     // from the row's highlight to the icon, and from the badge to its end
    double iconGap = 10;  // from the icon to the title
    double badgeGap = 8;  // from the title to the badge
};
SidebarRowSpacing sidebarRowSpacing(double shortfall, bool badge);

// How a sidebar row shows a title `title` wide and a badge `badge` wide (if it has one) in the
// `width` they, their room and the icon's gap share: beside each other at the room that fits;
// where even the least room leaves too little, the badge moves under the title, as a volume's free
// space stands under its name, and the title has the row's width. A row whose second line is
// taken (`badgeMayMove` false) keeps its badge beside the title and cuts the title instead.
struct SidebarRowFit {
    SidebarRowSpacing room;
    bool badgeBelow = false;
    bool titleWhole = true;  // false: even the least room leaves too little, and it is cut
};
SidebarRowFit sidebarRowFit(double width, double title, std::optional<double> badge,
                            bool badgeMayMove = true);

// The width a row's room, title and badge (if it has one, beside the title) take.
double sidebarRowWidth(const SidebarRowSpacing& room, double title, std::optional<double> badge);

// "12.3 GB free" under a volume's name.
QString volumeFreeText(std::int64_t available);

}  // namespace velmora
