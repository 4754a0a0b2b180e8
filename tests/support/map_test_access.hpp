#pragma once

#include "engine/tree/file_node.hpp"
#include "model/map_state.hpp"

namespace velmora {

// Sets a test's map state up in one write of the focus, with nothing else of the navigation's
// (the selection stays): a view or a list starts on the folder the test names.
struct MapTestAccess {
    static void focusOn(MapState& map, FileNode* node) { map.setFocus(node); }
};

}  // namespace velmora
