/*
 * Decides what a file or folder in a scanned tree is and how safe deleting it would be, by testing
 * its path and tree node against ordered rules. The public entries first bring the path to
 * canonical form and, where it applies, strip the data volume prefix. `foldFacts` then walks from
 * the root down to the item and gathers facts such as trash, exclusion and the outermost package.
 * `classifyWithFacts` returns the first rule that matches, so the order of its tests is part of
 * the behaviour. For real paths, `classifyPlace` wraps that step and corrects the answer for
 * mapped folders.
 */
#include "engine/classifier/insight.hpp"

#include <string.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/classifier/app_name_cache.hpp"
#include "engine/classifier/insight_rules.hpp"
#include "engine/tree/file_node.hpp"
#include "platform/localized.hpp"
#include "platform/path_mapping.hpp"
#include "platform/unicode_text.hpp"

namespace velmora {

using detail::Answer;
using detail::fixedText;
using detail::makeInsight;

namespace {

// The verdict is safe, yet `isProtected()` still holds for this answer because its category is
// trash.
constexpr Answer trashAnswer{StorageCategory::trash,
                             Insight::Verdict::safe,
                             fixedText("Trash"),
                             fixedText("Items you already deleted."),
                             fixedText("Empty the Trash to free this space for good."),
                             true};

constexpr Answer photosLibraryAnswer{
    StorageCategory::photos,
    Insight::Verdict::personal,
    fixedText("Your Photos library"),
    fixedText("All the photos and videos in the Photos app."),
    fixedText("Don't delete it here. To save space, turn on \u201cOptimize Mac Storage\u201d in "
              "Photos > Settings > iCloud."),
    true};

// Reached for /Users/Shared and what lies below it, but only after the trash, package, developer
// and Photos library tests gave no answer.
constexpr Answer sharedFolderAnswer{
    StorageCategory::documents,
    Insight::Verdict::review,
    fixedText("Shared folder"),
    fixedText("Files shared between all users of this Mac.",
              "Files shared between all users of this computer."),
    fixedText("Other people on this Mac may need them. Check before deleting.",
              "Other people on this computer may need them. Check before deleting."),
    true};

// The category of an answer inside a package is the package's own; the texts are these.
constexpr Answer insidePhotosLibraryAnswer{
    StorageCategory::photos,
    Insight::Verdict::system,
    fixedText("Part of your Photos library"),
    fixedText("An original photo, video or database file inside the Photos library."),
    fixedText("Deleting files inside the library can corrupt it. Delete photos in the Photos app "
              "instead."),
    true};

// The category here is a placeholder: `insidePackageWithFacts` overwrites it with the package's
// own. The title's %1 takes the package name without its extension.
constexpr Answer insidePackageAnswer{
    StorageCategory::other,
    Insight::Verdict::system,
    detail::textWithValue("Part of \u201c%1\u201d"),
    fixedText("A piece of an app or library that the Finder shows as a single item.",
              "A piece of an app or library, shown here as a single item."),
    fixedText("Deleting pieces of it can break or corrupt it. Remove the whole item instead."),
    true};

// A value passed for a text that takes none is dropped, so `makeInsight` can hand the same value
// to all three texts. ASCII values are copied as they are; others go through `displayText` first.
SourceText composed(const detail::InsightText& text, std::string_view value) {
    const std::string_view english = text.shown();
    if (!text.takesValue) {
        return {english, {}, false};
    }
    return {english, isAscii(value) ? std::string(value) : displayText(value), true};
}

std::string lowercasedName(std::string_view name) {
    return lowercased(name);
}

// Needs facts folded over these same components, since `packageIndex` is a position in them. For
// "/", "Applications", "Foo.app", "Contents" the index is 2 and the size 4, so the answer is "Part
// of “Foo”". For Foo.app itself the size is 3, 2 + 1 reaches it, and nothing is returned.
std::optional<Insight> insidePackageWithFacts(PathComponents components,
                                              const detail::PathFacts& facts) {
    // The outermost package among the ancestors decides; the item itself does not count.
    if (facts.packageIndex == detail::PathFacts::none ||
        facts.packageIndex + 1 >= components.size()) {
        return std::nullopt;
    }
    const std::string_view packageName = components[facts.packageIndex];
    if (lowercasedName(detail::extensionOf(packageName)) == "photoslibrary") {
        return makeInsight(insidePhotosLibraryAnswer);
    }
    Insight insight = makeInsight(insidePackageAnswer, detail::withoutExtension(packageName));
    // `foldFacts` stored this category when it met the package, so a file deep inside counts
    // towards the same category as the package.
    insight.category = facts.packageCategory;
    return insight;
}

// Tests a single name, not a path. The folder names must match exactly, while the bundle
// extensions match in any ASCII case. A name such as ".previous" has no extension by `extensionOf`
// and is not excluded.
bool isExcludedName(std::string_view component) {
    if (Insight::credentialFolders().contains(component) || component == "Backups.backupdb" ||
        component == ".timemachine") {
        return true;
    }
    // Backup and disk-image bundles, and unfinished Time Machine snapshots.
    static constexpr std::string_view excludedExtensions[] = {"backupbundle", "sparsebundle",
                                                              "previous", "inprogress"};
    const std::string_view extension = detail::extensionOf(component);
    return std::any_of(std::begin(excludedExtensions), std::end(excludedExtensions),
                       [extension](std::string_view excluded) {
                           return detail::equalsIgnoringAsciiCase(extension, excluded);
                       });
}

}  // namespace

namespace detail {

Insight makeInsight(const Answer& answer, std::string_view value) {
    return makeInsight(answer, value, answer.coversContents);
}

// Lets a rule override the answer's own `coversContents` while keeping its texts, category and
// verdict. `rule` stays at its default, `other`, so a rule that needs another value must set it on
// the result.
Insight makeInsight(const Answer& answer, std::string_view value, bool coversContents) {
    return Insight{
        .category = answer.category,
        .verdict = answer.verdict,
        .title = composed(answer.title, value),
        .explanation = composed(answer.explanation, value),
        .impact = composed(answer.impact, value),
        .coversContents = coversContents,
    };
}

// Returns a view into `name`, without the dot and in its original case. Only the last dot counts:
// "a.tar.gz" gives "gz". A leading dot marks a hidden file, not an extension, so ".bashrc" gives
// nothing, and neither does a trailing dot as in "name.".
std::string_view extensionOf(std::string_view name) {
    // memrchr is vectorised; this runs for every name of every classified path.
    const void* dot = name.empty() ? nullptr : ::memrchr(name.data(), '.', name.size());
    if (dot == nullptr) {
        return {};
    }
    const auto at = static_cast<std::size_t>(static_cast<const char*>(dot) - name.data());
    if (at == 0 || at + 1 == name.size()) {
        return {};
    }
    return name.substr(at + 1);
}

// The extra 1 removes the dot: "Foo.app" has 7 characters, less 3 and 1 leaves "Foo". Names
// without an extension, ".bashrc" among them, come back whole.
std::string_view withoutExtension(std::string_view name) {
    const std::string_view extension = extensionOf(name);
    return extension.empty() ? name : name.substr(0, name.size() - extension.size() - 1);
}

// An all-ASCII path is used in place without copying, so the caller's components must outlive this
// object. Otherwise the names are converted into strings held here.
CanonicalPath::CanonicalPath(PathComponents components) : components_(components) {
    if (std::all_of(components.begin(), components.end(), isAscii)) {
        return;
    }
    owned_.reserve(components.size());
    for (const auto component : components) {
        owned_.push_back(canonicalForm(component));
    }
    // Views are taken only once `owned_` is complete: a vector that grows moves its strings, and
    // views of short ones would then dangle.
    views_.assign(owned_.begin(), owned_.end());
    components_ = views_;
}

bool isExcludedPath(PathComponents components) {
    return std::any_of(components.begin(), components.end(), isExcludedName);
}

// Adds the last component of `path` to facts that already cover the components before it, so calls
// must run from the root down, one per component, with a non-empty path. Trash and exclusion stay
// set once seen, while the `last...` indexes move on to the deepest match. Returns true only when
// this component becomes the package, which tells the caller to fill in `packageCategory`.
bool PathFacts::extend(PathComponents path, const FileNode* node) {
    const auto index = static_cast<Index>(path.size() - 1);
    const std::string_view name = path[index];
    length = static_cast<Index>(path.size());
    trash = trash || name == ".Trash" || name == ".Trashes";
    excluded = excluded || isExcludedName(name);
    if (name == "Mail Downloads") {
        lastMailDownloads = index;
    } else if (name == "Caches") {
        lastCaches = index;
    } else if (name == "tmp") {
        lastTmp = index;
    }
    extendDeveloperFacts(*this, path, node);
    // The first package found is kept, which makes it the outermost. The root and components
    // without a node can't be one.
    if (packageIndex != none || index == 0 || node == nullptr || !node->isPackage()) {
        return false;
    }
    packageIndex = index;
    return true;
}

// Builds the facts for the whole path in one pass from the root, pairing names with tree nodes
// where they exist.
PathFacts foldFacts(PathComponents components, const FileNode& node, AppNameCache& names) {
    // The node names the last component, its parent the one before, and so on up to the scanned
    // root; components above it have no node.
    std::vector<const FileNode*> nodes(components.size(), nullptr);
    const FileNode* current = &node;
    // Pairing runs from the end because mapping or stripping the data volume changes the front of
    // the path. The loop stops when either the components or the parents run out.
    for (std::size_t index = components.size(); index > 0 && current != nullptr; --index) {
        nodes[index - 1] = current;
        current = current->parent();
    }
    PathFacts facts;
    for (std::size_t index = 0; index < components.size(); ++index) {
        const PathComponents path = components.first(index + 1);
        if (facts.extend(path, nodes[index])) {
            // The node can't be null, as `extend` returns true only for a node that is a package.
            // The package is the last component at this point, so it is classified as an item and
            // not as something inside itself, and the unset `packageCategory` is not read. This
            // happens at most once per path.
            facts.packageCategory = classifyWithFacts(path, facts, *nodes[index], names).category;
        }
    }
    return facts;
}

// Five components means at least one name below Data, so /System/Volumes/Data itself keeps its
// full path.
bool isUnderDataVolume(PathComponents components) {
    return components.size() >= 5 && components[1] == "System" && components[2] == "Volumes" &&
           components[3] == "Data";
}

// Turns "/", "System", "Volumes", "Data", "Users", "ann" into "/", "Users", "ann". The result
// views either `components` or `storage`, so both must outlive it, and `components` must not
// itself be a view of `storage`, which is cleared before they are read.
PathComponents withoutDataVolume(PathComponents components,
                                 std::vector<std::string_view>& storage) {
    // /System/Volumes/Data is where the startup disk's user data really lives.
    if (!isUnderDataVolume(components)) {
        return components;
    }
    storage.clear();
    storage.reserve(components.size() - 3);
    storage.push_back(components[0]);
    storage.insert(storage.end(), components.begin() + 4, components.end());
    return storage;
}

// `facts` must come from the same components. The first matching test answers, so moving one
// changes results for items that several would match.
Insight classifyWithFacts(PathComponents components, const PathFacts& facts, const FileNode& node,
                          AppNameCache& names) {
    const std::string_view name = components.empty() ? node.name() : components.back();
    const std::string extension = lowercasedName(extensionOf(name));
    const std::string_view first = nameAt(components, 1);
    const bool usersOrVolumes = first == "Users" || first == "Volumes";

    if (components.size() >= 3 && usersOrVolumes) {
        // Trash comes before packages: a file inside an app in ~/.Trash is reported as trash, not
        // as part of that app.
        if (facts.trash) {
            return makeInsight(trashAnswer);
        }
        if (auto insight = insidePackageWithFacts(components, facts)) {
            return std::move(*insight);
        }
        // Credential folders and backup bundles never get a developer answer, even when something
        // in them looks like build output.
        if (!facts.excluded) {
            if (auto insight = developerArtifact(facts)) {
                return std::move(*insight);
            }
        }
    } else if (auto insight = insidePackageWithFacts(components, facts)) {
        return std::move(*insight);
    }

    // Tested after the package rule, so this answers for the library itself; items inside a
    // library that is a package were answered above.
    if (extension == "photoslibrary") {
        return makeInsight(photosLibraryAnswer);
    }
    // From here on `components[2]` and `subspan(3)` need at least three components; "/" and
    // "/Users" leave here.
    if (components.size() < 3) {
        return systemItem(components, node, facts);
    }
    if (first == "Users" && components[2] != "Shared") {
        // Passes only the names below the home folder: /Users/ann/Movies/a.mp4 gives "Movies",
        // "a.mp4", and /Users/ann itself gives an empty span.
        return homeItem(components.subspan(3), node, extension, names, facts);
    }
    if (first == "Users") {
        return makeInsight(sharedFolderAnswer);
    }
    if (first == "Volumes") {
        return volumeItem(components.subspan(3), components[2]);
    }
    return systemItem(components, node, facts);
}

// `real` is the path on disk and `components` the same item in the rules' layout; the mapping is
// asked about the first, the rules about the second.
Insight classifyPlace(PathComponents real, PathComponents components, const PathFacts& facts,
                      const FileNode& node, const PathMapping& mapping, AppNameCache& names) {
    // The trash folders and their restore records are kept like the Trash's contents: moved to
    // the Trash themselves, they would take every way of putting an item back with them.
    Insight insight = mapping.isInTrashFolder(real)
                          ? makeInsight(trashAnswer)
                          : classifyWithFacts(components, facts, node, names);
    // The rules name a user folder as their layout does ("Movies"); the text names the folder on
    // disk (~/Videos, ~/Vidéos). Below the folder both paths hold the same names.
    if (components.size() >= 4 && components[1] == "Users" &&
        insight.rule == Insight::Rule::userFolderFiles) {
        // Counts the names below the user folder, then steps back as many in the real path. With
        // "/", "Users", "ann", "Movies", "a.mp4" it is 1, so a real path of five components yields
        // index 5 - 1 - 1 = 3, the folder's name on disk.
        const std::size_t below = components.size() - 4;
        // Keeps the unsigned index below from wrapping when the real path is shorter.
        if (real.size() > below) {
            const std::string_view folder = real[real.size() - 1 - below];
            insight.explanation.value = isAscii(folder) ? std::string(folder) : displayText(folder);
        }
    }
    // A place inside that the mapping moves is classified by other rules, so a walk must not stop
    // at this folder.
    if (insight.coversContents && mapping.holdsRelocatedPlace(real)) {
        insight.coversContents = false;
    }
    return insight;
}

// `folder` leaves out "/", hence the offset of 1 and the strict comparison: {"Library", "Caches"}
// has 2 names and /Library/Caches has 3. The size test also keeps `std::equal` from reading past
// the end.
bool isAtOrUnder(std::span<const std::string_view> folder, PathComponents components) {
    return components.size() > folder.size() &&
           std::equal(folder.begin(), folder.end(), components.begin() + 1);
}

// Tries each start that leaves room for the run: 2 names in 5 components give starts 0 to 3. An
// empty run matches any path.
bool containsRun(std::span<const std::string_view> run, PathComponents components) {
    if (components.size() < run.size()) {
        return false;
    }
    for (std::size_t start = 0; start + run.size() <= components.size(); ++start) {
        if (std::equal(run.begin(), run.end(),
                       components.begin() + static_cast<std::ptrdiff_t>(start))) {
            return true;
        }
    }
    return false;
}

// Folds only A to Z; other bytes, including those of non-ASCII letters, must be identical. Sizes
// are compared first because `std::equal` takes no end for `b`.
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace detail

std::optional<Insight::Verdict> verdictFromRaw(std::int64_t raw) {
    // Checked before the cast, which would narrow 256 to 0 and pass it off as `safe`. The upper
    // bound relies on the verdict values running from 0 without gaps.
    if (raw < 0 || raw >= static_cast<std::int64_t>(allVerdicts.size())) {
        return std::nullopt;
    }
    return static_cast<Insight::Verdict>(raw);
}

std::string_view verdictName(Insight::Verdict verdict) {
    switch (verdict) {
        case Insight::Verdict::safe:
            return "safe";
        case Insight::Verdict::review:
            return "review";
        case Insight::Verdict::personal:
            return "personal";
        case Insight::Verdict::system:
            return "system";
    }
    // Reached only by a value that is not one of the cases; it gets the name of the default
    // verdict.
    return "review";
}

// Takes a path already in the rules' layout, so no mapping is applied. `canonical` and `storage`
// back the views in `rules` and must live until the answer is made.
Insight Insight::classify(PathComponents components, const FileNode& node, AppNameCache& names) {
    const detail::CanonicalPath canonical(components);
    std::vector<std::string_view> storage;
    const PathComponents rules = detail::withoutDataVolume(canonical.components(), storage);
    return detail::classifyWithFacts(rules, detail::foldFacts(rules, node, names), node, names);
}

Insight Insight::classify(const FileNode& node, const PathMapping& mapping, AppNameCache& names) {
    std::vector<std::string_view> real;
    nodeComponents(node, real);
    return classifyRealPath(real, node, mapping, names);
}

Insight Insight::classifyRealPath(PathComponents realComponents, const FileNode& node,
                                  const PathMapping& mapping, AppNameCache& names) {
    // One buffer per thread: callers classify many nodes.
    thread_local std::vector<std::string_view> mapped;
    mapping.map(realComponents, mapped);
    const detail::CanonicalPath canonical(mapped);
    std::vector<std::string_view> storage;
    const PathComponents rules = detail::withoutDataVolume(canonical.components(), storage);
    return detail::classifyPlace(realComponents, rules, detail::foldFacts(rules, node, names), node,
                                 mapping, names);
}

// Skips the trash and developer rules that `classify` tries, so an item inside a package in the
// Trash still gets the package answer here.
std::optional<Insight> Insight::insidePackage(PathComponents components, const FileNode& node,
                                              AppNameCache& names) {
    const detail::CanonicalPath canonical(components);
    return insidePackageWithFacts(canonical.components(),
                                  detail::foldFacts(canonical.components(), node, names));
}

bool Insight::isExcludedPath(PathComponents components) {
    const detail::CanonicalPath canonical(components);
    return detail::isExcludedPath(canonical.components());
}

// One matching child is enough, and files are ignored.
bool Insight::isDerivedDataFolder(const FileNode& node) {
    for (const FileNode* child : node.children()) {
        if (!child->isDirectory()) {
            continue;
        }
        const std::string_view name = child->name();
        if (name == "ModuleCache.noindex" || name == "SymbolCache.noindex") {
            return true;
        }
        // The last dash is used because project names may hold dashes themselves: in "My-App-"
        // followed by 28 letters only the part after the second dash is tested. A digit or capital
        // there rules the name out.
        const auto dash = name.rfind('-');
        if (dash == std::string_view::npos) {
            continue;
        }
        const std::string_view suffix = name.substr(dash + 1);
        if (suffix.size() == 28 && std::all_of(suffix.begin(), suffix.end(),
                                               [](char c) { return c >= 'a' && c <= 'z'; })) {
            return true;
        }
    }
    return false;
}

// Both sides are brought to canonical form, so a name doesn't fail to match merely because its
// Unicode spelling differs.
bool Insight::isAtOrUnder(std::span<const std::string_view> folder, PathComponents components) {
    const detail::CanonicalPath canonicalFolder(folder);
    const detail::CanonicalPath canonical(components);
    return detail::isAtOrUnder(canonicalFolder.components(), canonical.components());
}

bool Insight::containsRun(std::span<const std::string_view> run, PathComponents components) {
    const detail::CanonicalPath canonicalRun(run);
    const detail::CanonicalPath canonical(components);
    return detail::containsRun(canonicalRun.components(), canonical.components());
}

// Entries are lowercase without the dot and membership is exact, so an extension must be
// lowercased before the lookup.
const NameSet& Insight::installerExtensions() {
    // The last two are how Linux software comes when it is not in the system's packages. An
    // AppImage is no installer: it is the application itself, often run from where it was saved.
    static const NameSet names{"dmg", "pkg", "mpkg", "xip", "iso", "deb", "rpm"};
    return names;
}

// Keys are the folder names of the rules' layout, not those on disk, so a folder named differently
// there is found only after mapping.
const std::unordered_map<std::string_view, StorageCategory>& Insight::userFolders() {
    static const std::unordered_map<std::string_view, StorageCategory> folders = {
        {"Movies", StorageCategory::videos},     {"Music", StorageCategory::music},
        {"Pictures", StorageCategory::photos},   {"Documents", StorageCategory::documents},
        {"Desktop", StorageCategory::documents}, {"Public", StorageCategory::documents},
        {"Sites", StorageCategory::documents},
    };
    return folders;
}

const NameSet& Insight::librarySettingsFolders() {
    static const NameSet names{"Preferences", "Keychains", "Accounts", "Cookies",
                               "Saved Application State"};
    return names;
}

// `isExcludedName` checks these against path components at any depth, so a name added here also
// excludes everything below such a folder.
const NameSet& Insight::credentialFolders() {
    static const NameSet names{".ssh",   ".gnupg", ".aws", ".kube", ".password-store",
                               ".azure", ".gcloud"};
    return names;
}

// Entries are lowercase; a name must be lowercased before it is looked up.
const NameSet& Insight::appleAppDataNames() {
    static const NameSet names{
        "addressbook",
        "animoji",
        "app store",
        "askpermission",
        "automator",
        "callhistorydb",
        "callhistorytransactions",
        "clouddocs",
        "crashreporter",
        "differentialprivacy",
        "diskimages",
        "dock",
        "facetime",
        "fileprovider",
        "icloud",
        "intelligenceflow",
        "knowledge",
        "quicklook",
        "sesstorage",
        "storagerelocation",
        "syncservices",
        "apple",
        "familycircle",
        "identityservices",
        "networkserviceproxy",
        "icdd",
        "accountsd",
        "siri",
        "shortcuts",
    };
    return names;
}

const NameSet& Insight::rootSystemFolders() {
    static const NameSet names{"System",       "usr",   "bin",    "sbin", "private",
                               "dev",          "etc",   "var",    "tmp",  "Library",
                               "Applications", "Users", "Volumes"};
    return names;
}

// With a root path of /Users/ann and a node at Movies/a.mp4 below it, the climb collects "a.mp4",
// "Movies" and the result is "/", "Users", "ann", "Movies", "a.mp4".
void nodeComponents(const FileNode& node, std::vector<std::string_view>& components) {
    // Names are collected from the node up, then reversed behind the root's own components.
    std::vector<std::string_view> names;
    const FileNode* current = &node;
    std::optional<std::string_view> rootPath;
    while (true) {
        // Tested before the name is taken, since the root path already ends in the root's own name
        // and it would otherwise appear twice.
        if (auto root = current->rootURL()) {
            rootPath = root;
            break;
        }
        // The top of a tree without a root path contributes its name, and the result then has no
        // "/" in front.
        if (current->parent() == nullptr) {
            names.push_back(current->name());
            break;
        }
        names.push_back(current->name());
        current = current->parent();
    }
    components.clear();
    if (rootPath) {
        splitPath(*rootPath, components);
    }
    components.insert(components.end(), names.rbegin(), names.rend());
}

}  // namespace velmora
