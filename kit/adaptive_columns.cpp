#include "kit/adaptive_columns.hpp"

#include <algorithm>
#include <cmath>

namespace velmora {

int adaptiveColumns(double width, double minimumWidth, double spacing) {
    const double columns = std::floor((width + spacing) / (minimumWidth + spacing));
    if (!(columns >= 1)) {  // also a width that is not a number
        return 1;
    }
    return static_cast<int>(std::min(columns, 1000.0));
}

}  // namespace velmora
