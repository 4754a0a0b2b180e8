/*
 * Finds a text size by one proportional estimate followed by single steps down.
 */
#include "engine/system/fitted_text.hpp"

#include <algorithm>
#include <cmath>

namespace velmora {

int fittedTextSize(int fullSize, double minimumScale, double available,
                   const std::function<double(int size)>& widthAt) {
    const double natural = widthAt(fullSize);
    if (natural <= available || natural <= 0) {
        return fullSize;
    }
    const int floor = std::max(1, static_cast<int>(std::floor(fullSize * minimumScale)));
    // Full size 20, natural width 200 and 150 available give 15. The check above keeps a zero
    // width out of this division.
    int size =
        std::clamp(static_cast<int>(std::floor(fullSize * available / natural)), floor, fullSize);
    while (size > floor && widthAt(size) > available) {
        --size;
    }
    return size;
}

}  // namespace velmora
