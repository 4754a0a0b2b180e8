/*
 * Turns the facts of two scans into what the changes screen shows: a header with the total change,
 * which of three contents to show, and the rows of the list. presentChanges fills the header
 * first, so it can appear above an empty result too. It then finds one reference for all bars and
 * scales each row's bar against it.
 */
#include "screens/changes_presenter.hpp"

#include <algorithm>

#include "engine/system/byte_formatter.hpp"
#include "kit/date_text.hpp"
#include "kit/display_text.hpp"
#include "kit/theme.hpp"
#include "platform/saturating_math.hpp"

namespace velmora {

namespace {

QString bytesText(std::int64_t bytes) {
    return QString::fromStdString(byteFormatter().string(bytes));
}

}  // namespace

QColor grewColor() {
    return Theme::hsb(0.08, 0.85, 0.98);
}

QColor shrankColor() {
    return Theme::hsb(0.38, 0.65, 0.75);
}

std::int64_t changeReference(std::span<const ChangeEntry> changes) {
    // Starting at 1 keeps the reference usable as a divisor when the list is empty or holds only
    // zero changes.
    std::int64_t reference = 1;
    for (const ChangeEntry& change : changes) {
        reference = std::max(reference, saturatingMagnitude(change.delta()));
    }
    return reference;
}

double changeBarWidth(std::int64_t delta, std::int64_t reference) {
    // With a reference of 200, a delta of -50 gives a share of 0.25 and a bar 20 wide. A delta of
    // 2 would give 0.8 and is raised to the minimum of 4; a delta of 200 fills the slot of 80.
    const double scale = static_cast<double>(std::max<std::int64_t>(reference, 1));
    const double share = static_cast<double>(saturatingMagnitude(delta)) / scale;
    return std::clamp(share * changeBarSlot, changeBarMinimum, changeBarSlot);
}

ChangesPresentation presentChanges(const ChangesFacts& facts, const std::string& locale,
                                   const std::string& zone) {
    ChangesPresentation presentation;
    // All three facts are needed: a date without a total or a tree gives no header, but the list
    // can still be shown.
    if (facts.baselineDate && facts.baselineTotal && facts.root != nullptr) {
        const std::int64_t now = facts.root->size();
        presentation.header = ChangesHeaderPresentation{
            QString::fromStdString(
                formatSignedBytes(saturatingSubtract(now, *facts.baselineTotal))),
            now >= *facts.baselineTotal,
            uiText("since %1", {skeletonDateText(*facts.baselineDate, "MMMMdjmm", locale, zone)})};
    }
    // Tested before the changes, so entries without a baseline date are not listed.
    if (!facts.baselineDate) {
        presentation.content = ChangesContent::noBaseline;
        return presentation;
    }
    if (facts.changes.empty()) {
        presentation.content = ChangesContent::nothingChanged;
        return presentation;
    }
    presentation.content = ChangesContent::list;
    const std::int64_t reference = changeReference(facts.changes);
    const std::size_t count = std::min(facts.changes.size(), shownChanges);
    for (std::size_t i = 0; i < count; ++i) {
        const ChangeEntry& change = facts.changes[i];
        const std::int64_t delta = change.delta();
        // Filled by position, so the order must match the fields of ChangeRowPresentation. The
        // node is looked up in the current tree by the entry's path.
        presentation.rows.push_back(
            {displayLine(change.name()), displayLine(change.path),
             QString::fromStdString(formatSignedBytes(delta)),
             bytesText(change.oldBytes) + QStringLiteral(" \u2192 ") + bytesText(change.newBytes),
             delta > 0, changeBarWidth(delta, reference),
             facts.root != nullptr ? facts.root->descendant(change.path) : nullptr});
    }
    return presentation;
}

}  // namespace velmora
