#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/installed_app.hpp"

namespace velmora {

// The banner after an application left: the bytes got back when some were erased for good
// (`erasedBytes` at least 1), else the bytes that went to the Trash with the advice to empty it.
std::string uninstallMessage(std::string_view appName, std::int64_t freedBytes,
                             std::int64_t erasedBytes);

// The same after an app left without going to the Trash (flatpak uninstalled it, or the user
// deleted it outright): its own `appBytes` came back at once, so only what it left behind can
// still be in the Trash (`freedBytes` moved there, `erasedBytes` of that deleted for good).
std::string uninstalledOutrightMessage(std::string_view appName, std::int64_t appBytes,
                                       std::int64_t freedBytes, std::int64_t erasedBytes);

// The same after an app that was gone before its uninstall began: none of its own bytes came
// back through it, only what it left behind (`freedBytes` to the Trash, `erasedBytes` of that
// deleted for good) can have.
std::string alreadyGoneMessage(std::string_view appName, std::int64_t freedBytes,
                               std::int64_t erasedBytes);

// The application to select after the list changed: `selected` while an application of `apps`
// has that URL, else the first application's, else nothing.
std::optional<std::string> keptSelection(const std::vector<InstalledApp>& apps,
                                         const std::optional<std::string>& selected);

}  // namespace velmora
