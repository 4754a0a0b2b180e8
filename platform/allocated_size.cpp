/*
 * Measures what one entry takes up on disk. An entry that is not a folder is answered from its own
 * stat data; a folder is walked step by step, and each file that passes the filters is added to
 * one running total.
 */
#include "platform/allocated_size.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <limits>
#include <set>
#include <utility>

#include "platform/folder_walk.hpp"
#include "platform/saturating_math.hpp"

namespace velmora {
namespace {

constexpr std::int64_t blockBytes = 512;

// Compares before multiplying, because the product itself could overflow: 8 blocks add 4096 bytes,
// while more than `largest / 512` blocks add `largest`.
void addSaturating(std::int64_t& total, const struct stat& info) {
    const std::int64_t blocks = info.st_blocks > 0 ? static_cast<std::int64_t>(info.st_blocks) : 0;
    constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
    total = saturatingAdd(total, blocks > largest / blockBytes ? largest : blocks * blockBytes);
}

}  // namespace

std::int64_t allocatedSizeAt(int folderFd, const std::string& name) {
    struct stat top {};
    if (::fstatat(folderFd, name.c_str(), &top, AT_SYMLINK_NOFOLLOW) != 0 || S_ISLNK(top.st_mode)) {
        return 0;
    }
    std::int64_t total = 0;
    if (!S_ISDIR(top.st_mode)) {
        addSaturating(total, top);
        return total;
    }
    std::set<std::pair<dev_t, ino_t>> linkedFiles;
    FolderWalk walk(folderFd, name, top);
    for (FolderWalk::Step step = walk.next(); step.kind != FolderWalk::Step::Kind::end;
         step = walk.next()) {
        if (step.kind != FolderWalk::Step::Kind::entry || S_ISLNK(step.info.st_mode)) {
            continue;
        }
        if (S_ISDIR(step.info.st_mode)) {
            walk.enter();  // refuses mount points: what is mounted there is not part of the item
            continue;
        }
        // The key pairs inode with device, since an inode number is unique only within one file
        // system. A file with three names inside is added at the first and skipped at the other
        // two.
        if (step.info.st_nlink > 1 &&
            !linkedFiles.emplace(step.info.st_dev, step.info.st_ino).second) {
            continue;
        }
        addSaturating(total, step.info);
    }
    return total;
}

}  // namespace velmora
