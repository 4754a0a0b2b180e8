#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/unprivileged_child.hpp"

namespace velmora::testing {

// Makes `path` a folder of another account (`nobodyID`) that this process may still write in,
// as a folder whose group the user shares may be written: mode 0777. Only root can hand a folder
// to another account, so false (and the test skips) when the tests do not run as root; CI runs
// them as root.
inline bool makeForeignFolder(const std::string& path) {
    if (::geteuid() != 0) {
        return false;
    }
    std::filesystem::create_directories(path);
    return ::chown(path.c_str(), nobodyID, nobodyID) == 0 && ::chmod(path.c_str(), 0777) == 0;
}

}  // namespace velmora::testing
