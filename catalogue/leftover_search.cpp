#include "catalogue/leftover_search.hpp"
#include "platform/standardized_path.hpp"

#include <sys/stat.h>
#include <tbb/parallel_for.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

#include "catalogue/app_image.hpp"
#include "catalogue/application_entries.hpp"
#include "catalogue/catalogue_paths.hpp"
#include "catalogue/launch_items.hpp"
#include "catalogue/leftover_rules.hpp"
#include "catalogue/name_text.hpp"
#include "catalogue/property_list.hpp"
#include "platform/file_path.hpp"
#include "platform/unicode_text.hpp"

namespace velmora {
namespace {

using detail::AppFacts;
using detail::EntryName;
using Kind = Leftover::Kind;

enum class Rule {
    nameOrBundleID,
    bundleID,
    groupContainer,
    preferences,
    byHostPreferences,
    savedState,
    webStorage,
    cookies,
    scripts,
    prefPane,
};

// Where a place lies: the account's or the system's Library folder (searched for bundles only),
// or one of the folders where Linux programs keep their files (searched for every app).
enum class Library { user, system, config, cache, data, state, flatpakData };

bool isMacLibrary(Library library) {
    return library == Library::user || library == Library::system;
}

// One folder the search lists, the kind given to what is found there and the rule an entry's
// name must pass. The table's order is the order of the search. An empty `folder` is the
// library folder itself.
struct Place {
    Library library;
    std::string_view folder;
    Kind kind;
    Rule match;
};

constexpr Place places[] = {
    {Library::user, "Application Support", Kind::support, Rule::nameOrBundleID},
    {Library::user, "Containers", Kind::container, Rule::bundleID},
    {Library::user, "Group Containers", Kind::groupContainer, Rule::groupContainer},
    {Library::user, "Caches", Kind::cache, Rule::nameOrBundleID},
    {Library::user, "Preferences", Kind::preferences, Rule::preferences},
    {Library::user, "Preferences/ByHost", Kind::preferences, Rule::byHostPreferences},
    {Library::user, "Saved Application State", Kind::savedState, Rule::savedState},
    {Library::user, "HTTPStorages", Kind::webData, Rule::webStorage},
    {Library::user, "WebKit", Kind::webData, Rule::bundleID},
    {Library::user, "Cookies", Kind::webData, Rule::cookies},
    {Library::user, "Logs", Kind::logs, Rule::nameOrBundleID},
    {Library::user, "Application Scripts", Kind::scripts, Rule::scripts},
    {Library::user, "PreferencePanes", Kind::prefPane, Rule::prefPane},
    {Library::system, "Application Support", Kind::support, Rule::nameOrBundleID},
    {Library::system, "Caches", Kind::cache, Rule::bundleID},  // no name matching here
    {Library::system, "Preferences", Kind::preferences, Rule::preferences},
    {Library::system, "PrivilegedHelperTools", Kind::helper, Rule::nameOrBundleID},
    {Library::system, "PreferencePanes", Kind::prefPane, Rule::prefPane},
    {Library::config, "", Kind::preferences, Rule::nameOrBundleID},
    {Library::cache, "", Kind::cache, Rule::nameOrBundleID},
    {Library::data, "", Kind::support, Rule::nameOrBundleID},
    // History, logs and recent lists kept between runs: an app's data, not its windows' state.
    {Library::state, "", Kind::support, Rule::nameOrBundleID},
    {Library::flatpakData, "", Kind::container, Rule::bundleID},
};

// The vendor folders of step three: the account's Library ones, and their Linux counterparts.
constexpr struct {
    Library library;
    std::string_view folder;
    Kind kind;
} vendorPlaces[] = {
    {Library::user, "Application Support", Kind::support},
    {Library::user, "Caches", Kind::cache},
    {Library::config, "", Kind::preferences},
    {Library::data, "", Kind::support},
    {Library::cache, "", Kind::cache},
};

// Entries of the Linux folders that hold other places of this search, the Flatpak
// installation or the Trash: never an application's own, whatever it is called.
bool isStructural(Library library, std::string_view name) {
    switch (library) {
        case Library::config:
            return name == "autostart";
        case Library::data:
            return name == "flatpak" || name == "applications" || name == "icons" ||
                   name == "Trash";
        case Library::cache:
            return name == "flatpak";
        default:
            return false;
    }
}

constexpr struct {
    Library library;
    std::string_view folder;
} launchFolders[] = {
    {Library::user, "LaunchAgents"},
    {Library::system, "LaunchAgents"},
    {Library::system, "LaunchDaemons"},
};

constexpr std::string_view genericWords[] = {
    "app",      "apps",        "application", "helper",     "launcher", "updater",
    "update",   "agent",       "service",     "desktop",    "mac",      "macos",
    "apple",    "data",        "cache",       "caches",     "logs",     "support",
    "settings", "preferences", "plugins",     "extensions", "google",   "microsoft",
};

bool passes(Rule rule, const EntryName& entry, const AppFacts& facts) {
    switch (rule) {
        case Rule::nameOrBundleID:
            return detail::nameOrBundleIDMatch(entry.lowered, facts);
        case Rule::bundleID:
            return detail::bundleIDMatch(entry.lowered, facts.id, facts.reach);
        case Rule::groupContainer:
            return detail::groupContainerMatch(entry.lowered, facts);
        case Rule::preferences:
            return detail::preferencesMatch(entry, facts.id, facts.reach);
        case Rule::byHostPreferences:
            return detail::byHostPreferencesMatch(entry, facts.id, facts.reach);
        case Rule::savedState:
            return detail::extensionMatch(entry, facts.id, ".savedState", facts.reach);
        case Rule::webStorage:
            return detail::webStorageMatch(entry, facts.id, facts.reach);
        case Rule::cookies:
            return detail::extensionMatch(entry, facts.id, ".binarycookies", facts.reach);
        case Rule::scripts:
            return detail::scriptsMatch(entry.lowered, facts);
        case Rule::prefPane:
            return detail::prefPaneMatch(entry, facts.names);
    }
    return false;
}

std::optional<std::string> loweredOrNothing(const std::optional<std::string>& text) {
    return text ? std::optional<std::string>(lowercased(*text)) : std::nullopt;
}

std::string folderOf(const CatalogueEnvironment& environment, Library library) {
    switch (library) {
        case Library::user:
            return environment.userLibraryFolder();
        case Library::system:
            return environment.systemLibraryFolder;
        case Library::config:
            return environment.configFolder();
        case Library::cache:
            return environment.cacheFolder();
        case Library::data:
            return environment.dataFolder();
        case Library::state:
            return environment.stateFolder();
        case Library::flatpakData:
            return environment.flatpakDataFolder();
    }
    return {};
}

// The icon files of an icon folder: those directly in it, and those of its themes' size and
// context folders (<theme>/<size>/<context>/<file>), the layout of every icon theme.
std::vector<std::pair<std::string, std::string>> iconFiles(const std::string& folder) {
    std::vector<std::pair<std::string, std::string>> files;
    const auto addFile = [&](const std::string& inFolder, const std::string& name) {
        files.emplace_back(joinPath(inFolder, name),
                           lowercased(detail::deletingPathExtension(name)));
    };
    const auto subfolders = [](const std::string& parent) {
        std::vector<std::string> found;
        for (const std::string& name : detail::folderEntries(parent, true)) {
            const std::string path = joinPath(parent, name);
            if (detail::itemTypeOf(path) == detail::ItemType::directory) {
                found.push_back(path);
            }
        }
        return found;
    };
    for (const std::string& name : detail::folderEntries(folder, true)) {
        const std::string path = joinPath(folder, name);
        if (detail::itemTypeOf(path) != detail::ItemType::directory) {
            addFile(folder, name);
            continue;
        }
        for (const std::string& size : subfolders(path)) {
            for (const std::string& context : subfolders(size)) {
                for (const std::string& file : detail::folderEntries(context, true)) {
                    addFile(context, file);
                }
            }
        }
    }
    return files;
}

// A folder reached through a link into one another account owns (~/.var/app linked to someone
// else's): what lies there is not this user's to list, measure or remove.
bool leadsToAnotherAccount(const std::string& folder) {
    const std::optional<std::string> real = resolvedPath(folder);
    struct stat info {};
    return real && *real != folder && ::stat(real->c_str(), &info) == 0 &&
           info.st_uid != ::geteuid();
}

std::vector<EntryName> entryNames(const std::string& folder) {
    std::vector<EntryName> entries;
    for (const std::string& name : detail::folderEntries(folder, false)) {
        entries.push_back(EntryName::of(name));
    }
    return entries;
}

}  // namespace

namespace AppCatalog {

const LowercaseNames& genericNames() {
    static const LowercaseNames names(std::begin(genericWords), std::end(genericWords));
    return names;
}

bool isDistinctiveName(std::string_view name) {
    return detail::characterCount(name) >= 3 && !genericNames().contains(name);
}

LowercaseNames appNames(const InstalledApp& app) {
    std::vector<std::string> candidates{lowercased(app.name)};
    // What stands for the information file's names: the last element of a Flatpak's id
    // ("gimp" of org.gimp.GIMP), the name in an AppImage's file name.
    if (app.isFlatpak() && app.bundleID) {
        candidates.push_back(lowercased(app.bundleID->substr(app.bundleID->rfind('.') + 1)));
    } else if (app.kind == InstalledApp::Kind::appImage) {
        candidates.push_back(lowercased(appImageFileName(lastPathComponent(app.url)).name));
    }
    if (app.kind == InstalledApp::Kind::bundle &&
        detail::resolvedTypeOf(app.url) == detail::ItemType::directory) {
        if (auto info = PropertyList::readDictionary(joinPath(app.url, "Contents/Info.plist"))) {
            for (const char* key : {"CFBundleName", "CFBundleExecutable", "CFBundleDisplayName"}) {
                if (auto value = info->string(key)) {
                    candidates.push_back(lowercased(*value));
                }
            }
        }
    }
    LowercaseNames names;
    for (std::string& candidate : candidates) {
        if (isDistinctiveName(candidate)) {
            names.insert(std::move(candidate));
        }
    }
    return names;
}

std::vector<std::string> searchedLibraryFolders(const CatalogueEnvironment& environment) {
    std::vector<std::string> folders;
    for (const Place& place : places) {
        if (isMacLibrary(place.library)) {
            folders.push_back(joinPath(folderOf(environment, place.library), place.folder));
        }
    }
    for (const auto& [library, name] : launchFolders) {
        folders.push_back(joinPath(folderOf(environment, library), name));
    }
    return folders;
}

std::vector<std::string> searchedLinuxFolders(const CatalogueEnvironment& environment) {
    return {environment.configFolder(),      environment.cacheFolder(),
            environment.dataFolder(),        environment.stateFolder(),
            environment.flatpakDataFolder(), environment.systemAutostartFolder};
}

}  // namespace AppCatalog
}  // namespace velmora

