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

// What may sit where the program keeps a file of its own (a store, a cache, the autostart entry):
// every such file is tested over each.
enum class HostilePlace {
    fifo,                       // the file a FIFO: an open for reading waits for a writer
    linkToDevZero,              // the file a link to /dev/zero: reading never ends
    folderLinkedIntoAnAccount,  // the folder a link into another account's folder (`elsewhere`)
};

inline const char* describe(HostilePlace place) {
    switch (place) {
        case HostilePlace::fifo:
            return "a FIFO";
        case HostilePlace::linkToDevZero:
            return "a link to /dev/zero";
        case HostilePlace::folderLinkedIntoAnAccount:
            return "the folder a link into another account's folder";
    }
    return "";
}

// Makes `folder`/`name` as `place`; `elsewhere` is where the other account's folder goes. False
// when the place cannot be made here (another account's folder needs root).
inline bool makeHostilePlace(HostilePlace place, const std::string& folder, const std::string& name,
                             const std::string& elsewhere) {
    if (place == HostilePlace::folderLinkedIntoAnAccount) {
        std::filesystem::create_directories(std::filesystem::path(folder).parent_path());
        return makeForeignFolder(elsewhere) && ::symlink(elsewhere.c_str(), folder.c_str()) == 0;
    }
    std::filesystem::create_directories(folder);
    const std::string file = folder + "/" + name;
    return place == HostilePlace::fifo ? ::mkfifo(file.c_str(), 0600) == 0
                                       : ::symlink("/dev/zero", file.c_str()) == 0;
}

}  // namespace velmora::testing
