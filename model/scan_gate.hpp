#pragma once

#include <string_view>

namespace velmora {

// Whether a scan of `target` needs the access to other users' and the system's folders that the
// disk-access gate asks about: `target` is "/" or a folder above `home`. An account reads all of
// its own home, so the home itself and everything in it pass. Both paths are compared in their
// standardized form, whole component by whole component ("/home/an" is not above "/home/ann").
bool needsFullDiskAccess(std::string_view target, std::string_view home);

// Whether `path` is `folder` or lies inside it, compared whole component by whole component on
// the standardized forms: "/mnt/data" holds "/mnt/data/x" but not "/mnt/data2/x"; "/" holds
// every absolute path.
bool isAtOrInside(std::string_view path, std::string_view folder);

}  // namespace velmora