namespace velmora {

namespace detail {

struct LeftoverSnapshot {
    struct Job {
        std::string url;
        std::string loweredStem;  // the name less ".plist", lowercased
        std::optional<detail::JobFacts> facts;
    };

    CatalogueEnvironment environment;
    std::span<const InstalledApp> apps;
    std::vector<LowercaseNames> names;                   // per application
    std::vector<std::optional<std::string>> loweredIDs;  // per application
    std::unordered_map<std::string, std::size_t> indexByURL;
    std::map<std::string, std::vector<EntryName>> folders;  // each place's folder, listed once
    std::vector<Job> jobs;

    std::string libraryFolder(Library library) const { return folderOf(environment, library); }

    std::string placeFolder(Library library, std::string_view folder) const {
        return folder.empty() ? libraryFolder(library) : joinPath(libraryFolder(library), folder);
    }

    // Every desktop entry of the three entry folders and every icon file of the account's icon
    // folder, read once.
    std::vector<detail::DesktopEntryFacts> menuEntries;
    std::vector<detail::DesktopEntryFacts> userAutostart;
    std::vector<detail::DesktopEntryFacts> systemAutostart;
    struct IconFile {
        std::string path;
        std::string loweredStem;  // the name less its extension, lowercased
    };
    std::vector<IconFile> icons;
    // The links in the folders where programs are kept (AppImage folders), with what each leads
    // to: a command that starts an application is one of its leftovers.
    struct ProgramLink {
        std::string path;
        std::string target;
    };
    std::vector<ProgramLink> programLinks;
};

}  // namespace detail

namespace {

using Snapshot = detail::LeftoverSnapshot;

// One entry per path: a path found again takes the later kind. Ordered by path, so records of
// equal size come out the same way every time.
struct Findings {
    std::map<std::string, Kind> kinds;
    std::set<std::string> optional;
    // Found by their name alone (not by what they run): another program naming one of these
    // keeps it.
    std::set<std::string> byName;

