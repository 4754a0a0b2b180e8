/*
 * Finds ".app" bundles in the system and user application folders and turns a bundle's path into a
 * full record. bundleLocations gives paths paired with the link they were reached through, and
 * readBundle takes such a pair: it reads the information file, turns away what must not be listed,
 * then fills in signature, groups, rights, size and last use. The signature, write access and
 * last-use answers come from services held by the environment. The smaller operations also work on
 * their own for a single path.
 */
#include "catalogue/app_catalog.hpp"
#include "platform/directory_reader.hpp"
#include "platform/file_path.hpp"
#include "platform/standardized_path.hpp"

#include <sys/stat.h>

#include <unordered_set>

#include "catalogue/catalogue_paths.hpp"
#include "catalogue/environment_services.hpp"
#include "catalogue/property_list.hpp"
#include "platform/path_mapping.hpp"
#include "platform/unicode_text.hpp"

namespace velmora::AppCatalog {
namespace {

using detail::ItemType;

constexpr std::string_view systemPrefix = "com.apple.";

// A candidate bundle: links resolved, kept when it is an existing ".app" not taken before. Taken
// is judged by the resolved path, so a bundle reached directly through a linked home and again
// through a link elsewhere is one bundle.
void addCandidate(const std::string& entry, bool isLink, std::unordered_set<std::string>& taken,
                  std::vector<BundleLocation>& result) {
    const std::optional<std::string> real = resolvedPath(entry);
    // A link is listed under its target and a plain entry under the path as given, for which the
    // resolved path is just the key. With Tool.app linking to /opt/Tool.app, the url is
    // /opt/Tool.app and the link is the entry. A link that does not resolve leaves no target and
    // is dropped.
    std::optional<std::string> target = isLink ? real : entry;
    // The insertion stands last, so a path that fails an earlier test is not marked as taken. A
    // plain entry that cannot be resolved is keyed by its own path.
    if (!target || detail::pathExtension(*target) != "app" || !detail::itemExists(*target) ||
        !taken.insert(real.value_or(*target)).second) {
        return;
    }
    result.push_back(
        {std::move(*target), isLink ? std::optional<std::string>(entry) : std::nullopt});
}

bool isRootOwned(const std::string& path) {
    struct stat info {};
    // Asks about the item itself, not a link's target. A failed lstat counts as not owned by root,
    // which keeps the bundle in the list.
    return ::lstat(path.c_str(), &info) == 0 && info.st_uid == 0;
}

std::string displayName(const std::string& url) {
    std::string name = displayText(lastPathComponent(url));
    if (name.ends_with(".app")) {
        name.resize(name.size() - 4);
    }
    return name;
}

}  // namespace

std::vector<BundleLocation> bundleLocations(const CatalogueEnvironment& environment) {
    std::unordered_set<std::string> taken;
    std::vector<BundleLocation> result;
    for (const std::string& root :
         {environment.systemApplicationsFolder, environment.userApplicationsFolder()}) {
        for (const std::string& name : detail::folderEntries(root, true)) {
            const std::string entry = joinPath(root, name);
            const ItemType type = detail::itemTypeOf(entry);
            // The name decides before the type: a folder called "Tool.app" is a candidate itself
            // and is not searched for bundles inside. A link without the extension fits neither
            // branch, even when it leads to a bundle.
            if (detail::pathExtension(name) == "app") {
                addCandidate(entry, type == ItemType::symbolicLink, taken, result);
            } else if (type == ItemType::directory) {
                for (const std::string& inner : detail::folderEntries(entry, true)) {
                    if (detail::pathExtension(inner) == "app") {
                        const std::string candidate = joinPath(entry, inner);
                        addCandidate(candidate,
                                     detail::itemTypeOf(candidate) == ItemType::symbolicLink, taken,
                                     result);
                    }
                }
            }
        }
    }
    return result;
}

std::optional<InstalledApp> readBundle(const CatalogueEnvironment& environment,
                                       const std::string& url,
                                       const std::optional<std::string>& link,
                                       const KnownSize& knownSize) {
    if (detail::resolvedTypeOf(url) != ItemType::directory) {
        return std::nullopt;
    }
    // A bundle whose information file is missing or broken still opens; it just has no
    // identifier and no version.
    const std::optional<PropertyList> info =
        PropertyList::readDictionary(joinPath(url, "Contents/Info.plist"));
    std::optional<std::string> bundleID;
    if (info) {
        bundleID = info->string("CFBundleIdentifier");
    }
    // An empty identifier names nothing: taken as one, it would claim every leftover whose name
    // begins with a separator, and every other application's bundle as extending it.
    if (bundleID && bundleID->empty()) {
        bundleID.reset();
    }
    // With no identifier on either side nothing is compared, so a bundle without one is not
    // mistaken for this program.
    if (bundleID && environment.ownBundleID &&
        canonicallyEqual(*bundleID, *environment.ownBundleID)) {
        return std::nullopt;
    }
    InstalledApp app;
    app.isAppStore = detail::itemExists(joinPath(url, "Contents/_MASReceipt/receipt"));
    // The receipt must be looked up before this test, which depends on it. Signature reading and
    // size measuring come after, so a bundle turned away here does not cost them.
    if (bundleID && bundleID->starts_with(systemPrefix) && isRootOwned(url) && !app.isAppStore) {
        return std::nullopt;
    }
    app.url = url;
    app.link = link;
    // Recorded now so that a later move to the Trash can demand this very item; without an
    // identity, the move goes by path alone.
    app.identity = identityAt(url);
    if (link) {
        app.linkIdentity = identityAt(*link);
    }
    app.name = displayName(url);
    app.bundleID = std::move(bundleID);
    if (info) {
        app.version = info->string("CFBundleShortVersionString");
    }
    app.teamID = teamIdentifier(environment, url);
    app.groups = appGroups(environment, url);
    // The link sits in a folder with rights of its own, and uninstalling takes both, so one that
    // needs an administrator makes the whole application need one.
    app.needsAdmin = !canRemoveWithoutAdmin(environment, url) ||
                     (link && !canRemoveWithoutAdmin(environment, *link));
    // An empty std::function throws when called, hence the test first. A known size of 0 is
    // accepted as an answer; the walk runs just when there is none.
    std::optional<std::int64_t> known = knownSize ? knownSize(url) : std::nullopt;
    app.size = known ? *known : regularFilesAllocatedSize(url);
    app.lastUsed = lastUsedDate(environment, url);
    return app;
}

std::optional<std::string> teamIdentifier(const CatalogueEnvironment& environment,
                                          const std::string& url) {
    return detail::codeSignatureOf(environment).teamIdentifier(url);
}

std::set<std::string> appGroups(const CatalogueEnvironment& environment, const std::string& url) {
    std::vector<std::string> bundles{url};
    // Each folder is paired with the extension its bundles carry; entries with another extension
    // are passed over.
    const struct {
        const char* folder;
        std::string_view extension;
    } nested[] = {{"Contents/PlugIns", "appex"}, {"Contents/Library/LoginItems", "app"}};
    for (const auto& [folder, extension] : nested) {
        const std::string path = joinPath(url, folder);
        for (const std::string& name : detail::folderEntries(path, false)) {
            if (detail::pathExtension(name) == extension) {
                bundles.push_back(joinPath(path, name));
            }
        }
    }
    const CodeSignature& signature = detail::codeSignatureOf(environment);
    std::set<std::string> groups;
    for (const std::string& bundle : bundles) {
        if (auto found = signature.applicationGroups(bundle)) {
            for (const std::string& group : *found) {
                // Lowercasing before the insertion makes one entry of a group that the application
                // and its extension spell in different case.
                groups.insert(lowercased(group));
            }
        }
    }
    return groups;
}

bool canRemoveWithoutAdmin(const CatalogueEnvironment& environment, const std::string& url) {
    const WriteAccess& access = detail::writeAccessOf(environment);
    // Taking an item out of a folder changes that folder, so the parent's rights decide first; a
    // sticky folder can still hold an item that belongs to someone else.
    if (!access.isWritable(parentPath(url)) || access.isHeldBySticky(url)) {
        return false;
    }
    // A link is judged as itself: moving it never touches the folder it leads to.
    if (detail::itemTypeOf(url) == ItemType::directory) {
        // Moving a folder under another parent rewrites its ".." entry, which needs write access
        // to the folder itself.
        return access.isWritable(url);
    }
    return true;
}

std::optional<InstalledApp::Date> lastUsedDate(const CatalogueEnvironment& environment,
                                               const std::string& url) {
    return detail::lastUsedDatesOf(environment).lastUsedDate(url);
}

std::optional<std::string> volumeName(const std::string& url) {
    std::vector<std::string_view> components;
    splitPath(url, components);
    // The root counts as component 0, so "/mnt/Backup/Tool.app" splits into "/", "mnt", "Backup",
    // "Tool.app" and the name is at index 2. A relative path has no answer.
    if (components.size() < 2 || components[0] != "/") {
        return std::nullopt;
    }
    // Where the name sits: after "Volumes" or "mnt", or after the user's folder in "media".
    std::size_t nameIndex = 0;
    if (components[1] == "Volumes" || components[1] == "mnt") {
        nameIndex = 2;
    } else if (components[1] == "media") {
        nameIndex = 3;
    } else if (components[1] == "run" && components.size() > 2 && components[2] == "media") {
        nameIndex = 4;
    } else {
        return std::nullopt;
    }
    // The path may stop short of a volume: "/media/user" has three components while the name would
    // be at index 3.
    if (components.size() <= nameIndex) {
        return std::nullopt;
    }
    return displayText(components[nameIndex]);
}

}  // namespace velmora::AppCatalog
