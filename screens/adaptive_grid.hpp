#pragma once

namespace velmora {

// How many columns of at least `minimumWidth` fit in `width` with `spacing` between them:
// max(1, ⌊(width + spacing) / (minimumWidth + spacing)⌋). Every column then shares the width.
int adaptiveColumns(double width, double minimumWidth, double spacing = 16);

}  // namespace velmora
