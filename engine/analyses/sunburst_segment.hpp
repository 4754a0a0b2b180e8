#pragma once

#include <vector>

#include "engine/tree/file_node.hpp"

namespace velmora {

// One segment of the sunburst rings around the folder in focus. Angles are radians from 0 to 2π
// over the focus; the view puts 0 at twelve o'clock and turns clockwise. The node is shared with
// the tree, so a segment is valid as long as its `ScanTree` lives. Identified by its node.
struct SunburstSegment {
    FileNode* node = nullptr;
    int depth = 0;  // ring number: 1 for the focus's children, at most `maximumDepth`
    double start = 0;
    double end = 0;
    int branch = 0;  // index among the focus's children of the ring-1 ancestor (or the node)

    static constexpr int maximumDepth = 5;
    // A child whose share of its parent's angle is below this gets no segment, and neither do its
    // smaller siblings after it.
    static constexpr double minimumAngleInner = 0.004;  // rings 1 and 2
    static constexpr double minimumAngleOuter = 0.01;   // rings 3 and deeper

    // Appends the segments of `node`'s children, and of their descendants down to ring
    // `maximumDepth`, to `segments` in pre-order: each segment before those of its descendants,
    // siblings largest first. `depth` is the ring of `node`'s children, `branch` the branch they
    // get from ring 2 on, and the children share `span` radians from `start` in proportion to
    // their sizes. A node of size 0 or less appends nothing. The focus of the chart is built with
    // depth 1, branch 0, start 0 and span 2π. Reads the tree only; walks it without recursion.
    static void build(const FileNode& node, int depth, int branch,
                      std::vector<SunburstSegment>& segments, double start, double span);
};

}  // namespace velmora
