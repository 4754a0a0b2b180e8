#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <vector>

#include "catalogue/app_catalog.hpp"
#include "catalogue/catalogue_paths.hpp"
#include "platform/file_path.hpp"
#include "platform/saturating_math.hpp"

namespace velmora::AppCatalog {
namespace {

std::int64_t allocatedBytes(const struct stat& info) {
    return saturatingProduct(static_cast<std::uint64_t>(info.st_blocks), 512);
}

}  // namespace

std::int64_t allocatedSize(const std::string& url) {
    struct stat top {};
    if (::lstat(url.c_str(), &top) != 0) {
        return 0;
    }
    if (!S_ISDIR(top.st_mode)) {
        // A link is measured as itself: moving it frees nothing of its target.
        return allocatedBytes(top);
    }
    // Folders still to list, as paths: a deep tree costs memory here, never stack or
    // descriptors. Subfolders are opened without following a link in their last component.
    std::int64_t total = 0;
    std::vector<std::string> pending{url};
    while (!pending.empty()) {
        const std::string folder = std::move(pending.back());
        pending.pop_back();
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        std::unique_ptr<DIR, int (*)(DIR*)> directory(::fdopendir(fd), ::closedir);
        if (!directory) {
            ::close(fd);
            continue;
        }
        while (const dirent* entry = ::readdir(directory.get())) {
            const std::string_view name = entry->d_name;
            if (name == "." || name == "..") {
                continue;
            }
            struct stat info {};
            if (::fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
                continue;
            }
            if (S_ISREG(info.st_mode)) {
                total = saturatingAdd(total, allocatedBytes(info));
            } else if (S_ISDIR(info.st_mode)) {
                pending.push_back(joinPath(folder, name));
            }
        }
    }
    return total;
}

}  // namespace velmora::AppCatalog
