/*
 * Turns plain values into what the welcome screen shows, without touching a widget. The grid rules
 * run in two steps: the bounds are first scaled to the font, then a width and a card count are
 * resolved against them into columns. The remaining functions map a volume, the feature list or an
 * access status to symbols and localized texts. Nothing is kept between calls, so callers ask
 * again whenever the width, font, volume or status changes.
 */
#include "onboarding/welcome_presenter.hpp"

#include <algorithm>
#include <cmath>

#include "engine/system/byte_formatter.hpp"
#include "engine/system/volume_share.hpp"
#include "kit/adaptive_columns.hpp"
#include "platform/localized.hpp"

namespace velmora {

WelcomeGridBounds welcomeGridBounds(double fontScale) {
    // Not a number counts as the design font.
    const double scale = fontScale > 1 ? fontScale : 1.0;
    // Padding on both sides, the ring and its gap: 2 × 16 + 62 + 16 = 110 points that no font
    // changes.
    constexpr double fixed = 2 * volumeCardPadding + volumeCardGauge + volumeCardGaugeGap;
    // At scale 1.2 the minimum column becomes 110 + 140 × 1.2 = 278 points and the maximum 110 +
    // 210 × 1.2 = 362.
    const auto grown = [&](double designWidth, double fixedPart) {
        return fixedPart + (designWidth - fixedPart) * scale;
    };
    // The widest grid holds three columns and their two gaps.
    return {grown(welcomeGridMinColumn, fixed), grown(welcomeGridMaxColumn, fixed),
            grown(welcomeGridMaxWidth, 3 * fixed + 2 * welcomeGridSpacing)};
}

WelcomeGrid welcomeGrid(double availableWidth, double fontScale, std::size_t cardCount) {
    const WelcomeGridBounds bounds = welcomeGridBounds(fontScale);
    WelcomeGrid grid;
    // A negative width counts as 0, so the grid's width never goes below zero.
    grid.width = std::clamp(availableWidth, 0.0, bounds.maxWidth);
    grid.columns = adaptiveColumns(grid.width, bounds.minColumn, welcomeGridSpacing);
    // The lower limit of 1 keeps the division below valid when there are no cards.
    grid.shownColumns = static_cast<int>(
        std::clamp<std::size_t>(cardCount, 1, static_cast<std::size_t>(grid.columns)));
    const double shared =
        (grid.width - welcomeGridSpacing * (grid.shownColumns - 1)) / grid.shownColumns;
    // Two cards in 820 points would get (820 - 16) / 2 = 402 each and are held to 320; three get
    // about 262.7.
    grid.columnWidth = std::min(shared, bounds.maxColumn);
    return grid;
}

VolumeCardContent volumeCardContent(const VolumeInfo& volume) {
    VolumeCardContent card;
    card.name = volume.name;
    card.symbol = volume.isInternal ? "internaldrive.fill" : "externaldrive.fill";
    card.freeText = fillPlaceholders(
        localized("%1 free of %2"),
        {byteFormatter().string(volume.available), byteFormatter().string(volume.total)});
    card.usedFraction = usedShare(volume);
    return card;
}

std::array<WelcomeFeature, 3> welcomeFeatures() {
    return {{
        {"circle.circle.fill",
         {0.62, 0.6, 0.95},
         localized("Interactive map"),
         localized("Explore every folder as rings, blocks or planets, and dive in with a click.")},
        {"sparkles",
         {0.83, 0.5, 0.9},
         localized("Smart cleanup"),
         localized("Find caches, build files and old downloads that are safe to remove.")},
        {"doc.on.doc.fill",
         {0.07, 0.7, 0.97},
         localized("Duplicates"),
         localized("Spot identical files that waste space, and keep only the newest.")},
    }};
}

// Any status but granted falls through to the prompt, which leaves `detail` empty and `granted`
// false.
AccessHintContent accessHintContent(Permissions::Status access) {
    AccessHintContent hint;
    if (access == Permissions::Status::granted) {
        hint.granted = true;
        hint.symbol = "checkmark.shield.fill";
        hint.title = localized("Full Disk Access is on");
        hint.detail = localized("Velmora can now see every folder on your disk.");
        return hint;
    }
    hint.symbol = "lock.shield.fill";
    hint.title = localized(
        "To see everything, including protected system folders, Velmora needs Full Disk "
        "Access.");
    hint.offersSetUp = true;
    return hint;
}

}  // namespace velmora
