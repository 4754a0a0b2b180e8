/*
 * Turns the state of a duplicate search, its groups and the tray into the texts, symbols and
 * choices the screen shows, without creating widgets. presentDuplicates() picks what the header
 * and the body hold; presentDuplicateGroup() fills one card and has presentCopyRow() fill each of
 * its rows. keptCopy() and extraCopiesOffer() hand on the same two tests, covered by the tray and
 * the user's own, so the "Keep" mark and the offer judge copies alike. No result is stored here,
 * so a caller whose tray has changed must ask again.
 */
#include "screens/duplicates_presenter.hpp"

#include <algorithm>

#include "kit/date_text.hpp"
#include "kit/display_text.hpp"
#include "kit/item_symbol.hpp"
#include "kit/percent_text.hpp"
#include "kit/size_text.hpp"
#include "kit/tray_button.hpp"
#include "model/cleanup_tray.hpp"
#include "model/node_tint.hpp"
#include "platform/saturating_math.hpp"

namespace velmora {

std::int64_t groupWastedBytes(const DuplicateGroup& group) {
    // A negative figure counts as 0, so one group can't eat into the waste of the others: -5 and
    // 10 add up to 10, not 5.
    return std::max<std::int64_t>(0, group.wastedBytes());
}

std::int64_t totalWasted(std::span<const DuplicateGroup> groups) {
    std::int64_t total = 0;
    for (const DuplicateGroup& group : groups) {
        // Signed overflow is undefined behaviour in C++, so the sum goes through saturatingAdd()
        // instead of a plain +.
        total = saturatingAdd(total, groupWastedBytes(group));
    }
    return total;
}

QString comparingText(double fraction) {
    return uiText("Comparing files\u2026 %1", {percentText(fraction)});
}

DuplicatesPresentation presentDuplicates(const AppModelTypes::DuplicateState& state,
                                         std::span<const DuplicateGroup> groups) {
    using Case = AppModelTypes::DuplicateState::Case;
    DuplicatesPresentation presentation;
    switch (state.state) {
        // The defaults of DuplicatesPresentation already describe this state: the find button
        // above and nothing below.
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
            // The header goes by the wasted bytes, the content by whether there are groups. Groups
            // that waste 0 bytes are therefore still listed, but under "Search Again" instead of a
            // total.
            presentation.trailing =
                wasted > 0 ? DuplicatesTrailing::wastedSummary : DuplicatesTrailing::searchAgain;
            presentation.wastedText = uiText("%1 wasted", {bytesText(wasted)});
            presentation.content =
                groups.empty() ? DuplicatesContent::emptyResult : DuplicatesContent::groups;
            // Protected files are never compared: "unique" would be a claim about files the
            // search did not read.
            presentation.emptyText =
                state.protectedLeftOut > 0
                    ? uiText(
                          "No copies among the files larger than 1 MB that can be deleted. "
                          "Files the system protects were left out, because deleting them "
                          "could harm the system.")
                    : uiText("Every file larger than 1 MB in this location is unique.");
            break;
        }
    }
    return presentation;
}

ExtraCopiesOffer extraCopiesOffer(std::span<const DuplicateGroup> groups, const TrayCoverage& tray,
                                  const OwnCopyTest& isOwnCopy) {
    const auto isCovered = [&](const FileNode& file) { return tray.covers(file); };
    // Calling an empty std::function throws, so the test is asked only when there is one.
    const auto isOwn = [&](const FileNode& file) { return !isOwnCopy || isOwnCopy(file); };
    bool appCopiesLeft = false;
    for (const DuplicateGroup& group : groups) {
        if (!extraCopies(group, isCovered, isOwn).empty()) {
            return ExtraCopiesOffer::select;
        }
        // Remembered across groups, because a later group may still have something to select, and
        // that answer wins. Only after the last group can the two notes be told apart.
        appCopiesLeft =
            appCopiesLeft || std::ranges::any_of(group.files, [&](const FileNode* file) {
                return !isCovered(*file) && !isOwn(*file);
            });
    }
    return appCopiesLeft ? ExtraCopiesOffer::keptForApps : ExtraCopiesOffer::allInCleanup;
}

