#include "screens/duplicates_presenter.hpp"

#include <algorithm>

#include "engine/system/byte_formatter.hpp"
#include "kit/date_text.hpp"
#include "kit/display_text.hpp"
#include "kit/item_symbol.hpp"
#include "kit/percent_text.hpp"
#include "model/node_tint.hpp"
#include "platform/saturating_math.hpp"

namespace velmora {

namespace {

QString bytesText(std::int64_t bytes) {
    return QString::fromStdString(byteFormatter().string(bytes));
}

}  // namespace

std::int64_t groupWastedBytes(const DuplicateGroup& group) {
    return std::max<std::int64_t>(0, group.wastedBytes());
}

std::int64_t totalWasted(std::span<const DuplicateGroup> groups) {
    std::int64_t total = 0;
    for (const DuplicateGroup& group : groups) {
        total = saturatingAdd(total, groupWastedBytes(group));
    }
    return total;
}

QString comparingText(double fraction) {
    return uiText("Comparing files\u2026 %1", {percentText(fraction)});
}

DuplicatesPresentation presentDuplicates(const AppModel::DuplicateState& state,
                                         std::span<const DuplicateGroup> groups) {
    using Case = AppModel::DuplicateState::Case;
    DuplicatesPresentation presentation;
    switch (state.state) {
        case Case::notStarted:
            break;
        case Case::running:
            presentation.trailing = DuplicatesTrailing::cancel;
            presentation.content = DuplicatesContent::progress;
            presentation.fraction = state.fraction;
            presentation.progressText = comparingText(state.fraction);
            break;
        case Case::finished: {
            const std::int64_t wasted = totalWasted(groups);
            presentation.trailing =
                wasted > 0 ? DuplicatesTrailing::wastedSummary : DuplicatesTrailing::searchAgain;
            presentation.wastedText = uiText("%1 wasted", {bytesText(wasted)});
            presentation.content =
                groups.empty() ? DuplicatesContent::emptyResult : DuplicatesContent::groups;
            break;
        }
    }
    return presentation;
}

CopyRowPresentation presentCopyRow(FileNode& file, bool isNewest, const TrayCoverage& tray,
                                   const std::string& locale, const std::string& zone) {
    CopyRowPresentation row;
    row.file = &file;
    row.isNewest = isNewest;
    row.location =
        file.parent() != nullptr ? displayLine(file.parent()->url()) : displayLine(file.name());
    row.inTray = tray.covers(file);
    if (const auto modified = file.modified()) {
        row.dateText = skeletonDateText(*modified, "yMMMd", locale, zone);
    }
    row.traySymbol = row.inTray ? "checkmark.circle.fill" : "plus.circle";
    row.trayTooltip = row.inTray ? uiText("Remove from Cleanup") : uiText("Add to Cleanup");
    return row;
}

DuplicateGroupPresentation presentDuplicateGroup(const DuplicateGroup& group,
                                                 const TrayCoverage& tray,
                                                 const std::string& locale,
                                                 const std::string& zone) {
    DuplicateGroupPresentation card;
    card.id = QString::fromStdString(group.id);
    card.wastedText = bytesText(groupWastedBytes(group));
    if (group.files.empty()) {
        return card;
    }
    const FileNode& first = *group.files.front();
    card.name = displayLine(first.name());
    card.symbol = itemSymbol(first);
    const Tint tint = kindTint(first.kind());
    card.tint = QColor::fromHsvF(tint.hue, tint.saturation, tint.brightness);
    card.copiesText = uiText("Copies: %1 \u00B7 %2 each",
                             {QString::number(group.files.size()), bytesText(first.size())});
    for (std::size_t i = 0; i < group.files.size(); ++i) {
        card.rows.push_back(presentCopyRow(*group.files[i], i == 0, tray, locale, zone));
    }
    return card;
}

}  // namespace velmora
