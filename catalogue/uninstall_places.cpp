/*
 * Gathers the places an uninstall may take items from, then tests paths against them as text,
 * without touching the disk. Folders admit what lies below them, while items must match exactly.
 */
#include "catalogue/uninstall_places.hpp"

#include <algorithm>

#include "catalogue/launch_items.hpp"
#include "catalogue/leftover_search.hpp"
#include "platform/file_path.hpp"

namespace velmora {

UninstallPlaces UninstallPlaces::of(const CatalogueEnvironment& environment) {
    UninstallPlaces places;
    places.folders = {environment.systemApplicationsFolder, environment.userApplicationsFolder()};
    for (std::string& folder : AppCatalog::searchedLibraryFolders(environment)) {
        places.folders.push_back(std::move(folder));
    }
    // AppImages where they are kept (the home's Applications folder is already in), and the
    // folders where Linux programs keep their files.
    for (std::string& folder : environment.appImageFolders()) {
        if (folder != environment.userApplicationsFolder()) {
            places.folders.push_back(std::move(folder));
        }
    }
    for (std::string& folder : AppCatalog::searchedLinuxFolders(environment)) {
        places.folders.push_back(std::move(folder));
    }
    for (const AppCatalog::KnownFolder& known : AppCatalog::everyKnownFolder()) {
        // For "~/.tool", substr(2) leaves ".tool" to be joined to the home; other paths are taken
        // as written.
        places.items.push_back(known.path.starts_with("~/")
                                   ? joinPath(environment.home, known.path.substr(2))
                                   : std::string(known.path));
    }
    return places;
}

bool UninstallPlaces::holds(std::string_view path) const {
    // Needed before any prefix test: "/opt/a/../b" starts with "/opt/a/" yet names something
    // outside it.
    if (!isNormalisedAbsolutePath(path)) {
        return false;
    }
    const auto inside = [&](const std::string& folder) {
        // The size test keeps the index below within `path` and demands a name after the slash.
        // For folder "/opt/a", "/opt/a/x" passes (8 > 7), but "/opt/a/" and "/opt/ab/x" do not.
        return path.size() > folder.size() + 1 && path.starts_with(folder) &&
               path[folder.size()] == '/';
    };
    return std::any_of(folders.begin(), folders.end(), inside) ||
           std::find(items.begin(), items.end(), path) != items.end();
}

}  // namespace velmora
