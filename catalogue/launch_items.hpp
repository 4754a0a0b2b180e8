#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue_environment.hpp"
#include "catalogue/installed_app.hpp"
#include "catalogue/lowercase_names.hpp"

// Launch items, the developer tools' known folders and notes, and running instances: small
// stateless services beside the leftover search.
namespace velmora::AppCatalog {

// Whether a launchd job file belongs to the application, judged by the program it runs and the
// bundles it names. `names` are the application's distinctive names (`appNames`). An unreadable
// job, or one that is not a dictionary, belongs to nobody.
bool launchItemBelongs(const CatalogueEnvironment& environment, const std::string& jobFile,
                       const InstalledApp& app, const LowercaseNames& names);

// A folder a developer tool keeps outside the usual places; "~/" paths are in the home folder.
// Optional folders may serve other tools and are offered unchecked.
struct KnownFolder {
    std::string_view path;
    bool optional = false;
};

// The known folders of the tool with exactly this bundle identifier; empty for any other.
std::span<const KnownFolder> knownFolders(const std::optional<std::string>& bundleID);

// The known folders of every tool that has some.
std::vector<KnownFolder> everyKnownFolder();

// The note shown beside the leftovers of those same tools, localised; absent for other apps.
std::optional<std::string> sharedNote(const InstalledApp& app);

// The running applications that are instances of `app`, in the order the system lists them.
std::vector<RunningApplication> runningInstances(const CatalogueEnvironment& environment,
                                                 const InstalledApp& app);

// Whether `running` is an instance of `app`. Of a bundle: its bundle is the application's bundle,
// lies inside it, or lies at or inside the link it was found through; or it reports the same
// identifier. Of an AppImage: its environment names the file (or the link it was found
// through). Of a Flatpak: its sandbox names the app's id. This program's own process never is.
bool isInstance(const CatalogueEnvironment& environment, const RunningApplication& running,
                const InstalledApp& app);

}  // namespace velmora::AppCatalog

namespace velmora::detail {

// What a launchd job file says about the program it runs, read once so that many
// applications can be judged against it.
struct JobFacts {
    std::string program;  // "Program", else the first of "ProgramArguments", else empty
    std::optional<std::vector<std::string>> associatedBundleIdentifiers;
};

// The facts of a job file; nothing when it cannot be read or is not a dictionary.
std::optional<JobFacts> readJobFacts(const std::string& jobFile);

bool jobBelongs(const CatalogueEnvironment& environment, const JobFacts& job,
                const InstalledApp& app, const LowercaseNames& names);

}  // namespace velmora::detail
