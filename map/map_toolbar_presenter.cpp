#include "map/map_toolbar_presenter.hpp"

#include <algorithm>

namespace velmora {

MapToolbarFit mapToolbarFit(double width, const MapToolbarMeasures& measures) {
    MapToolbarFit fit{measures.title, measures.search, false, false};
    double over = measures.fixed + measures.title + measures.picker + measures.buttons +
                  measures.search - width;
    // Each step frees at most its own slack, and only while the row is still too wide.
    const auto narrow = [&over](double& part, double least) {
        const double freed = std::clamp(over, 0.0, std::max(0.0, part - least));
        part -= freed;
        over -= freed;
    };
    narrow(fit.searchWidth, measures.searchMinimum);
    if (over > 0) {
        fit.compactButtons = true;
        over -= measures.buttons - measures.buttonsCompact;
    }
    narrow(fit.titleWidth, measures.titleMinimum);
    if (over > 0) {
        fit.compactPicker = true;
    }
    return fit;
}

}  // namespace velmora