    void add(const std::string& path, Kind kind) { kinds[path] = kind; }
    void addByName(const std::string& path, Kind kind) {
        kinds[path] = kind;
        byName.insert(path);
    }
};

// Whether a lowercased id is a reverse-domain identifier ("org.gimp.gimp"): only such an id
// makes a folder starting with it and a separator the app's. A plain word taken from a file name
// ("skylark") would claim "skylark-backup", another program's folder.
bool isReverseDomainID(const InstalledApp& app, const std::string& loweredID) {
    if (app.kind == InstalledApp::Kind::appImage &&
        loweredID == lowercased(AppCatalog::appImageFileName(lastPathComponent(app.url)).name)) {
        return false;
    }
    const std::size_t dot = loweredID.find('.');
    return dot != std::string::npos && dot > 0 && dot + 1 < loweredID.size();
}

// What one application is looked for by: its names, and its id either as a prefix (a reverse-
// domain id) or as one more exact name (a name-derived one).
struct AppKey {
    LowercaseNames names;
    std::optional<std::string> id;        // every lowercased id, for notes and extensions
    std::optional<std::string> prefixID;  // the id the prefix rules may use
    std::optional<std::string> teamID;

    bool matchesID(std::string_view lowered) const {
        return detail::bundleIDMatch(lowered, prefixID) || (id && !prefixID && lowered == *id);
    }
};

AppKey keyOf(const Snapshot& snapshot, const InstalledApp& app) {
    const auto known = snapshot.indexByURL.find(app.url);
    const bool listed = known != snapshot.indexByURL.end();
    AppKey key;
    key.names = listed ? snapshot.names[known->second] : AppCatalog::appNames(app);
    key.id = listed ? snapshot.loweredIDs[known->second] : loweredOrNothing(app.bundleID);
    key.teamID = loweredOrNothing(app.teamID);
    if (key.id && isReverseDomainID(app, *key.id)) {
        key.prefixID = key.id;
    } else if (key.id) {
        key.names.insert(*key.id);
    }
    return key;
}

// The place table: each folder's entries that pass the place's rule.
void findInPlaces(const Snapshot& snapshot, const InstalledApp& app, const AppKey& key,
                  Findings& found) {
    // Every id keeps the places named exactly after it; only a reverse-domain one also claims the
    // names that extend it.
    const AppFacts facts{app, key.id, key.names, key.teamID,
                         key.prefixID ? detail::IDReach::withExtensions : detail::IDReach::exact};
    // The Library places stay with the bundles of a Mac-style layout; every app is looked for
    // where Linux programs keep their files.
    const bool isBundle = app.kind == InstalledApp::Kind::bundle;
    for (const Place& place : places) {
        if (isMacLibrary(place.library) && !isBundle) {
            continue;
        }
        const std::string folder = snapshot.placeFolder(place.library, place.folder);
        for (const EntryName& entry : snapshot.folders.at(folder)) {
            if (!isStructural(place.library, entry.raw) && passes(place.match, entry, facts)) {
                found.addByName(joinPath(folder, entry.raw), place.kind);
            }
        }
    }
}

// The vendor's folders ("Example" of com.example.Tool): the items in them named as the app.
void findInVendorFolders(const Snapshot& snapshot, const InstalledApp& app, const AppKey& key,
                         Findings& found) {
    if (!key.prefixID || !app.bundleID) {
        return;
    }
    std::vector<std::string_view> parts;
    std::string_view rest = *app.bundleID;
    while (!rest.empty()) {
        const std::size_t dot = rest.find('.');
        if (dot != 0) {
            parts.push_back(rest.substr(0, dot));
        }
        rest = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
    }
    const std::string vendor = parts.size() >= 2 ? lowercased(parts[1]) : std::string();
    if (parts.size() < 2 || detail::characterCount(vendor) < 3) {
        return;
    }
    std::optional<std::string> product = lowercased(parts.back());
    if (detail::characterCount(*product) < 4) {
        product.reset();
    }
    std::vector<std::string> tokens;
    for (const std::string& name : key.names) {
        std::string token = detail::withoutSpaces(name);
        if (detail::characterCount(token) >= 6) {
            tokens.push_back(std::move(token));
        }
    }
    const bool isBundle = app.kind == InstalledApp::Kind::bundle;
    for (const auto& [library, name, kind] : vendorPlaces) {
        if (isMacLibrary(library) && !isBundle) {
            continue;
        }
        const std::string folder = snapshot.placeFolder(library, name);
        for (const EntryName& entry : snapshot.folders.at(folder)) {
            if (entry.lowered != vendor || isStructural(library, entry.raw)) {
                continue;
            }
            const std::string vendorFolder = joinPath(folder, entry.raw);
            for (const std::string& child : detail::folderEntries(vendorFolder, false)) {
                const std::string lowered = lowercased(child);
                const bool belongs =
                    std::any_of(tokens.begin(), tokens.end(),
                                [&](const std::string& token) {
                                    return detail::hasPrefixThenNumber(lowered, token);
                                }) ||
                    key.names.contains(lowered) || (product && lowered == *product);
                if (belongs) {
                    found.addByName(joinPath(vendorFolder, child), kind);
                }
            }
        }
    }
}

// The developer tools' known folders, by the app's id.
void findKnownFolders(const Snapshot& snapshot, const InstalledApp& app, Findings& found) {
    for (const AppCatalog::KnownFolder& known : AppCatalog::knownFolders(app.bundleID)) {
        const std::string path = known.path.starts_with("~/")
                                     ? joinPath(snapshot.environment.home, known.path.substr(2))
                                     : std::string(known.path);
        if (detail::itemExists(path)) {
            found.add(path, Kind::support);
            if (known.optional) {
                found.optional.insert(path);
            }
        }
    }
}

void findLaunchJobs(const Snapshot& snapshot, const InstalledApp& app, const AppKey& key,
                    Findings& found) {
    for (const Snapshot::Job& job : snapshot.jobs) {
        if (key.matchesID(job.loweredStem) ||
            (job.facts && detail::jobBelongs(snapshot.environment, *job.facts, app, key.names))) {
            found.add(job.url, Kind::launchItem);
        }
    }
}

// The links in the program folders that lead to the app's file (`real`, its path resolved, as
// each link's target is): commands that would dangle once it is gone. Each is taken as a link,
// never measured or moved through.
std::vector<std::string> findProgramLinks(const Snapshot& snapshot, const InstalledApp& app,
                                          const std::string& real, Findings& found) {
    std::vector<std::string> links;
    if (app.isFlatpak()) {
        return links;
    }
    for (const Snapshot::ProgramLink& link : snapshot.programLinks) {
        if (link.target == real && link.path != app.link) {
            found.add(link.path, Kind::command);
            links.push_back(link.path);
        }
    }
    return links;
}

// An entry is the app's when it starts the app (or one of its links), when its id is the app's,
// or when its id passes the id rule and it starts no other program.
bool entryBelongs(const detail::DesktopEntryFacts& entry, const InstalledApp& app,
                  const AppKey& key, std::span<const std::string> links) {
    if (detail::entryStartsApp(entry, app) ||
        std::any_of(links.begin(), links.end(),
                    [&](const std::string& link) { return detail::entryRunsFile(entry, link); })) {
        return true;
    }
    const std::string id = lowercased(entry.id);
    const bool startsSomething = !entry.arguments.empty() || entry.tryExec || entry.flatpakID;
    return (key.id && id == *key.id) || (!startsSomething && key.matchesID(id));
}

// Desktop entries: the app's menu entries and the ones that start it with the session. The
// icons they name, and icons named after the app's id, go with them.
void findDesktopEntries(const Snapshot& snapshot, const InstalledApp& app, const AppKey& key,
                        std::span<const std::string> links, Findings& found) {
    LowercaseNames iconNames;
    if (app.icon && app.icon->find('/') == std::string::npos) {
        iconNames.insert(lowercased(*app.icon));
    }
    const std::pair<const std::vector<detail::DesktopEntryFacts>*, Kind> entryFolders[] = {
        {&snapshot.menuEntries, Kind::menuEntry},
        {&snapshot.userAutostart, Kind::launchItem},
        {&snapshot.systemAutostart, Kind::launchItem},
    };
    for (const auto& [entries, kind] : entryFolders) {
        for (const detail::DesktopEntryFacts& entry : *entries) {
            if (entryBelongs(entry, app, key, links)) {
                found.add(entry.path, kind);
                if (entry.icon && entry.icon->find('/') == std::string::npos) {
                    iconNames.insert(lowercased(*entry.icon));
                }
            }
        }
    }
    for (const Snapshot::IconFile& icon : snapshot.icons) {
        if (iconNames.contains(icon.loweredStem) || key.matchesID(icon.loweredStem)) {
            found.add(icon.path, Kind::icon);
        }
    }
}

// The names other programs go by: every other listed app's names and id, and the id, name and
// program name of every desktop entry that does not start this app. A folder found by its name
// alone that one of these names is that program's.
LowercaseNames namesOfOthers(const Snapshot& snapshot, const InstalledApp& app, const AppKey& key,
                             std::span<const std::string> links) {
    LowercaseNames names;
    for (std::size_t i = 0; i < snapshot.apps.size(); ++i) {
        if (snapshot.apps[i].url == app.url) {
            continue;
        }
        names.insert(snapshot.names[i].begin(), snapshot.names[i].end());
        if (snapshot.loweredIDs[i]) {
            names.insert(*snapshot.loweredIDs[i]);
        }
    }
    for (const auto* entries :
         {&snapshot.menuEntries, &snapshot.userAutostart, &snapshot.systemAutostart}) {
        for (const detail::DesktopEntryFacts& entry : *entries) {
            if (entryBelongs(entry, app, key, links)) {
                continue;
            }
            names.insert(lowercased(entry.id));
            if (entry.name) {
                names.insert(lowercased(*entry.name));
            }
            if (!entry.arguments.empty()) {
                names.insert(lowercased(lastPathComponent(entry.arguments.front())));
            }
            if (entry.flatpakID) {
                names.insert(lowercased(*entry.flatpakID));
            }
        }
    }
    return names;
}

// The ids of the other apps that extend this one's (org.gimp.GIMP.Plugin of org.gimp.GIMP).
std::vector<std::string> extendingIDs(const Snapshot& snapshot, const InstalledApp& app,
                                      const AppKey& key) {
    std::vector<std::string> extending;
    if (!key.id) {
        return extending;
    }
    for (std::size_t i = 0; i < snapshot.apps.size(); ++i) {
        const std::optional<std::string>& otherID = snapshot.loweredIDs[i];
        if (snapshot.apps[i].url != app.url && otherID &&
            detail::hasPrefixThenSeparator(*otherID, *key.id, "._-")) {
            extending.push_back(*otherID);
        }
    }
    return extending;
}

Leftover makeLeftover(const Snapshot& snapshot, const InstalledApp& app, const AppKey& key,
                      const std::string& url, Kind kind, const Findings& found,
                      const AppCatalog::KnownSize& knownSize) {
    Leftover leftover;
    leftover.url = url;
    leftover.kind = kind;
    // A link is measured as itself, whatever a size known for its path says of what it leads to.
    const bool isLink = detail::itemTypeOf(url) == detail::ItemType::symbolicLink;
    const std::optional<std::int64_t> size = knownSize && !isLink ? knownSize(url) : std::nullopt;
    leftover.size = size ? *size : AppCatalog::regularFilesAllocatedSize(url);
    leftover.needsAdmin = !AppCatalog::canRemoveWithoutAdmin(snapshot.environment, url);
    leftover.optional = found.optional.contains(url);
    const std::string component = lowercased(lastPathComponent(url));
    for (std::size_t i = 0; i < snapshot.apps.size(); ++i) {
        const InstalledApp& candidate = snapshot.apps[i];
        if (candidate.url == app.url) {
            continue;
        }
        if ((key.id && snapshot.loweredIDs[i] == key.id) || snapshot.names[i].contains(component) ||
            (kind == Kind::groupContainer && candidate.groups.contains(component))) {
            leftover.sharedWith = candidate.name;
            break;
        }
    }
    return leftover;
}

}  // namespace

LeftoverSearch::LeftoverSearch(const CatalogueEnvironment& environment,
                               std::span<const InstalledApp> apps) {
    auto snapshot = std::make_unique<Snapshot>();
    snapshot->environment = environment;
    snapshot->apps = apps;
    snapshot->names.resize(apps.size());
    snapshot->loweredIDs.resize(apps.size());
    // Every application's names are read once here: the notes on shared items compare each
    // leftover with every other application's names.
    tbb::parallel_for(std::size_t{0}, apps.size(), [&](std::size_t i) {
        snapshot->names[i] = AppCatalog::appNames(apps[i]);
        snapshot->loweredIDs[i] = loweredOrNothing(apps[i].bundleID);
    });
    for (std::size_t i = 0; i < apps.size(); ++i) {
        snapshot->indexByURL.emplace(apps[i].url, i);
    }
    for (const Place& place : places) {
        const std::string folder = snapshot->placeFolder(place.library, place.folder);
        if (!snapshot->folders.contains(folder)) {
            const bool listed = place.library == Library::system || !leadsToAnotherAccount(folder);
            snapshot->folders.emplace(folder,
                                      listed ? entryNames(folder) : std::vector<EntryName>{});
        }
    }
    // Names only: the entries are matched by what they run, not shown.
    snapshot->menuEntries =
        detail::readEntryFolder(joinPath(environment.dataFolder(), "applications"), {});
    snapshot->userAutostart =
        detail::readEntryFolder(joinPath(environment.configFolder(), "autostart"), {});
    snapshot->systemAutostart = detail::readEntryFolder(environment.systemAutostartFolder, {});
    for (auto& [path, stem] : iconFiles(joinPath(environment.dataFolder(), "icons"))) {
        snapshot->icons.push_back({std::move(path), std::move(stem)});
    }
    for (const std::string& folder : environment.appImageFolders()) {
        for (const std::string& name : detail::folderEntries(folder, false)) {
            const std::string path = joinPath(folder, name);
            if (detail::itemTypeOf(path) != detail::ItemType::symbolicLink) {
                continue;
            }
            if (std::optional<std::string> target = resolvedPath(path)) {
                snapshot->programLinks.push_back({path, std::move(*target)});
            }
        }
    }
    for (const auto& [library, name] : launchFolders) {
        const std::string folder = joinPath(snapshot->libraryFolder(library), name);
        for (const std::string& entry : detail::folderEntries(folder, false)) {
            const std::string canonical = canonicalForm(entry);
            if (!detail::hasCharacterSuffix(canonical, ".plist")) {
                continue;
            }
            Snapshot::Job job;
            job.url = joinPath(folder, entry);
            job.loweredStem =
                lowercased(std::string_view(canonical).substr(0, canonical.size() - 6));
            job.facts = detail::readJobFacts(job.url);
            snapshot->jobs.push_back(std::move(job));
        }
    }
    snapshot_ = std::move(snapshot);
}

LeftoverSearch::~LeftoverSearch() = default;

std::vector<Leftover> LeftoverSearch::leftovers(const InstalledApp& app,
                                                const AppCatalog::KnownSize& knownSize) const {
    const Snapshot& snapshot = *snapshot_;
    const AppKey key = keyOf(snapshot, app);
    Findings found;
    findInPlaces(snapshot, app, key, found);
    findInVendorFolders(snapshot, app, key, found);
    findKnownFolders(snapshot, app, found);
    findLaunchJobs(snapshot, app, key, found);
    const std::string real = app.isFlatpak() ? app.url : resolvedPath(app.url).value_or(app.url);
    std::vector<std::string> links = findProgramLinks(snapshot, app, real, found);
    // An entry may name the file by its real path while the listing reached it through a link
    // above it (a home behind a link).
    if (real != app.url) {
        links.push_back(real);
    }
    findDesktopEntries(snapshot, app, key, links, found);

    const std::vector<std::string> extending = extendingIDs(snapshot, app, key);
    const LowercaseNames others = namesOfOthers(snapshot, app, key, links);
    std::vector<Leftover> result;
    for (const auto& [url, kind] : found.kinds) {
        if (!AppCatalog::notOwnedByOthers(url, extending)) {
            continue;
        }
        // A folder found by its name alone that another program names is that program's,
        // unless the name is exactly this app's own too (then it is shared, and noted so).
        const std::string component = lowercased(lastPathComponent(url));
        if (found.byName.contains(url) && others.contains(component) &&
            !key.names.contains(component) && component != key.id) {
            continue;
        }
        result.push_back(makeLeftover(snapshot, app, key, url, kind, found, knownSize));
    }
    std::stable_sort(result.begin(), result.end(),
                     [](const Leftover& a, const Leftover& b) { return a.size > b.size; });
    return result;
}

namespace AppCatalog {

bool matchesBundleID(std::string_view name, const std::optional<std::string>& id) {
    return detail::bundleIDMatch(lowercased(name), id);
}

bool matchesNameOrBundleID(std::string_view name, const std::optional<std::string>& id,
                           const LowercaseNames& names) {
    const std::string lowered = lowercased(name);
    return names.contains(lowered) || detail::bundleIDMatch(lowered, id);
}

bool matchesGroupContainer(std::string_view name, const std::optional<std::string>& id,
                           const InstalledApp& app) {
    const LowercaseNames none;
    return detail::groupContainerMatch(lowercased(name),
                                       AppFacts{app, id, none, loweredOrNothing(app.teamID)});
}

bool matchesScripts(std::string_view name, const std::optional<std::string>& id,
                    const InstalledApp& app) {
    const LowercaseNames none;
    return detail::scriptsMatch(lowercased(name),
                                AppFacts{app, id, none, loweredOrNothing(app.teamID)});
}

bool matchesPreferences(std::string_view name, const std::optional<std::string>& id) {
    return detail::preferencesMatch(EntryName::of(name), id);
}

bool matchesByHostPreferences(std::string_view name, const std::optional<std::string>& id) {
    return detail::byHostPreferencesMatch(EntryName::of(name), id);
}

bool matchesWithExtension(std::string_view name, const std::optional<std::string>& id,
                          std::string_view extension) {
    return detail::extensionMatch(EntryName::of(name), id, extension);
}

bool matchesWebStorage(std::string_view name, const std::optional<std::string>& id) {
    return detail::webStorageMatch(EntryName::of(name), id);
}

bool matchesPrefPane(std::string_view name, const LowercaseNames& names) {
    return detail::prefPaneMatch(EntryName::of(name), names);
}

bool notOwnedByOthers(const std::string& url, std::span<const std::string> extending) {
    const std::string component = lowercased(lastPathComponent(url));
    return std::none_of(extending.begin(), extending.end(), [&](const std::string& other) {
        return component == other || detail::containsCharacters(component, "." + other) ||
               detail::hasPrefixThenSeparator(component, other, "._-");
    });
}

std::vector<Leftover> leftovers(const CatalogueEnvironment& environment, const InstalledApp& app,
                                std::span<const InstalledApp> apps, const KnownSize& knownSize) {
    return LeftoverSearch(environment, apps).leftovers(app, knownSize);
}

}  // namespace AppCatalog
}  // namespace velmora
