#pragma once

namespace velmora {

// How the map's toolbar shares the window's width. Every part has its full width and a least
// one; the parts give way in a fixed order until the row fits: the search field narrows, then
// "Colors" and "Scan Again" keep only their symbols, then the title and subtitle are shortened,
// and last the view picker keeps only its symbols. What fits at full width keeps it all.
struct MapToolbarMeasures {
    double fixed = 0;  // what never gives way: Back, the toolbar's margins and spacing
    double title = 0;  // the title column, whole
    double titleMinimum = 0;
    double picker = 0;  // the view picker with its texts
    double pickerCompact = 0;
    double buttons = 0;  // "Colors" and "Scan Again" with their texts
    double buttonsCompact = 0;
    double search = 0;
    double searchMinimum = 0;
};

struct MapToolbarFit {
    double titleWidth = 0;
    double searchWidth = 0;
    bool compactButtons = false;
    bool compactPicker = false;
};

MapToolbarFit mapToolbarFit(double width, const MapToolbarMeasures& measures);

}  // namespace velmora
