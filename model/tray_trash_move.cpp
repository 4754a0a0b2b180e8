#include "model/tray_trash_move.hpp"

#include <sys/stat.h>

#include <optional>

#include "platform/file_path.hpp"
#include "platform/localized.hpp"
#include "platform/saturating_math.hpp"
#include "platform/standardized_path.hpp"
#include "platform/trash/trash.hpp"
#include "platform/unicode_text.hpp"

namespace velmora {

ItemTrasher platformTrasher() {
    return [](const std::string& path) {
        return Trash(TrashOwner::current()).put(path).trashed.has_value();
    };
}

bool isStillInPlace(const FileNode& node, const FileNode& root) {
    if (node.parent() == nullptr) {
        return false;
    }
    const std::string path = node.url();
    struct stat item {};
    if (::lstat(path.c_str(), &item) != 0) {
        return false;
    }
    if (S_ISDIR(item.st_mode) != node.isDirectory()) {
        return false;
    }
    const std::string rootURL = root.url();
    const std::string rootPath = standardizedPath(rootURL);
    const std::optional<std::string> rootReal = resolvedPath(rootURL);
    if (!rootReal) {
        return false;
    }
    const std::string folder = standardizedPath(parentPath(standardizedPath(path)));
    // The folder as it must resolve: the part below the root, hung under the root's real place.
    std::string expected = folder;
    if (folder.starts_with(rootPath)) {
        const std::string_view below = std::string_view(folder).substr(rootPath.size());
        expected.clear();
        if (*rootReal != "/" || !below.starts_with('/')) {
            expected.append(*rootReal);
        }
        expected.append(below);
    }
    return resolvedPath(folder) == expected;
}

TrashMoveResult trashEntries(std::span<FileNode* const> entries, const FileNode& root,
                             const NodeClassifier& classify, const ItemTrasher& trash,
                             const std::function<void(FileNode& entry)>& beforeDetach) {
    TrashMoveResult result;
    for (FileNode* entry : entries) {
        if (entry->parent() == nullptr) {
            continue;
        }
        if (!isStillInPlace(*entry, root) || classify(*entry).isProtected() ||
            !trash(entry->url())) {
            result.failedNames.emplace_back(entry->name());
            continue;
        }
        result.freedBytes = saturatingAdd(result.freedBytes, entry->size());
        if (beforeDetach) {
            beforeDetach(*entry);
        }
        result.moved.push_back(entry);
        entry->removeFromParent();
    }
    return result;
}

std::string trashFailureMessage(std::span<const std::string> names) {
    std::string joined;
    for (const std::string& name : names) {
        if (!joined.empty()) {
            joined += ", ";
        }
        joined += displayText(name);
    }
    return fillPlaceholders(localized("These items couldn't be moved to the Trash: %1."), {joined});
}

}  // namespace velmora
