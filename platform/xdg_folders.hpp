#pragma once

#include <string>
#include <string_view>

namespace velmora {

// The per-user folders of the XDG base-directory rules. Velmora keeps its files in a "Velmora"
// folder inside them.

// $XDG_CONFIG_HOME, else the home's ".config".
std::string configHome();
// $XDG_DATA_HOME, else the home's ".local/share".
std::string dataHome();

// The rule itself, for tests: `value` when it is an absolute path (a relative one is ignored, as
// the rules require), else `home` + "/" + `fallback`. Trailing slashes are dropped.
std::string baseFolder(const char* value, std::string_view home, std::string_view fallback);

}  // namespace velmora
