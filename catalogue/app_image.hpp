#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/app_catalog.hpp"
#include "catalogue/application_entries.hpp"
#include "catalogue/catalogue_environment.hpp"
#include "catalogue/installed_app.hpp"

// AppImages: one self-contained program file each, kept where a user keeps programs. Like the
// bundle operations these read the disk anew, keep nothing and may run on any thread.
namespace velmora::AppCatalog {

// Whether the item at `path` (links followed) is a regular file with the ELF header and the
// AppImage mark after it: bytes 8 to 10 are "AI" and the format's type, 1 or 2.
bool isAppImage(const std::string& path);

// The AppImages in `environment.appImageFolders()`, each folder's top level and one level into
// plain (non-link) subfolders; hidden entries are skipped. A link to an AppImage gives the file
// (links resolved) with the link; the same file reached twice is kept at its first occurrence;
// this program's own AppImage is left out.
std::vector<BundleLocation> appImageLocations(const CatalogueEnvironment& environment);

// A name and version read from an AppImage's file name: the extension ".AppImage" (any case)
// dropped, then split where a "-" or "_" is followed by a digit, or by "v" and a digit
// ("Obsidian-1.5.3.AppImage" → "Obsidian", "1.5.3"), with a trailing architecture or platform
// word ("-x86_64", "-linux", ...) dropped from the version.
struct AppImageFileName {
    std::string name;
    std::optional<std::string> version;

    bool operator==(const AppImageFileName&) const = default;
};
AppImageFileName appImageFileName(std::string_view fileName);

// The AppImage at `url` as an `InstalledApp`. Its name, version, id and icon come from the
// first of `entries` that starts it (the entry that integrated it into the menu): its
// X-AppImage-Name or Name, X-AppImage-Version, entry id and Icon; else from the file name, with
// the lowercased name as the id when that name is distinctive (a generic word identifies
// nothing). Nothing when the file is no longer an AppImage.
std::optional<InstalledApp> readAppImage(const CatalogueEnvironment& environment,
                                         const std::string& url,
                                         const std::optional<std::string>& link,
                                         std::span<const detail::DesktopEntryFacts> entries,
                                         const KnownSize& knownSize);

}  // namespace velmora::AppCatalog
