#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/app_catalog.hpp"
#include "catalogue/catalogue_environment.hpp"
#include "catalogue/installed_app.hpp"

// Flatpak apps: each installed in an installation folder (the user's or the system's) as
// app/<id>, with the deployment in use reached through app/<id>/current/active. Like the bundle
// operations these read the disk anew, keep nothing and may run on any thread.
namespace velmora::AppCatalog {

// An installed Flatpak app as found: app/<id> in an installation, and which installation.
struct FlatpakLocation {
    std::string url;  // <installation>/app/<id>
    std::string id;
    bool systemWide = false;

    bool operator==(const FlatpakLocation&) const = default;
};

// Whether `id` can name a Flatpak app: at most 255 bytes, at least three elements separated by
// ".", each of ASCII letters, digits, "_" (and "-" in the last) and not starting with a digit.
// Anything else is never passed on to `flatpak`.
bool isFlatpakID(std::string_view id);

// The apps of the user's installation, then of the system's, each in byte order of its id: the
// entries of app/ with a valid id and a deployment in use.
std::vector<FlatpakLocation> flatpakLocations(const CatalogueEnvironment& environment);

// The deployment in use of the app at `url` (app/<id>), links resolved; nothing when there is
// none or it lies outside `url`.
std::optional<std::string> flatpakDeployment(const std::string& url);

// The version of the newest release in an AppStream metainfo document: the first <release>
// element's "version" attribute inside <releases>. Nothing when there is none.
std::optional<std::string> metainfoReleaseVersion(std::string_view xml);

// The app as an `InstalledApp`: name and icon from the desktop entry its deployment exports
// (<id>.desktop, Name for `environment.locale`, the exported icon file of that Icon name, the
// scalable one else the largest), version from its metainfo, size the deployment's allocated
// bytes. `needsAdmin` for a system-wide app: flatpak asks for the administrator itself. Nothing
// when the app has no deployment in use any more.
std::optional<InstalledApp> readFlatpak(const CatalogueEnvironment& environment,
                                        const FlatpakLocation& location,
                                        const KnownSize& knownSize);

}  // namespace velmora::AppCatalog
