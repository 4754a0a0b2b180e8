/*
 * Shares the angle of a folder among its children by size, ring by ring, and appends a segment for
 * each child wide enough. The walk carries one `Ring` per entered folder, whose `angle` moves on
 * as children are placed. A child that is too narrow ends its row, so part of the parent's span
 * can stay empty.
 */
#include "engine/analyses/sunburst_segment.hpp"

#include <cstddef>

#include "engine/tree/tree_walk.hpp"

namespace velmora {
namespace {

// What the layout keeps of a folder whose children are being laid out.
struct Ring {
    int branch = 0;
    double angle = 0;
    double span = 0;
};

double minimumAngle(int depth) {
    return depth >= 3 ? SunburstSegment::minimumAngleOuter : SunburstSegment::minimumAngleInner;
}

}  // namespace

void SunburstSegment::build(const FileNode& node, int depth, int branch,
                            std::vector<SunburstSegment>& segments, double start, double span) {
    // The division by the parent's size needs this; deeper folders pass the same test before they
    // are entered.
    if (node.size() < 1) {
        return;
    }
    TreeWalk<Ring> walk(node, {}, Ring{branch, start, span});
    while (FileNode* child = walk.next()) {
        Ring& ring = walk.above();
        const int ringDepth = depth + static_cast<int>(walk.depth()) - 1;
        // A child of 25 in a parent of 100 that spans 2 radians gets 0.5.
        const double childSpan = static_cast<double>(child->size()) * ring.span /
                                 static_cast<double>(walk.parent().size());
        if (childSpan < minimumAngle(ringDepth)) {
            // Children are largest first, so every later sibling is as small or smaller.
            walk.skipSiblings();
            walk.skipChildren();
            continue;
        }
        const int childBranch = ringDepth == 1 ? static_cast<int>(walk.index()) : ring.branch;
        const double childStart = ring.angle;
        ring.angle += childSpan;
        segments.push_back({child, ringDepth, childStart, childStart + childSpan, childBranch});
        if (ringDepth < maximumDepth && child->isDirectory() && child->size() >= 1) {
            walk.enterWith({childBranch, childStart, childSpan});
        } else {
            walk.skipChildren();
        }
    }
}

}  // namespace velmora
