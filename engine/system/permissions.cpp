#include "engine/system/permissions.hpp"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>

namespace velmora::Permissions {
namespace {

bool exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// Opens the folder and reads its first entry, as listing it would.
bool canList(const std::string& path) {
    DIR* folder = ::opendir(path.c_str());
    if (folder == nullptr) {
        return false;
    }
    errno = 0;
    const bool listed = ::readdir(folder) != nullptr || errno == 0;
    ::closedir(folder);
    return listed;
}

}  // namespace

std::vector<std::string> probedPlaces() {
    return {"/root", "/etc/ssl/private", "/var/lib/private"};
}

Status status(const std::optional<std::string>& startupDisk) {
    const auto places = probedPlaces();
    return status(startupDisk, places);
}

Status status([[maybe_unused]] const std::optional<std::string>& startupDisk,
              std::span<const std::string> places) {
    // One listable place proves nothing: a distribution may leave it open to everyone. Only
    // when every place that exists can be listed does this process read what an administrator
    // reads.
    Status result = Status::unknown;
    for (const std::string& place : places) {
        if (!exists(place)) {
            continue;
        }
        if (!canList(place)) {
            return Status::missing;
        }
        result = Status::granted;
    }
    return result;
}

}  // namespace velmora::Permissions
