#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/app_catalog.hpp"
#include "catalogue/catalogue_environment.hpp"
#include "catalogue/installed_app.hpp"
#include "catalogue/lowercase_names.hpp"

// The search for what an application keeps outside its bundle: name matching over a fixed table
// of places in the account's Library folder and the system's, plus the vendor's folders, the
// developer tools' known folders and the launchd jobs. Nothing here moves or deletes anything.
namespace velmora::AppCatalog {

// The 24 words that never identify an application by name ("app", "helper", "google", ...).
// Built once, on first use, from any thread.
const LowercaseNames& genericNames();

// At least 3 characters and not a generic word. `name` is lowercased.
bool isDistinctiveName(std::string_view name);

// The application's distinctive names, lowercased: its `name`, and for a bundle its information
// file's "CFBundleName", "CFBundleExecutable" and "CFBundleDisplayName" when they are strings,
// for a Flatpak the last element of its id, for an AppImage the name its file name gives.
LowercaseNames appNames(const InstalledApp& app);

// The match rules, each a test on one entry name. `id` is the application's lowercased bundle
// identifier; `names` its distinctive names.
bool matchesBundleID(std::string_view name, const std::optional<std::string>& id);
bool matchesNameOrBundleID(std::string_view name, const std::optional<std::string>& id,
                           const LowercaseNames& names);
bool matchesGroupContainer(std::string_view name, const std::optional<std::string>& id,
                           const InstalledApp& app);
bool matchesScripts(std::string_view name, const std::optional<std::string>& id,
                    const InstalledApp& app);
bool matchesPreferences(std::string_view name, const std::optional<std::string>& id);
bool matchesByHostPreferences(std::string_view name, const std::optional<std::string>& id);
bool matchesWithExtension(std::string_view name, const std::optional<std::string>& id,
                          std::string_view extension);
bool matchesWebStorage(std::string_view name, const std::optional<std::string>& id);
bool matchesPrefPane(std::string_view name, const LowercaseNames& names);

// False when the item's lowercased name is, or names, one of the extending identifiers (the
// lowercased bundle identifiers of other applications that extend this one's).
bool notOwnedByOthers(const std::string& url, std::span<const std::string> extending);

// Everything `app` keeps outside its bundle, larger first. `apps` is the whole catalogue (the
// application itself included); `knownSize` may be empty. Never fails: nothing found is an
// empty list.
std::vector<Leftover> leftovers(const CatalogueEnvironment& environment, const InstalledApp& app,
                                std::span<const InstalledApp> apps, const KnownSize& knownSize);

// Every Library folder the search lists, the launch-job folders included, in the order of its
// table: the account's own and the system's, as `environment` places them.
std::vector<std::string> searchedLibraryFolders(const CatalogueEnvironment& environment);

// The Linux folders the search takes items from: the XDG config, cache, data and state folders,
// the Flatpak apps' data folder and the system's autostart folder (the menu entries, icons and
// the account's autostart entries lie inside the first ones).
std::vector<std::string> searchedLinuxFolders(const CatalogueEnvironment& environment);

}  // namespace velmora::AppCatalog

namespace velmora {

namespace detail {
struct LeftoverSnapshot;
}

// One leftover search over a whole catalogue: lists the places and the launchd folders, reads
// every job file and every application's names once, then answers for each application in
// turn. `leftovers` may run on many threads at once. `apps` must outlive the search.
class LeftoverSearch {
  public:
    LeftoverSearch(const CatalogueEnvironment& environment, std::span<const InstalledApp> apps);
    ~LeftoverSearch();
    LeftoverSearch(const LeftoverSearch&) = delete;
    LeftoverSearch& operator=(const LeftoverSearch&) = delete;

    std::vector<Leftover> leftovers(const InstalledApp& app,
                                    const AppCatalog::KnownSize& knownSize) const;

  private:
    std::unique_ptr<const detail::LeftoverSnapshot> snapshot_;
};

}  // namespace velmora
