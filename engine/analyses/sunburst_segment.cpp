#include "engine/analyses/sunburst_segment.hpp"

#include <cstddef>

namespace velmora {
namespace {

// One folder whose children are being laid out: the state a recursive builder would keep on the
// call stack, kept on an explicit stack so that no tree depth can overflow a thread's stack.
struct Ring {
    const FileNode* node;
    int depth;
    int branch;
    double angle;
    double span;
    std::size_t next = 0;
};

double minimumAngle(int depth) {
    return depth >= 3 ? SunburstSegment::minimumAngleOuter : SunburstSegment::minimumAngleInner;
}

}  // namespace

void SunburstSegment::build(const FileNode& node, int depth, int branch,
                            std::vector<SunburstSegment>& segments, double start, double span) {
    if (node.size() < 1) {
        return;
    }
    std::vector<Ring> stack;
    stack.push_back({&node, depth, branch, start, span});
    while (!stack.empty()) {
        Ring& ring = stack.back();
        const auto children = ring.node->children();
        if (ring.next == children.size()) {
            stack.pop_back();
            continue;
        }
        const std::size_t index = ring.next++;
        FileNode* child = children[index];
        const double childSpan =
            static_cast<double>(child->size()) * ring.span / static_cast<double>(ring.node->size());
        if (childSpan < minimumAngle(ring.depth)) {
            // Children are largest first, so every later sibling is as small or smaller.
            stack.pop_back();
            continue;
        }
        const int childBranch = ring.depth == 1 ? static_cast<int>(index) : ring.branch;
        const double childStart = ring.angle;
        ring.angle += childSpan;
        segments.push_back({child, ring.depth, childStart, childStart + childSpan, childBranch});
        if (ring.depth < maximumDepth && child->isDirectory() && child->size() >= 1) {
            // `ring` is not used after this push, which may move the stack's storage.
            stack.push_back({child, ring.depth + 1, childBranch, childStart, childSpan});
        }
    }
}

}  // namespace velmora
