/*
 * Builds the complete application list in two parallel phases. The locations of bundles, AppImages
 * and Flatpaks are gathered first and read side by side into one array of slots; the slots left
 * empty are then dropped. The leftover search starts after that, since it is built from the
 * finished list, and its results are attached before the final sort.
 */
#include "catalogue/app_listing.hpp"

#include <tbb/parallel_for.h>

#include <algorithm>

#include "catalogue/app_image.hpp"
#include "catalogue/application_entries.hpp"
#include "catalogue/flatpak_app.hpp"
#include "catalogue/leftover_search.hpp"
#include "platform/file_path.hpp"

namespace velmora::AppCatalog {

std::vector<InstalledApp> installedApps(const CatalogueEnvironment& environment,
                                        const KnownSize& knownSize) {
    const std::vector<BundleLocation> bundles = bundleLocations(environment);
    const std::vector<BundleLocation> appImages = appImageLocations(environment);
    const std::vector<FlatpakLocation> flatpaks = flatpakLocations(environment);
    // The menu entries that integrated AppImages name them; read once for all of them.
    const std::vector<detail::DesktopEntryFacts> entries = detail::readEntryFolder(
        joinPath(environment.dataFolder(), "applications"), environment.locale);

    // Results land in their location's slot rather than in finishing order, so that equal
    // totals come out the same way every time: bundles, then AppImages, then Flatpaks.
    const std::size_t count = bundles.size() + appImages.size() + flatpaks.size();
    std::vector<std::optional<InstalledApp>> read(count);
    // A task writes to its own slot alone and the vector keeps its size, so no lock is needed. One
    // index runs over three lists: with 3 bundles and 2 AppImages, 4 is the second AppImage and 5
    // the first Flatpak.
    tbb::parallel_for(std::size_t{0}, count, [&](std::size_t i) {
        if (i < bundles.size()) {
            read[i] = readBundle(environment, bundles[i].url, bundles[i].link, knownSize);
        } else if (i < bundles.size() + appImages.size()) {
            const BundleLocation& location = appImages[i - bundles.size()];
            read[i] = readAppImage(environment, location.url, location.link, entries, knownSize);
        } else {
            read[i] = readFlatpak(environment, flatpaks[i - bundles.size() - appImages.size()],
                                  knownSize);
        }
    });
    std::vector<InstalledApp> apps;
    apps.reserve(read.size());
    for (std::optional<InstalledApp>& app : read) {
        if (app) {
            apps.push_back(std::move(*app));
        }
    }

    // Results wait here instead of going straight into the applications, because the tasks share
    // that list and must not change it while others read it.
    std::vector<std::vector<Leftover>> found(apps.size());
    {
        // The scope ends the search before the list it was built from is modified and reordered.
        const LeftoverSearch search(environment, apps);
        tbb::parallel_for(std::size_t{0}, apps.size(),
                          [&](std::size_t i) { found[i] = search.leftovers(apps[i], knownSize); });
    }
    for (std::size_t i = 0; i < apps.size(); ++i) {
        apps[i].leftovers = std::move(found[i]);
    }
    std::stable_sort(apps.begin(), apps.end(), InstalledApp::largerTotalFirst);
    return apps;
}

}  // namespace velmora::AppCatalog
