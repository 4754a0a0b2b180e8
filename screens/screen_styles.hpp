#pragma once

#include <QColor>
#include <QString>

#include "engine/classifier/insight.hpp"
#include "engine/classifier/storage_category.hpp"

namespace velmora {

// The colour of a storage category: its tile, its bar segment and its legend dot. The same colour
// wherever a category is drawn.
QColor categoryTint(StorageCategory category);

// One sentence under a verdict's total on the overview: what the verdict means for the user. The
// verdict's title, symbol and colour come from the kit's verdict presentation.
QString verdictExplanation(Insight::Verdict verdict);

// The greys of the two kinds of space that no folder shows.
QColor hiddenSpaceColor();     // the summary segment
QColor hiddenSpaceTileTint();  // the card's tile
QColor systemVolumesColor();   // segment and tile

}  // namespace velmora
