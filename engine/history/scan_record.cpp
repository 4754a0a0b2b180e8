#include "engine/history/scan_record.hpp"

#include <vector>

namespace velmora {

void collectFolderSizes(const FileNode& node, std::string_view prefix, int depth,
                        std::map<std::string, std::int64_t>& sizes) {
    // A folder waiting to be recorded (and perhaps entered); `depth` is its own level.
    struct Pending {
        const FileNode* folder;
        std::string key;
        int depth;
    };
    std::vector<Pending> stack;
    const auto pushRecordedChildren = [&stack](const FileNode& folder, const std::string& key,
                                               int childDepth) {
        const auto children = folder.children();
        // In reverse, so the first child comes off the stack first: the writes happen in the
        // order a recursive walk makes them, which decides which of two equal keys wins.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            const FileNode* child = *it;
            if (!child->isDirectory() || child->size() < recordedFolderMinimumBytes) {
                continue;
            }
            std::string childKey =
                key.empty() ? std::string(child->name()) : key + "/" + std::string(child->name());
            stack.push_back({child, std::move(childKey), childDepth});
        }
    };

    pushRecordedChildren(node, std::string(prefix), depth);
    while (!stack.empty()) {
        Pending current = std::move(stack.back());
        stack.pop_back();
        sizes[current.key] = current.folder->size();
        if (current.depth <= 3 && !current.folder->isPackage()) {
            pushRecordedChildren(*current.folder, current.key, current.depth + 1);
        }
    }
}

}  // namespace velmora
