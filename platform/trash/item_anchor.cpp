/*
 * Opens the folder that item moves start from and pairs its descriptor with the path used for
 * recorded origins. Both factories return a closed anchor with an empty path on failure, so
 * callers test isOpen first.
 */
#include "platform/trash/item_anchor.hpp"

#include "platform/directory_reader.hpp"
#include "platform/file_path.hpp"
#include "platform/standardized_path.hpp"

namespace velmora {

ItemAnchor ItemAnchor::open(const std::string& path, std::optional<FileIdentity> expected) {
    ItemAnchor anchor;
    if (path.empty() || path.front() != '/') {
        return anchor;
    }
    FileDescriptor fd = openFolder(path.c_str());
    // The identity is read from the open descriptor, not the path; one that cannot be read
    // compares unequal and leaves the anchor closed.
    if (!fd || (expected && identityOf(fd.get()) != *expected)) {
        return anchor;
    }
    anchor.fd_ = std::move(fd);
    anchor.path_ = standardizedPath(path);
    return anchor;
}

ItemAnchor ItemAnchor::withoutLinks(const std::string& path) {
    ItemAnchor anchor;
    anchor.fd_ = openFolderWithoutLinks(path);
    if (anchor.fd_) {
        anchor.path_ = path;
    }
    return anchor;
}

std::string ItemAnchor::pathOf(std::string_view relative) const {
    return relative.empty() ? path_ : joinPath(path_, relative);
}

}  // namespace velmora
