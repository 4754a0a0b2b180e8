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

// "12.3 GB free" under a volume's name.
QString volumeFreeText(std::int64_t available);

}  // namespace velmora
