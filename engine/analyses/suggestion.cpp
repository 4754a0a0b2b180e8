/*
 * Sorts what could be cleaned up in a scanned tree into a fixed table of categories and ranks the
 * result by size. findSuggestions() starts one walk, in which keyIndex() matches folders mostly by
 * the end of their mapped path and groupFile() judges single files by extension, size and age. The
 * results go into `Groups`, one list per table row, so a row's index ties list and texts together.
 * A folder that gets a key is not entered, so nothing inside it is counted a second time. The
 * lists then become suggestions, and those with a small total are dropped.
 */
#include "engine/analyses/suggestion.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>

#include "engine/classifier/insight.hpp"
#include "engine/tree/tree_walk.hpp"
#include "platform/mapped_path.hpp"
#include "platform/path_mapping.hpp"
#include "platform/saturating_math.hpp"

namespace velmora {
namespace {

using Safety = Suggestion::Safety;
using Path = std::span<const std::string_view>;

// One row of the table. Its texts are views of string literals, which last as long as the program,
// so a view handed out from a row stays valid.
struct Category {
    std::string_view key;
    std::string_view title;
    std::string_view detail;
    std::string_view symbol;
    Safety safety;
    bool actionable;
};

// The texts are English sources; the screens resolve them when they show a card.
constexpr std::array categories = {
    Category{"xcodeDerivedData", "Xcode build data",
             "Xcode rebuilds this automatically the next time you build a project.", "hammer.fill",
             Safety::safe, true},
    Category{"xcodeDeviceSupport", "Device debug symbols",
             "Xcode downloads these again when you connect a device.", "iphone", Safety::safe,
             true},
    Category{"xcodeArchives", "Xcode archives",
             "Keep archives of app versions whose crash reports you still need to read.",
             "archivebox.fill", Safety::review, true},
    Category{"simulatorCaches", "Simulator caches",
             "Temporary files from the Simulator. They are recreated when needed.",
             "ipad.and.iphone", Safety::safe, true},
    Category{"simulatorDevices", "Simulator devices",
             "Remove simulators you no longer use in Xcode, under Window > Devices and "
             "Simulators.",
             "ipad.and.iphone", Safety::caution, false},
    Category{"appCaches", "App caches",
             "Temporary files apps keep to load faster. Apps recreate them when needed.",
             "shippingbox.fill", Safety::safe, true},
    Category{"iosBackups", "iPhone and iPad backups",
             "Local device backups. Keep the most recent one unless you also back up to iCloud.",
             "iphone.gen3", Safety::review, true},
    Category{"mailDownloads", "Mail attachments",
             "Copies of attachments you opened in Mail. The originals stay in your messages.",
             "envelope.fill", Safety::safe, true},
    Category{"docker", "Docker data",
             "Remove unused images and containers in Docker Desktop or with \u201Cdocker system "
             "prune\u201D.",
             "shippingbox.circle.fill", Safety::caution, false},
    Category{"android", "Android emulator images",
             "Emulator system images and virtual devices. You can download them again in Android "
             "Studio.",
             "cpu.fill", Safety::review, true},
    Category{"trash", "Trash",
             "These items are already in the Trash. Empty the Trash to free this space.",
             "trash.fill", Safety::safe, false},
    Category{"nodeModules", "node_modules folders",
             "JavaScript dependencies. Reinstall them with npm install when you work on the "
             "project again.",
             "cube.box.fill", Safety::review, true},
    Category{"pythonEnvs", "Python virtual environments",
             "You can recreate them from the project's requirements when you need them.",
             "terminal.fill", Safety::review, true},
    Category{"buildArtifacts", "Build folders",
             "Compiled output from Swift, Rust and Xcode projects. It is rebuilt on the next "
             "build.",
             "hammer.circle.fill", Safety::safe, true},
    Category{"devCaches", "Developer caches",
             "Package caches for npm, Gradle, CocoaPods, Cargo and Hugging Face. Downloaded again "
             "when needed.",
             "arrow.down.circle.fill", Safety::review, true},
    Category{"installers", "Installers in Downloads",
             "Disk images and installer packages you have probably already used.",
             "arrow.down.app.fill", Safety::safe, true},
    Category{"oldDownloads", "Old downloads",
             "Large files in Downloads that you haven't touched in over three months.",
             "tray.and.arrow.down.fill", Safety::review, true},
    Category{"largeOld", "Large forgotten files",
             "Files over 1 GB that haven't changed in six months.", "clock.arrow.circlepath",
             Safety::review, true},
};

// 10 MiB, compared with the total of a whole category and not with single items.
constexpr std::int64_t smallestSuggestionBytes = 10'485'760;
// 50 MiB, for one item directly inside a folder of app caches.
constexpr std::int64_t smallestAppCacheItemBytes = 52'428'800;
// 20 MiB, for one file in Downloads; it must also be older than the age below.
constexpr std::int64_t smallestOldDownloadBytes = 20'971'520;
// 90 days of 86,400 seconds.
constexpr std::chrono::seconds oldDownloadAge{7'776'000};
// 1 GiB, for one file outside Downloads, again together with an age.
constexpr std::int64_t smallestLargeOldBytes = 1'073'741'824;
// 180 days of 86,400 seconds.
constexpr std::chrono::seconds largeOldAge{15'552'000};

// The index of each key in `categories`, so that the walk groups without string lookups.
constexpr std::size_t indexOf(std::string_view key) {
    for (std::size_t i = 0; i < categories.size(); ++i) {
        if (categories[i].key == key) {
            return i;
        }
    }
    // One past the last row stands for "not found"; makeSuggestion() tests for it before it uses
    // the index.
    return categories.size();
}

constexpr std::size_t appCachesIndex = indexOf("appCaches");
constexpr std::size_t iosBackupsIndex = indexOf("iosBackups");
constexpr std::size_t installersIndex = indexOf("installers");
constexpr std::size_t oldDownloadsIndex = indexOf("oldDownloads");
constexpr std::size_t largeOldIndex = indexOf("largeOld");
// If the key "largeOld" left the table, its index would lie one past the end of the groups. The
// build stops here instead.
static_assert(largeOldIndex < categories.size());

using Groups = std::array<std::vector<FileNode*>, categories.size()>;

// Compares only the end of the path, so a rule holds below any home folder: "Users", "ann",
// "Library", "Caches" ends with "Library", "Caches". A path shorter than the names is refused
// first, because the comparison would otherwise start before the path's beginning.
bool endsWith(Path path, std::initializer_list<std::string_view> names) {
    if (path.size() < names.size()) {
        return false;
    }
    return std::equal(names.begin(), names.end(), path.end() - std::ssize(names));
}

// The top of the tree has no parent, so a null folder is accepted and counts as not holding the
// child.
bool holdsChild(const FileNode* folder, std::string_view name) {
    return folder != nullptr && folder->child(name) != nullptr;
}

// The index in `categories` of the folder's key, or nothing; the first rule that applies decides.
// The path ends with the folder's own (mapped) name, which is the name the rules test.
std::optional<std::size_t> keyIndex(const FileNode& folder, Path path) {
    if (path.empty()) {
        return std::nullopt;
    }
    const std::string_view name = path.back();
    const std::size_t f = path.size();
    // Tested before the general "DerivedData" rule further down, so that this place keeps its own
    // key even where both rules apply.
    if (endsWith(path, {"Library", "Developer", "Xcode", "DerivedData"})) {
        return indexOf("xcodeDerivedData");
    }
    // Only the end of the last name is fixed, so "iOS DeviceSupport" and "watchOS DeviceSupport"
    // both match. The length is tested first because the indexes count back from the end of the
    // path.
    if (f >= 4 && path[f - 4] == "Library" && path[f - 3] == "Developer" &&
        path[f - 2] == "Xcode" && name.ends_with("DeviceSupport")) {
        return indexOf("xcodeDeviceSupport");
    }
    if (endsWith(path, {"Library", "Developer", "Xcode", "Archives"})) {
        return indexOf("xcodeArchives");
    }
    if (endsWith(path, {"Library", "Developer", "CoreSimulator", "Caches"})) {
        return indexOf("simulatorCaches");
    }
    if (endsWith(path, {"Library", "Developer", "CoreSimulator", "Devices"})) {
        return indexOf("simulatorDevices");
    }
    if (endsWith(path, {"Library", "Caches"})) {
        return appCachesIndex;
    }
    if (endsWith(path, {"Library", "Application Support", "MobileSync", "Backup"})) {
        return iosBackupsIndex;
    }
    if (endsWith(path, {"Library", "Containers", "com.apple.mail", "Data", "Library",
                        "Mail Downloads"})) {
        return indexOf("mailDownloads");
    }
    if (endsWith(path, {"Library", "Containers", "com.docker.docker"})) {
        return indexOf("docker");
    }
    if (endsWith(path, {"Library", "Android", "sdk", "system-images"}) ||
        endsWith(path, {".android", "avd"})) {
        return indexOf("android");
    }
    // For this name and the next one the name alone decides, at any depth and below any folder.
    if (name == ".Trash") {
        return indexOf("trash");
    }
    if (name == "node_modules") {
        return indexOf("nodeModules");
    }
    // The name alone is too common to decide. The environment's configuration file must be there
    // as well.
    if ((name == ".venv" || name == "venv") && holdsChild(&folder, "pyvenv.cfg")) {
        return indexOf("pythonEnvs");
    }
    // Here `.build` and `target` count only beside their project's manifest, which is looked up
    // through the parent. A folder "target" without a "Cargo.toml" next to it gets no key, and the
    // walk goes on into it.
    if ((name == ".build" && holdsChild(folder.parent(), "Package.swift")) ||
        (name == "target" && holdsChild(folder.parent(), "Cargo.toml")) ||
        (name == "DerivedData" && Insight::isDerivedDataFolder(folder))) {
        return indexOf("buildArtifacts");
    }
    if (endsWith(path, {".gradle", "caches"}) || endsWith(path, {".npm", "_cacache"}) ||
        endsWith(path, {".cache", "huggingface"}) || endsWith(path, {".cocoapods", "repos"}) ||
        endsWith(path, {"Library", "pnpm", "store"}) || endsWith(path, {".cargo", "registry"})) {
        return indexOf("devCaches");
    }
    return std::nullopt;
}

// Files count only in a user's own folders: directly in a home folder or below it, but not
// under its Library or a hidden folder, and not in the shared folder.
bool filesCount(Path path) {
    // The path is that of the folder holding the files. "Users", "ann" and "Users", "ann",
    // "Documents" count; "Users", "ann", "Library" and "Users", "ann", ".config" do not, nor does
    // anything below them, since the third name stays the same.
    if (path.size() < 2 || path[0] != "Users" || path[1] == "Shared") {
        return false;
    }
    return path.size() == 2 || (path[2] != "Library" && !path[2].starts_with("."));
}

// A file without a modification date gets age 0, so it never passes for old. A date in the future
// gives a negative age, with the same effect.
std::chrono::nanoseconds ageOf(const FileNode& file, FileNode::Date now) {
    const auto modified = file.modified();
    return modified ? now - *modified : std::chrono::nanoseconds{0};
}

// A file in Downloads is never tested as a large forgotten one. At an age of 100 days, a 30 MiB
// file in Downloads is an old download, while the same file elsewhere is below 1 GiB and is left
// out. An installer in Downloads needs neither a size nor an age.
void groupFile(FileNode* file, bool inDownloads, FileNode::Date now, Groups& groups) {
    if (inDownloads) {
        const std::string extension = lowercasedExtension(file->name());
        // An AppImage is the application itself, however long ago it was saved.
        if (extension == "appimage") {
            return;
        }
        if (Insight::installerExtensions().contains(extension)) {
            groups[installersIndex].push_back(file);
        } else if (file->size() >= smallestOldDownloadBytes && ageOf(*file, now) > oldDownloadAge) {
            groups[oldDownloadsIndex].push_back(file);
        }
    } else if (file->size() >= smallestLargeOldBytes && ageOf(*file, now) > largeOldAge) {
        groups[largeOldIndex].push_back(file);
    }
}

// The names of a mapped path, without the "/" components.
Path namesOf(PathComponents components) {
    // The result is a view into the caller's components, so it must be taken again after the path
    // has changed.
    while (!components.empty() && components.front() == "/") {
        components = components.subspan(1);
    }
    return components;
}

// What the walk keeps of a folder it entered.
struct Frame {
    bool inDownloads;
    bool filesCount;
};

// Walks below `root`; every node is visited at most once, and folders that received a key,
// packages and excluded folders are not entered.
void collectSuggestionGroups(const FileNode& root, bool inDownloads, MappedPath& path,
                             Groups& groups, FileNode::Date now) {
    // This first frame covers the files directly in the root. Each folder entered later gets a
    // frame of its own.
    TreeWalk<Frame> walk(root, {}, Frame{inDownloads, filesCount(namesOf(path.mapped()))});
    while (FileNode* child = walk.next()) {
        const Frame above = walk.above();
        if (!child->isDirectory()) {
            // The frame of the folder above already holds what a file is judged by, so files never
            // touch the path.
            if (above.filesCount) {
                groupFile(child, above.inDownloads, now, groups);
            }
            continue;
        }
        // Neither the package nor a file inside it reaches a group from here, however large or
        // old.
        if (child->isPackage()) {
            walk.skipChildren();
            continue;
        }
        // Drops the names left by an earlier branch, so that the path leads to this child's parent
        // before the child's own name is added. Without it, the rules would test a path that mixes
        // two branches.
        path.popTo(walk.depth() - 1);
        path.push(child->name());
        const Path names = namesOf(path.mapped());
        // The mapping may leave no name at all; the node's own name is used then.
        const std::string_view name = names.empty() ? child->name() : names.back();
        if (Insight::isExcludedPath(std::span{&name, 1})) {
            walk.skipChildren();
            continue;
        }
        const auto key = keyIndex(*child, names);
        if (!key) {
            // Once below a folder called Downloads, everything deeper stays in Downloads, while
            // filesCount() is worked out anew from each folder's full path.
            walk.enterWith({above.inDownloads || name == "Downloads", filesCount(names)});
            continue;
        }
        walk.skipChildren();
        if (*key == appCachesIndex) {
            // `names` points into the path, which the pushes below may move.
            const std::string_view cacheName = name;
            for (FileNode* item : child->children()) {
                // A cache folder may hold a place the rules know elsewhere (Linux keeps
                // ~/.cache/huggingface beside the apps' caches): such an item takes its own key.
                path.push(item->name());
                const Path itemNames = namesOf(path.mapped());
                // An ordinary item's mapped path ends with the cache folder's name and the item's
                // own, and the rules need not be asked. An item mapped to ".cache", "huggingface"
                // inside a folder mapped to "Caches" fails this test and gets the key "devCaches".
                const bool ordinary = itemNames.size() >= 2 &&
                                      itemNames[itemNames.size() - 2] == cacheName &&
                                      itemNames.back() == item->name();
                // An index, not an optional: GCC's optimiser warns of an optional it cannot
                // follow here.
                const std::size_t itemKey =
                    ordinary || !item->isDirectory()
                        ? categories.size()
                        : keyIndex(*item, itemNames).value_or(categories.size());
                path.pop();
                // An item with a key of its own is taken whatever its size. The others, single
                // files among them, must reach 50 MiB to be listed.
                if (itemKey < categories.size() && itemKey != appCachesIndex) {
                    groups[itemKey].push_back(item);
                } else if (item->size() >= smallestAppCacheItemBytes) {
                    groups[*key].push_back(item);
                }
            }
        } else if (*key == iosBackupsIndex) {
            // The backups are listed one by one and not as their common folder, so that a single
            // one can be kept. None of them needs a minimum size of its own.
            const auto backups = child->children();
            groups[*key].insert(groups[*key].end(), backups.begin(), backups.end());
        } else {
            groups[*key].push_back(child);
        }
    }
}

Suggestion suggestionFor(const Category& category, std::vector<FileNode*> nodes) {
    return Suggestion{category.key,    category.title,      category.detail, category.symbol,
                      category.safety, category.actionable, std::move(nodes)};
}

}  // namespace

std::int64_t Suggestion::totalSize() const {
    std::int64_t total = 0;
    for (const FileNode* node : nodes) {
        // The addition stops at the largest value instead of overflowing, so a huge total cannot
        // turn negative and fall to the end of the ranking.
        total = saturatingAdd(total, node->size());
    }
    return total;
}

std::optional<std::string_view> suggestionKey(const FileNode& folder, Path path) {
    // Applies the same rules as the walk, but only to this one folder: neither packages nor
    // excluded names are tested here.
    const auto index = keyIndex(folder, path);
    if (!index) {
        return std::nullopt;
    }
    return categories[*index].key;
}

std::optional<Suggestion> makeSuggestion(std::string_view key, std::vector<FileNode*> nodes) {
    // Takes the nodes as they come: unlike findSuggestions(), it neither sorts them nor asks for a
    // minimum total. An unknown key gives nothing.
    const std::size_t index = indexOf(key);
    if (index == categories.size()) {
        return std::nullopt;
    }
    return suggestionFor(categories[index], std::move(nodes));
}

std::vector<Suggestion> findSuggestions(const FileNode& root, FileNode::Date now,
                                        const PathMapping& mapping) {
    std::vector<std::string_view> rootReal;
    // The path starts with the root's own place on the disk, so a scan begun deep inside a home
    // folder still matches rules that name the folders above it.
    nodeComponents(root, rootReal);
    MappedPath path(mapping, rootReal);
    const Path rootNames = namesOf(path.mapped());
    // The walk tests only what lies below the root, so an excluded root has to be caught here.
    if (Insight::isExcludedPath(rootNames)) {
        return {};
    }
    // For the same reason the root's own name is tested here: a scan of Downloads itself would not
    // meet that name on the way down.
    const bool inDownloads = !rootNames.empty() && rootNames.back() == "Downloads";
    Groups groups;
    collectSuggestionGroups(root, inDownloads, path, groups, now);

    // Keeps the total beside its suggestion, so that sorting need not add up the nodes at every
    // comparison.
    struct Ranked {
        std::int64_t total;
        Suggestion suggestion;
    };
    std::vector<Ranked> ranked;
    for (std::size_t i = 0; i < categories.size(); ++i) {
        auto& nodes = groups[i];
        if (nodes.empty()) {
            continue;
        }
        sortBySize(nodes);
        Suggestion suggestion = suggestionFor(categories[i], std::move(nodes));
        const std::int64_t total = suggestion.totalSize();
        // With 2 GiB in the Trash, 300 MiB of app caches and 8 MiB of installers, the installers
        // are dropped here and the Trash comes first.
        if (total >= smallestSuggestionBytes) {
            ranked.push_back({total, std::move(suggestion)});
        }
    }
    // The stable sort leaves categories of equal total in the order of the table, so the same tree
    // gives the same list.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const Ranked& a, const Ranked& b) { return a.total > b.total; });
    std::vector<Suggestion> suggestions;
    suggestions.reserve(ranked.size());
    for (auto& entry : ranked) {
        suggestions.push_back(std::move(entry.suggestion));
    }
    return suggestions;
}

}  // namespace velmora
