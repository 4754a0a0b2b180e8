#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "catalogue/catalogue_environment.hpp"
#include "catalogue/installed_app.hpp"

// Finding application bundles and reading one into an `InstalledApp`. Every operation reads the
// disk anew, keeps nothing between calls, throws nothing and may run on any thread.
namespace velmora::AppCatalog {

// Answers the allocated size of a bundle or folder when the caller already knows it, else
// nothing to have it measured. Called from many threads at once.
using KnownSize = std::function<std::optional<std::int64_t>(const std::string& path)>;

// A bundle as found in an application folder: its path (links resolved when it was reached
// through one) and the link in the application folder, if any.
struct BundleLocation {
    std::string url;
    std::optional<std::string> link;
};

// The bundles of the system application folder, then of the home's, each top level and one
// level into plain (non-link) folders. Hidden entries are skipped; entries come in byte order of
// their names; the same bundle reached twice is kept at its first occurrence.
std::vector<BundleLocation> bundleLocations(const CatalogueEnvironment& environment);

// The application at `url`; nothing when it is not a folder, is this program itself, or is a
// root-owned system application ("com.apple." identifier, no App Store receipt). The record has
// no leftovers; an empty identifier counts as none. `knownSize` may be empty.
std::optional<InstalledApp> readBundle(const CatalogueEnvironment& environment,
                                       const std::string& url,
                                       const std::optional<std::string>& link,
                                       const KnownSize& knownSize);

// The team identifier of the bundle's code signature; absent when there is none.
std::optional<std::string> teamIdentifier(const CatalogueEnvironment& environment,
                                          const std::string& url);

// The lowercased application groups of the bundle, of its "Contents/PlugIns" extensions and of
// its "Contents/Library/LoginItems" applications.
std::set<std::string> appGroups(const CatalogueEnvironment& environment, const std::string& url);

// Whether the current user may move the item without an administrator: its folder is writable
// and does not hold it by the sticky bit, and a folder item is itself writable. A link is judged
// as the link, whatever it leads to.
bool canRemoveWithoutAdmin(const CatalogueEnvironment& environment, const std::string& url);

// Allocated bytes of the regular files of the item: for a folder, those of every regular file
// below it, a hard-linked file counted at every path; for anything else, the item's own (a link
// as itself); 0 when missing. Links are not followed, unreadable folders are skipped and, as in
// every `FolderWalk`, a folder where another file system or a bind mount is attached is not
// entered. This differs on purpose from `allocatedSizeAt` (platform/allocated_size.hpp), which
// counts each hard-linked file once and every kind of file: these are the sizes the applications
// list shows, which add up the bundle's regular files path by path.
std::int64_t regularFilesAllocatedSize(const std::string& url);

// When the item was last used; absent when unknown.
std::optional<InstalledApp::Date> lastUsedDate(const CatalogueEnvironment& environment,
                                               const std::string& url);

// The name of the volume the item lies on when that is not the system volume: the component
// after "/Volumes/", "/mnt/", or "/media/<user>/" and "/run/media/<user>/" where Linux mounts
// removable volumes. Absent for anything else.
std::optional<std::string> volumeName(const std::string& url);

}  // namespace velmora::AppCatalog
