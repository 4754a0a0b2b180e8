#include "engine/system/permissions.hpp"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "platform/process_launch.hpp"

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

bool openSettings() {
    return false;
}

std::optional<pid_t> relaunch() {
    return relaunch("/proc/self/exe", currentCommandLine());
}

std::optional<pid_t> relaunch(const std::string& executable, std::vector<std::string> arguments) {
    // Keep the program name; only later arguments can be the login marker.
    if (arguments.size() > 1) {
        arguments.erase(std::remove(arguments.begin() + 1, arguments.end(), loginLaunchArgument),
                        arguments.end());
    }
    return startProcess(executable, arguments);
}

}  // namespace velmora::Permissions
