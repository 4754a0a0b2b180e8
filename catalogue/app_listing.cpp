#include "catalogue/app_listing.hpp"

#include <tbb/parallel_for.h>

#include <algorithm>

#include "catalogue/leftover_search.hpp"

namespace velmora::AppCatalog {

std::vector<InstalledApp> installedApps(const CatalogueEnvironment& environment,
                                        const KnownSize& knownSize) {
    const std::vector<BundleLocation> locations = bundleLocations(environment);

    // Results land in their location's slot rather than in finishing order, so that equal
    // totals come out the same way every time.
    std::vector<std::optional<InstalledApp>> read(locations.size());
    tbb::parallel_for(std::size_t{0}, locations.size(), [&](std::size_t i) {
        read[i] = readBundle(environment, locations[i].url, locations[i].link, knownSize);
    });
    std::vector<InstalledApp> apps;
    apps.reserve(read.size());
    for (std::optional<InstalledApp>& app : read) {
        if (app) {
            apps.push_back(std::move(*app));
        }
    }

    std::vector<std::vector<Leftover>> found(apps.size());
    {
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
