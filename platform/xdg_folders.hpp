#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The per-user folders of the XDG base-directory rules. Velmora keeps its files in a "Velmora"
// folder inside them.

// $XDG_CONFIG_HOME, else the home's ".config".
std::string configHome();
// $XDG_DATA_HOME, else the home's ".local/share".
std::string dataHome();
// $XDG_CACHE_HOME, else the home's ".cache".
std::string cacheHome();

// The rule itself, for tests: `value` when it is an absolute path (a relative one is ignored, as
// the rules require), else `home` + "/" + `fallback`. Trailing slashes are dropped.
std::string baseFolder(const char* value, std::string_view home, std::string_view fallback);

// $XDG_DATA_DIRS, the shared data folders in order of preference, else /usr/local/share and
// /usr/share.
std::vector<std::string> dataDirs();
// The rule itself, for tests: the absolute entries of the colon-separated `value` (relative
// ones are ignored), else the two defaults.
std::vector<std::string> dataDirsFrom(const char* value);

// A user folder as user-dirs.dirs in `configHome` names it: `name` is the key's middle
// ("DOWNLOAD" for `XDG_DOWNLOAD_DIR=`), with "$HOME/..." or an absolute path; the last such line
// wins. Else `home` + "/" + `fallback`. A line naming the home itself (the folder turned off)
// also gives the default.
std::string userFolder(std::string_view configHome, std::string_view home, std::string_view name,
                       std::string_view fallback);
// The user's Videos folder (`XDG_VIDEOS_DIR`, else `home` + "/Videos").
std::string videosFolder(std::string_view configHome, std::string_view home);

}  // namespace velmora
