#pragma once

#include <string>

namespace velmora {

// Whether the folder at this path is the top of a mounted file system: the kernel's mount-root
// flag where it reports one, else a device different from its parent's. "/" always is.
bool isMountRoot(const std::string& path);

// The top of the mounted file system holding a folder: the longest leading part of the path that
// is a mount root. `resolvedFolder` must be absolute, normalised and free of links.
std::string mountRootOf(const std::string& resolvedFolder);

}  // namespace velmora
