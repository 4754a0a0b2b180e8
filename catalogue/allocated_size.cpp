/*
 * Measures how much disk space an item takes, in blocks allocated rather than bytes of length. The
 * item is examined first without following a link: a non-folder answers with its own blocks, while
 * a folder is walked and the regular files met on the way are added up with saturating sums.
 */
#include <fcntl.h>
#include <sys/stat.h>

#include "catalogue/app_catalog.hpp"
#include "platform/directory_reader.hpp"
#include "platform/file_path.hpp"
#include "platform/folder_walk.hpp"
#include "platform/saturating_math.hpp"
#include "platform/standardized_path.hpp"

namespace velmora::AppCatalog {
namespace {

std::int64_t allocatedBytes(const struct stat& info) {
    // st_blocks is in units of 512 bytes whatever the file system's own block size: 8 blocks are
    // 4096 bytes.
    return saturatingProduct(static_cast<std::uint64_t>(info.st_blocks), 512);
}

}  // namespace

std::int64_t regularFilesAllocatedSize(const std::string& url) {
    struct stat top {};
    if (::lstat(url.c_str(), &top) != 0) {
        return 0;
    }
    if (!S_ISDIR(top.st_mode)) {
        // A link is measured as itself: moving it frees nothing of its target.
        return allocatedBytes(top);
    }
    const FileDescriptor parent = openFolder(parentPath(standardizedPath(url)).c_str());
    if (!parent) {
        return 0;
    }
    std::int64_t total = 0;
    FolderWalk walk(parent.get(), std::string(lastPathComponent(url)), top);
    for (FolderWalk::Step step = walk.next(); step.kind != FolderWalk::Step::Kind::end;
         step = walk.next()) {
        if (step.kind != FolderWalk::Step::Kind::entry) {
            continue;
        }
        // The blocks a folder itself occupies are not added, so a tree of empty folders measures
        // 0.
        if (S_ISREG(step.info.st_mode)) {
            total = saturatingAdd(total, allocatedBytes(step.info));
        } else if (S_ISDIR(step.info.st_mode)) {
            // An unreadable folder is skipped; the rest still counts.
            walk.enter();
        }
    }
    return total;
}

}  // namespace velmora::AppCatalog