QString extraCopiesNote(ExtraCopiesOffer offer) {
    switch (offer) {
        case ExtraCopiesOffer::select:
            break;
        case ExtraCopiesOffer::allInCleanup:
            return uiText("Every extra copy is in Cleanup.");
        case ExtraCopiesOffer::keptForApps:
            return uiText(
                "The copies left are in apps, caches or hidden folders, where a program may need "
                "them. Add them one by one if you're sure.");
    }
    return {};
}

// The tray is one of the inputs, so the answer can change with it. Callers find the kept row by
// comparing this pointer with the group's nodes.
const FileNode* keptCopy(const DuplicateGroup& group, const TrayCoverage& tray,
                         const OwnCopyTest& isOwnCopy) {
    return duplicateKeeper(
        group, [&](const FileNode& file) { return tray.covers(file); },
        [&](const FileNode& file) { return !isOwnCopy || isOwnCopy(file); });
}

CopyRowPresentation presentCopyRow(FileNode& file, bool isKept, const TrayCoverage& tray,
                                   const std::string& locale, const std::string& zone) {
    CopyRowPresentation row;
    // The row keeps a plain pointer, so the node must outlive it.
    row.file = &file;
    row.isKept = isKept;
    row.name = displayLine(file.name());
    // A node without a parent has no folder to name and shows its own name instead.
    row.location =
        file.parent() != nullptr ? displayLine(file.parent()->url()) : displayLine(file.name());
    row.path = displayLine(file.url());
    row.inTray = tray.covers(file);
    if (const auto modified = file.modified()) {
        row.dateText = skeletonDateText(*modified, "yMMMd", locale, zone);
    }
    const TrayButtonLook look = trayButtonLook(row.inTray);
    row.traySymbol = look.symbol;
    row.trayTooltip = look.toolTip;
    return row;
}

DuplicateGroupPresentation presentDuplicateGroup(const DuplicateGroup& group,
                                                 const TrayCoverage& tray,
                                                 const std::string& locale, const std::string& zone,
                                                 const OwnCopyTest& isOwnCopy) {
    DuplicateGroupPresentation card;
    card.id = QString::fromStdString(group.id);
    card.wastedText = bytesText(groupWastedBytes(group));
    // front() and the dereferenced minmax_element() results below need at least one file. The card
    // goes back without rows, which DuplicateGroupCard takes as the sign to leave out the title.
    if (group.files.empty()) {
        return card;
    }
    const FileNode& first = *group.files.front();
    card.name = displayLine(first.name());
    card.symbol = itemSymbol(first);
    const Tint tint = kindTint(first.kind());
    card.tint = QColor::fromHsvF(tint.hue, tint.saturation, tint.brightness);
    const auto [smallest, largest] = std::minmax_element(
        group.files.begin(), group.files.end(),
        [](const FileNode* a, const FileNode* b) { return a->size() < b->size(); });
    const QString smallestText = bytesText((*smallest)->size());
    const QString largestText = bytesText((*largest)->size());
    // Compares the printed sizes, not the bytes: copies that differ by a few bytes but print alike
    // count as equal and get no size of their own. Copies printed as 4 MB and 10 MB give "4 MB to
    // 10 MB each", and each row then names its size.
    const bool sameSize = smallestText == largestText;
    const QString count = QString::number(group.files.size());
    // Identical contents may take different space on disk: each copy then says what it takes.
    card.copiesText =
        sameSize ? uiText("Copies: %1 \u00B7 %2 each", {count, bytesText(first.size())})
                 : uiText("Copies: %1 \u00B7 %2 to %3 each", {count, smallestText, largestText});
    const FileNode* kept = keptCopy(group, tray, isOwnCopy);
    for (FileNode* file : group.files) {
        CopyRowPresentation row = presentCopyRow(*file, file == kept, tray, locale, zone);
        if (!sameSize) {
            row.sizeText = bytesText(file->size());
        }
        card.rows.push_back(std::move(row));
    }
    return card;
}

}  // namespace velmora
