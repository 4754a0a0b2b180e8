#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "engine/system/permissions.hpp"
#include "engine/system/tint.hpp"
#include "engine/system/volume_info.hpp"

namespace velmora {

// The welcome screen's rules, apart from its widgets: the volume grid's columns, what a volume
// card shows, the feature cards and the access hint.

// The volume grid: adaptive columns of 250 to 320 points with 16 points between them, in a
// grid at most 820 points wide, so never more than three columns. Those bounds hold at the
// design font. Of a column, the card's padding, usage ring and the gap beside it are fixed
// lengths; the rest holds the card's texts, and a larger desktop font widens that part by its
// scale, so a card has room for the same texts. A smaller font keeps the design's bounds.
struct WelcomeGrid {
    int columns = 1;         // the columns that fit
    int shownColumns = 1;    // the columns the cards fill: no more than there are cards
    double columnWidth = 0;  // each column's width; at most the maximum column
    double width = 0;        // the grid's own width, at most the maximum width
};

inline constexpr double welcomeGridMaxWidth = 820;
inline constexpr double welcomeGridMinColumn = 250;
inline constexpr double welcomeGridMaxColumn = 320;
inline constexpr double welcomeGridSpacing = 16;

// A volume card's fixed lengths.
inline constexpr double volumeCardPadding = 16;
inline constexpr double volumeCardGauge = 62;
inline constexpr double volumeCardGaugeGap = 16;  // between the ring and the texts

// The grid's bounds at `fontScale` (the body font's size over the design size).
struct WelcomeGridBounds {
    double minColumn = welcomeGridMinColumn;
    double maxColumn = welcomeGridMaxColumn;
    double maxWidth = welcomeGridMaxWidth;
};

WelcomeGridBounds welcomeGridBounds(double fontScale);

// The grid of `cardCount` cards for `availableWidth` points at `fontScale`: as many columns as
// fit at the minimum width (at least one); the columns the cards fill share the width up to the
// maximum, so fewer cards than columns get wider columns, centred as a row. The grid is never
// wider than `availableWidth`: a narrow window gets fewer columns, or one narrower than the
// minimum.
WelcomeGrid welcomeGrid(double availableWidth, double fontScale,
                        std::size_t cardCount = std::numeric_limits<std::size_t>::max());

// What a volume card shows.
struct VolumeCardContent {
    std::string name;      // shown as written, on one line
    std::string symbol;    // "internaldrive.fill" or "externaldrive.fill"
    std::string freeText;  // "%1 free of %2"
    double usedFraction = 0;
};

VolumeCardContent volumeCardContent(const VolumeInfo& volume);

// One of the three feature cards under the volumes.
struct WelcomeFeature {
    std::string_view symbol;
    Tint tint;
    std::string_view title;
    std::string_view text;
};

std::array<WelcomeFeature, 3> welcomeFeatures();

// The access hint at the end of the screen: the confirmation once access is granted, the prompt
// with "Set Up Access…" for missing and unknown.
struct AccessHintContent {
    bool granted = false;
    std::string_view symbol;
    std::string_view title;   // the confirmation's title, or the prompt
    std::string_view detail;  // the confirmation's second line; empty for the prompt
    bool offersSetUp = false;
};

AccessHintContent accessHintContent(Permissions::Status access);

}  // namespace velmora
