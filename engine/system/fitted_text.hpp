#pragma once

#include <functional>

namespace velmora {

// The one rule of text that shrinks to fit a width before it is cut, for the program and the
// desktop widget alike: the pixel size at which a line fits `available`. `fullSize` when the line
// fits at it; otherwise a size estimated from the proportion, stepped down until the line fits
// (glyph advances are not quite proportional to the size), but never below `minimumScale` of
// `fullSize` (and never below 1). `widthAt(size)` measures the line at a pixel size. At the
// floor the line may still be too wide; the caller cuts it there.
int fittedTextSize(int fullSize, double minimumScale, double available,
                   const std::function<double(int size)>& widthAt);

}  // namespace velmora
