/*
 * Decides whether a launchd job or a running process belongs to an app, and holds the fixed
 * folders and notes of two developer tools. A job file is first reduced to its facts, which are
 * then judged by path, by helper name and at last by bundle identifier; the leftover search keeps
 * these facts and judges many apps against them. A process is judged by rules that depend on the
 * app's kind. Paths of bundles and jobs are compared in canonical form, so differently composed
 * Unicode spellings still match.
 */
#include "catalogue/launch_items.hpp"

#include <algorithm>

#include "catalogue/catalogue_paths.hpp"
#include "catalogue/environment_services.hpp"
#include "catalogue/name_text.hpp"
#include "catalogue/property_list.hpp"
#include "platform/file_path.hpp"
#include "platform/localized.hpp"
#include "platform/unicode_text.hpp"

namespace velmora {
namespace {

constexpr std::string_view xcodeID = "com.apple.dt.Xcode";
constexpr std::string_view androidStudioID = "com.google.android.studio";

constexpr AppCatalog::KnownFolder xcodeFolders[] = {
    {"~/Library/Developer/Xcode", false},        {"~/Library/Developer/CoreSimulator", false},
    {"~/Library/Developer/XCPGDevices", false},  {"~/Library/Developer/XCTestDevices", false},
    {"~/Library/Developer/DVTDownloads", false},
};

// All optional, and the note in `sharedNote` tells the user they are unchecked; the flags and that
// text must change together.
constexpr AppCatalog::KnownFolder androidStudioFolders[] = {
    {"~/Library/Android", true},
    {"~/.android", true},
    {"~/.gradle", true},
};

// The whole identifier has to match, so one that merely begins with the tool's does not count, nor
// does an absent one.
bool isTool(const std::optional<std::string>& bundleID, std::string_view tool) {
    return bundleID && canonicallyEqual(*bundleID, tool);
}

// Whether `path` is `folder` itself or lies inside it, compared as whole characters.
bool isAtOrInside(std::string_view path, std::string_view folder) {
    const std::string canonicalPath = canonicalForm(path);
    const std::string canonicalFolder = canonicalForm(folder);
    // The added "/" ends the folder's name: "/Apps/Tool.app/Contents" is inside "/Apps/Tool.app",
    // while "/Apps/Tool.app2" is not.
    return canonicalPath == canonicalFolder ||
           detail::hasCharacterPrefix(canonicalPath, canonicalFolder + "/");
}

}  // namespace

namespace detail {

std::optional<JobFacts> readJobFacts(const std::string& jobFile) {
    const std::optional<PropertyList> job = PropertyList::readDictionary(jobFile);
    if (!job) {
        return std::nullopt;
    }
    JobFacts facts;
    // `ProgramArguments` is consulted only when `Program` gives no string. With neither, the
    // program stays empty, and only the associated identifiers can still tie the job to an app.
    if (auto program = job->string("Program")) {
        facts.program = std::move(*program);
    } else if (auto arguments = job->strings("ProgramArguments");
               arguments && !arguments->empty()) {
        facts.program = std::move(arguments->front());
    }
    // Converted once here; `jobBelongs` relies on it and converts only the paths it compares with.
    facts.program = canonicalForm(facts.program);
    facts.associatedBundleIdentifiers = job->strings("AssociatedBundleIdentifiers");
    return facts;
}

bool jobBelongs(const CatalogueEnvironment& environment, const JobFacts& job,
                const InstalledApp& app, const LowercaseNames& names) {
    // The closing "/" is part of the prefix, so a program in a neighbouring folder whose name
    // merely starts like the bundle's does not match.
    if (hasCharacterPrefix(job.program, canonicalForm(app.url + "/"))) {
        return true;
    }
    if (app.link && hasCharacterPrefix(job.program, canonicalForm(*app.link + "/"))) {
        return true;
    }
    const std::string helpers =
        canonicalForm(joinPath(environment.systemLibraryFolder, "PrivilegedHelperTools/"));
    if (hasCharacterPrefix(job.program, helpers)) {
        std::string_view rest = std::string_view(job.program).substr(helpers.size());
        // `find_first_not_of` gives `npos` when nothing but slashes is left; the `min` keeps
        // `remove_prefix` within the view, which then becomes empty.
        rest.remove_prefix(std::min(rest.find_first_not_of('/'), rest.size()));
        if (!rest.empty()) {
            const std::string_view tool = rest.substr(0, rest.find('/'));
            // Final for a program in the helper folder: its first path element must be one of the
            // app's names, and the associated identifiers are not looked at.
            // "PrivilegedHelperTools/Tool/run" is judged by "tool".
            return names.contains(lowercased(tool));
        }
    }
    if (job.associatedBundleIdentifiers && app.bundleID) {
        return std::any_of(
            job.associatedBundleIdentifiers->begin(), job.associatedBundleIdentifiers->end(),
            [&](const std::string& id) { return canonicallyEqual(id, *app.bundleID); });
    }
    return false;
}

}  // namespace detail

namespace AppCatalog {

bool launchItemBelongs(const CatalogueEnvironment& environment, const std::string& jobFile,
                       const InstalledApp& app, const LowercaseNames& names) {
    // Reads the file on each call; to judge many apps against one job, read its facts once and
    // call `jobBelongs`.
    const std::optional<detail::JobFacts> job = detail::readJobFacts(jobFile);
    return job && detail::jobBelongs(environment, *job, app, names);
}

std::span<const KnownFolder> knownFolders(const std::optional<std::string>& bundleID) {
    if (isTool(bundleID, xcodeID)) {
        // The span refers to a constant array with static lifetime, so callers may keep it.
        return xcodeFolders;
    }
    if (isTool(bundleID, androidStudioID)) {
        return androidStudioFolders;
    }
    return {};
}

std::vector<KnownFolder> everyKnownFolder() {
    std::vector<KnownFolder> folders(std::begin(xcodeFolders), std::end(xcodeFolders));
    folders.insert(folders.end(), std::begin(androidStudioFolders), std::end(androidStudioFolders));
    return folders;
}

std::optional<std::string> sharedNote(const InstalledApp& app) {
    if (isTool(app.bundleID, xcodeID)) {
        return std::string(
            localized("The simulators Xcode downloaded are kept by macOS. Remove them in Xcode > "
                      "Settings > Components before uninstalling Xcode."));
    }
    if (isTool(app.bundleID, androidStudioID)) {
        return std::string(
            localized("The Android SDK and emulators are unchecked because other tools, like "
                      "Flutter, may use them."));
    }
    return std::nullopt;
}

std::vector<RunningApplication> runningInstances(const CatalogueEnvironment& environment,
                                                 const InstalledApp& app) {
    std::vector<RunningApplication> instances;
    for (RunningApplication& running :
         detail::runningApplicationsOf(environment).runningApplications()) {
        if (isInstance(environment, running, app)) {
            // Moved only after `isInstance` has read the record, which is not used again here.
            instances.push_back(std::move(running));
        }
    }
    return instances;
}

bool isInstance(const CatalogueEnvironment& environment, const RunningApplication& running,
                const InstalledApp& app) {
    // Comes before all other tests, since this program may itself run from the bundle or carry the
    // identifier being looked for.
    if (running.processIdentifier == environment.ownProcessID) {
        return false;
    }
    switch (app.kind) {
        case InstalledApp::Kind::appImage:
            // The program usually runs from a mount of the file's contents, and then only its
            // environment still names the file; one started by an extracting runtime, or the
            // file run as an ordinary ELF program, has the file itself as its executable.
            return (running.appImage && (*running.appImage == app.url ||
                                         (app.link && *running.appImage == *app.link))) ||
                   running.executable == app.url;
        case InstalledApp::Kind::userFlatpak:
        case InstalledApp::Kind::systemFlatpak:
            // Only the id is compared, not the installation: a running app counts for both the
            // user's and the system's copy of the same id.
            return running.flatpakID && app.bundleID && *running.flatpakID == *app.bundleID;
        case InstalledApp::Kind::bundle:
            break;
    }
    // A bundle path that does not match is no refusal: the identifier below still decides, so a
    // copy started from another folder counts as an instance.
    if (running.bundleURL) {
        if (isAtOrInside(*running.bundleURL, app.url) ||
            (app.link && isAtOrInside(*running.bundleURL, *app.link))) {
            return true;
        }
    }
    // Both identifiers must be present; two absent ones are not a match.
    return app.bundleID && running.bundleIdentifier &&
           canonicallyEqual(*running.bundleIdentifier, *app.bundleID);
}

}  // namespace AppCatalog
}  // namespace velmora
