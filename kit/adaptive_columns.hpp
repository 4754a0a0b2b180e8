#pragma once

namespace velmora {

// How many columns of at least `minimumWidth` fit in `width` with `spacing` between them:
// max(1, ⌊(width + spacing) / (minimumWidth + spacing)⌋); 1 for a width that is not a number.
// The one rule of every adaptive grid (the overview's cards, the welcome screen's volumes).
int adaptiveColumns(double width, double minimumWidth, double spacing = 16);

}  // namespace velmora
