#pragma once

#include <vector>

#include "catalogue/app_catalog.hpp"
#include "catalogue/catalogue_environment.hpp"
#include "catalogue/installed_app.hpp"

namespace velmora::AppCatalog {

// The uninstaller's list: every bundle of the application folders, every AppImage and every
// Flatpak app read into an `InstalledApp` with its leftovers, larger total first. Both phases
// (reading the bundles, then searching each application's leftovers with the whole list at hand)
// run in parallel on the shared worker pool; the call blocks until both are done and is not
// cancellable. The order is the same on every call over the same disk: equal totals keep the order
// the bundles were found in. `knownSize` may be empty; it is called from many threads at once.
std::vector<InstalledApp> installedApps(const CatalogueEnvironment& environment,
                                        const KnownSize& knownSize);

}  // namespace velmora::AppCatalog
