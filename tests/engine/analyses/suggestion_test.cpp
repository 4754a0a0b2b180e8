/*
 * Checks the rules that turn a scanned tree into cleanup suggestions: which files and folders earn
 * a key, the size and age limits, and how items are grouped and sorted. Most tests build a tree
 * under a chosen root path, finish it, run suggestionsOf() with a fixed time and mapping, and
 * compare keys and nodes. The root path matters as much as the contents, since the rules depend on
 * where in the file system the scan began. The last two tests skip the walk and ask suggestionKey
 * and makeSuggestion directly.
 */
#include "engine/analyses/suggestion.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/path_mapping.hpp"
#include "support/rooted_tree.hpp"

namespace velmora {
namespace {

using namespace std::chrono_literals;
using testing::MiB;
using testing::RootedTree;

constexpr std::int64_t GiB = 1024 * MiB;
constexpr std::chrono::hours day{24};
// A fixed midnight and not the clock, so ages are exact and a limit can be tested to the second.
const FileNode::Date now = std::chrono::sys_days{std::chrono::year{2025} / 6 / 1};

// Built on the first call and shared from then on. Tests that scan /Users/ann use it too, so what
// they find there does not come from the home set here.
const PathMapping& annOnLinux() {
    static const PathMapping mapping(PathMapping::Places{
        .home = "/home/ann", .userName = "ann", .uid = 1000, .videosFolder = {}, .homeTrash = {}});
    return mapping;
}

std::vector<Suggestion> suggestionsOf(const FileNode& root) {
    return findSuggestions(root, now, annOnLinux());
}

// Keeps the order of the list, so comparing the keys also checks the sorting. The views copy no
// text and are good only as long as the text behind the ids.
std::vector<std::string_view> keysOf(const std::vector<Suggestion>& suggestions) {
    std::vector<std::string_view> keys;
    for (const auto& suggestion : suggestions) {
        keys.push_back(suggestion.id);
    }
    return keys;
}

// The one suggestion expected, or nothing when the list is empty.
std::optional<std::string_view> onlyKey(const std::vector<Suggestion>& suggestions) {
    // This failure does not end the function, so with two suggestions the test fails here and
    // still goes on to compare the first key.
    EXPECT_LE(suggestions.size(), 1u);
    if (suggestions.empty()) {
        return std::nullopt;
    }
    return suggestions.front().id;
}

// The tree holds an old 2 GiB download and a 50 MiB node_modules, either of which would earn a
// suggestion in an ordinary home, so the empty result comes from the root. An excluded folder also
// covers what is below it, and the odd capitals in the last path show that case is ignored.
TEST(Suggestions, ExcludedRootGivesNothing) {
    for (const char* rootURL :
         {"/Users/ann/.ssh", "/home/ann/.ssh", "/Volumes/Backup/Backups.backupdb/Mac/2024-01-01",
          "/Users/ann/Disk.SparseBundle/x"}) {
        SCOPED_TRACE(rootURL);
        RootedTree tree(rootURL);
        tree.file("Downloads/old.zip", 2 * GiB, now - 400 * day);
        tree.folder("project/node_modules");
        tree.file("project/node_modules/big.js", 50 * MiB);
        auto finished = tree.finish();
        EXPECT_TRUE(suggestionsOf(*tree.root()).empty());
    }
}

// Installers go by extension, in any case, with any age or none. Other files must be at least 20
// MiB and strictly older than 90 days, and an undated one never counts as old.
TEST(Suggestions, DownloadsFilesByExtensionSizeAndAge) {
    const struct {
        const char* name;
        // The 19 MiB file would be large enough for a group of its own, so it is the limit for
        // single files that drops it.
        std::int64_t size;
        // No value leaves the node undated, which is not the same as an age of zero.
        std::optional<std::chrono::seconds> age;
        std::optional<std::string_view> key;
    } cases[] = {
        {"setup.dmg", 25 * MiB, 24h, "installers"},
        {"Setup.PKG", 25 * MiB, std::nullopt, "installers"},
        {"disc.iso", 25 * MiB, 2000 * day, "installers"},
        {"chrome.deb", 25 * MiB, 24h, "installers"},
        {"tool.x86_64.rpm", 25 * MiB, std::nullopt, "installers"},
        // An AppImage is the application itself, never an installer or an old download.
        {"Editor.AppImage", 25 * MiB, 24h, std::nullopt},
        {"Old.appimage", 25 * MiB, 400 * day, std::nullopt},
        {"old.zip", 25 * MiB, 91 * day, "oldDownloads"},
        {"small.zip", 19 * MiB, 91 * day, std::nullopt},
        {"exact.zip", 20 * MiB, 91 * day, "oldDownloads"},
        {"under.zip", 20 * MiB - 1, 91 * day, std::nullopt},
        {"ninety.zip", 25 * MiB, 90 * day, std::nullopt},
        {"ninetyPlus.zip", 25 * MiB, 90 * day + 1s, "oldDownloads"},
        {"undated.zip", 25 * MiB, std::nullopt, std::nullopt},
        {"movie.mov", 2 * GiB, 365 * day, "oldDownloads"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RootedTree tree("/Users/ann");
        std::optional<FileNode::Date> modified;
        if (c.age) {
            modified = now - *c.age;
        }
        tree.file(std::string("Downloads/") + c.name, c.size, modified);
        auto finished = tree.finish();
        // onlyKey() also fails on a second suggestion. That matters for the 2 GiB movie, which is
        // large and old enough for the forgotten files as well but must be listed once, as an old
        // download.
        EXPECT_EQ(onlyKey(suggestionsOf(*tree.root())), c.key);
    }
}

// A file needs at least 1 GiB and an age strictly above 180 days, and has to lie in somebody's
// home outside Library and hidden folders. Another user's home counts, as /home/bob shows;
// /Users/Shared and mounted volumes do not.
TEST(Suggestions, LargeForgottenFilesOnlyInAUsersOwnFolders) {
    const struct {
        const char* rootURL;
        const char* path;
        std::int64_t size;
        std::chrono::seconds age;
        bool found;
    } cases[] = {
        {"/Users/ann", "Movies/film.mov", GiB, 181 * day, true},
        {"/Users/ann", "film.mov", GiB, 181 * day, true},
        {"/Users/ann", "Movies/film.mov", GiB, 180 * day, false},
        {"/Users/ann", "Movies/film.mov", GiB - 1, 181 * day, false},
        {"/Users/ann", "Library/film.mov", GiB, 181 * day, false},
        {"/Users/ann", ".local/film.mov", GiB, 181 * day, false},
        {"/Users/Shared", "film.mov", GiB, 181 * day, false},
        {"/Volumes/Disk", "film.mov", GiB, 181 * day, false},
        {"/", "Users/film.mov", GiB, 181 * day, false},
        {"/home/ann", "Videos/film.mkv", GiB, 181 * day, true},
        {"/home/bob", "film.mkv", GiB, 181 * day, true},
        {"/media/ann/USB", "film.mkv", GiB, 181 * day, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rootURL << " " << c.path);
        RootedTree tree(c.rootURL);
        // A path without a folder, such as "film.mov", puts the file directly into the scanned
        // root.
        FileNode* film = tree.file(c.path, c.size, now - c.age);
        auto finished = tree.finish();
        const auto suggestions = suggestionsOf(*tree.root());
        if (c.found) {
            ASSERT_EQ(keysOf(suggestions), std::vector<std::string_view>{"largeOld"});
            EXPECT_EQ(suggestions[0].nodes, std::vector<FileNode*>{film});
        } else {
            EXPECT_TRUE(suggestions.empty());
        }
    }
}

// The folder may sit at any depth in the home and its rules reach into its subfolders, but one
// inside Library or a hidden folder is ignored.
TEST(Suggestions, AnyDownloadsFolderInAHomeFollowsTheDownloadsRules) {
    RootedTree tree("/Users/ann");
    FileNode* nested = tree.file("Projects/Downloads/old.zip", 25 * MiB, now - 100 * day);
    // Only a day old, so it is listed for its extension and not for its age. Its 30 MiB also put
    // the installers ahead of the 25 MiB old download.
    FileNode* deeper = tree.file("Downloads/tools/setup.dmg", 30 * MiB, now - day);
    // This file and the next would both be installers by name and size, so only the folders above
    // them keep them out.
    tree.file("Library/Downloads/hidden.dmg", 30 * MiB, now - day);
    tree.file(".stuff/Downloads/hidden.dmg", 30 * MiB, now - day);
    auto finished = tree.finish();
    const auto suggestions = suggestionsOf(*tree.root());
    ASSERT_EQ(keysOf(suggestions), (std::vector<std::string_view>{"installers", "oldDownloads"}));
    EXPECT_EQ(suggestions[0].nodes, std::vector<FileNode*>{deeper});
    EXPECT_EQ(suggestions[1].nodes, std::vector<FileNode*>{nested});
}

// No folder below the root is called Downloads here, so the rule has to recognise the root by its
// own path.
TEST(Suggestions, ScannedDownloadsFolderIsItself) {
    RootedTree tree("/home/ann/Downloads");
    tree.file("setup.dmg", 30 * MiB);
    auto finished = tree.finish();
    EXPECT_EQ(keysOf(suggestionsOf(*tree.root())), std::vector<std::string_view>{"installers"});
}

// Each entry directly inside a Caches folder is an item, whether folder or file, and the items
// from the user, container and system caches are merged under one key.
TEST(Suggestions, AppCachesAcrossTheDiskFormOneSuggestion) {
    RootedTree tree("/");
    FileNode* user = tree.folder("Users/ann/Library/Caches/com.acme.player");
    tree.file("Users/ann/Library/Caches/com.acme.player/blob", 60 * MiB);
    // One byte under the 50 MiB an item needs. The limit applies to each entry, so the group being
    // far larger does not help it.
    tree.file("Users/ann/Library/Caches/small", 50 * MiB - 1);
    // Exactly 50 MiB, which is enough.
    FileNode* system = tree.file("Library/Caches/shared", 50 * MiB);
    FileNode* container = tree.folder("Users/ann/Library/Containers/com.x/Data/Library/Caches/x");
    tree.file("Users/ann/Library/Containers/com.x/Data/Library/Caches/x/blob", 55 * MiB);
    auto finished = tree.finish();
    const auto suggestions = suggestionsOf(*tree.root());
    ASSERT_EQ(keysOf(suggestions), std::vector<std::string_view>{"appCaches"});
    // Items come largest first, 60, 55 and 50 MiB, and not in the order they were added. Their sum
    // is the 165 MiB checked next.
    EXPECT_EQ(suggestions[0].nodes, (std::vector<FileNode*>{user, container, system}));
    EXPECT_EQ(suggestions[0].totalSize(), 165 * MiB);
}

// The limit applies to the total of the group: 10 MiB split over two folders of 5 MiB each is
// kept.
TEST(Suggestions, GroupsBelowTenMebibytesAreDropped) {
    const struct {
        std::int64_t size;
        bool kept;
    } cases[] = {{10 * MiB, true}, {10 * MiB - 1, false}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        RootedTree tree("/Users/ann");
        tree.file("web/node_modules/a.js", c.size / 2);
        // Takes the remainder and not a second half, so odd sizes keep their exact total: 10485759
        // splits into 5242879 and 5242880.
        tree.file("app/node_modules/b.js", c.size - c.size / 2);
        auto finished = tree.finish();
        EXPECT_EQ(suggestionsOf(*tree.root()).size(), c.kept ? 1u : 0u);
    }
}

// Two installers of 15 MiB add up to 30 and beat the single environment of 25 MiB, so the order
// goes by the total and not by the largest item.
TEST(Suggestions, LargestTotalComesFirst) {
    RootedTree tree("/Users/ann");
    tree.file("web/node_modules/a.js", 20 * MiB);
    tree.file("Downloads/a.dmg", 15 * MiB);
    tree.file("Downloads/b.dmg", 15 * MiB);
    // One byte is enough: the presence of this file is what makes .venv count as a Python
    // environment.
    tree.file("proj/.venv/pyvenv.cfg", 1);
    tree.file("proj/.venv/lib.so", 25 * MiB);
    auto finished = tree.finish();
    EXPECT_EQ(keysOf(suggestionsOf(*tree.root())),
              (std::vector<std::string_view>{"installers", "pythonEnvs", "nodeModules"}));
}

// The outer folder's size already includes the inner node_modules, so listing both would count the
// same 30 MiB twice.
TEST(Suggestions, KeyedFoldersAreNotEntered) {
    RootedTree tree("/Users/ann");
    FileNode* outer = tree.folder("web/node_modules");
    tree.file("web/node_modules/pkg/node_modules/x.js", 30 * MiB);
    tree.file("web/node_modules/pkg/old.zip", 30 * MiB, now - 1000 * day);
    auto finished = tree.finish();
    const auto suggestions = suggestionsOf(*tree.root());
    ASSERT_EQ(keysOf(suggestions), std::vector<std::string_view>{"nodeModules"});
    EXPECT_EQ(suggestions[0].nodes, std::vector<FileNode*>{outer});
}

// When the scan starts at the category folder itself, neither that folder nor its entries are
// suggested, although 30 and 60 MiB are above the limits used elsewhere.
TEST(Suggestions, ScannedCategoryFolderIsNotGroupedItself) {
    RootedTree modules("/Users/ann/web/node_modules");
    modules.file("big.js", 30 * MiB);
    auto first = modules.finish();
    EXPECT_TRUE(suggestionsOf(*modules.root()).empty());

    RootedTree caches("/Users/ann/Library/Caches");
    caches.file("com.acme/blob", 60 * MiB);
    auto second = caches.finish();
    EXPECT_TRUE(suggestionsOf(*caches.root()).empty());
}

// Without pyvenv.cfg the folder earns no key, so the walk goes on inside it, although its name is
// hidden, and finds the node_modules there.
TEST(Suggestions, VenvWithoutConfigIsWalkedInto) {
    RootedTree tree("/Users/ann");
    FileNode* inner = tree.folder("proj/.venv/node_modules");
    tree.file("proj/.venv/node_modules/a.js", 20 * MiB);
    auto finished = tree.finish();
    const auto suggestions = suggestionsOf(*tree.root());
    ASSERT_EQ(keysOf(suggestions), std::vector<std::string_view>{"nodeModules"});
    EXPECT_EQ(suggestions[0].nodes, std::vector<FileNode*>{inner});
}

// Each of these trees holds 40 MiB that would earn a key in a plain folder. The walk must neither
// enter packages and excluded folders nor suggest them.
TEST(Suggestions, PackagesAndExcludedFoldersAreSkipped) {
    RootedTree tree("/Users/ann");
    // The extension is that of an installer, but this node is a package and not a file, so it is
    // not listed as one either.
    tree.package("Downloads/Installer.pkg");
    tree.file("Downloads/Installer.pkg/Contents/payload.dmg", 40 * MiB);
    tree.package("Downloads/Tool.app");
    tree.file("Downloads/Tool.app/Contents/node_modules/a.js", 40 * MiB, now - 1000 * day);
    tree.file("proj/Disk.sparsebundle/node_modules/a.js", 40 * MiB);
    tree.file("proj/.ssh/node_modules/a.js", 40 * MiB);
    auto finished = tree.finish();
    EXPECT_TRUE(suggestionsOf(*tree.root()).empty());
}

// The items are the folders inside Backup, one per device, and not the Backup folder around them.
TEST(Suggestions, EachDeviceBackupIsAnItem) {
    RootedTree tree("/Users/ann");
    FileNode* phone = tree.folder("Library/Application Support/MobileSync/Backup/phone");
    tree.file("Library/Application Support/MobileSync/Backup/phone/db", 40 * MiB);
    FileNode* pad = tree.folder("Library/Application Support/MobileSync/Backup/pad");
    // One byte, and still listed: unlike the app caches, backups have no minimum per item. Only
    // the total of the group has to reach 10 MiB.
    tree.file("Library/Application Support/MobileSync/Backup/pad/db", 1);
    auto finished = tree.finish();
    const auto suggestions = suggestionsOf(*tree.root());
    ASSERT_EQ(keysOf(suggestions), std::vector<std::string_view>{"iosBackups"});
    EXPECT_EQ(suggestions[0].nodes, (std::vector<FileNode*>{phone, pad}));
}

TEST(Suggestions, LinuxHomeTrashAndCachesAreFound) {
    RootedTree tree("/home/ann");
    // The item is the files folder alone. The info folder beside it is not part of the suggestion.
    FileNode* trash = tree.folder(".local/share/Trash/files");
    // An installer by name, but it is already in the trash, so it must not turn up as a second
    // suggestion.
    tree.file(".local/share/Trash/files/old.iso", 30 * MiB);
    tree.file(".local/share/Trash/info/old.iso.trashinfo", 4096);
    FileNode* models = tree.folder(".cache/huggingface");
    tree.file(".cache/huggingface/model.bin", 80 * MiB);
    auto finished = tree.finish();
    const auto suggestions = suggestionsOf(*tree.root());
    ASSERT_EQ(keysOf(suggestions), (std::vector<std::string_view>{"devCaches", "trash"}));
    EXPECT_EQ(suggestions[0].nodes, std::vector<FileNode*>{models});
    EXPECT_EQ(suggestions[1].nodes, std::vector<FileNode*>{trash});
    // The trash is shown for its size only; it offers no action of its own.
    EXPECT_FALSE(suggestions[1].actionable);
}

// The caches, downloads and trash of a French account's Linux home, and of another user's.
TEST(Suggestions, LinuxHomeWithLocalisedFoldersAndCaches) {
    // The downloads folder is taken from the mapping, so its files are recognised although the
    // folder is not called Downloads.
    const PathMapping mapping(PathMapping::Places{
        .home = "/home/ann",
        .userName = "ann",
        .uid = 1000,
        .downloadsFolder = "/home/ann/T\u00e9l\u00e9chargements",
    });
    RootedTree tree("/home");
    FileNode* pip = tree.folder("ann/.cache/pip");
    tree.file("ann/.cache/pip/wheels.bin", 60 * MiB);
    // 49 MiB stays below the 50 MiB an app cache item needs, so pip is the only item from .cache
    // under that key.
    tree.file("ann/.cache/thumbnails/t.png", 49 * MiB);
    // Also directly inside .cache, but its own rule wins and it is listed under devCaches and not
    // a second time with the app caches.
    FileNode* models = tree.folder("ann/.cache/huggingface");
    tree.file("ann/.cache/huggingface/model.bin", 80 * MiB);
    // A sandboxed app keeps its cache below .var/app, and each entry of that cache folder is an
    // item like those in .cache.
    FileNode* flatpak = tree.folder("ann/.var/app/org.example.App/cache/web");
    tree.file("ann/.var/app/org.example.App/cache/web/data", 50 * MiB);
    // As old as the zip below, yet listed as an installer: the extension decides before the age
    // does.
    FileNode* iso =
        tree.file("ann/T\u00e9l\u00e9chargements/ubuntu.iso", 30 * MiB, now - 200 * day);
    FileNode* old = tree.file("ann/T\u00e9l\u00e9chargements/old.zip", 25 * MiB, now - 200 * day);
    // This file and the keyring below are old and large but lie in the application data under
    // .local, where nothing is suggested.
    tree.file("ann/.local/share/Steam/game.pak", 300 * MiB, now - 400 * day);
    tree.file("ann/.local/share/keyrings/login.keyring", 30 * MiB, now - 400 * day);
    // The mapping names only ann, so another user's trash has to be recognised by its place in
    // that user's home.
    FileNode* bobsTrash = tree.folder("bob/.local/share/Trash/files");
    tree.file("bob/.local/share/Trash/files/x", 40 * MiB);
    auto finished = tree.finish();
    const auto suggestions = findSuggestions(*tree.root(), now, mapping);
    // Largest total first: 60 + 50 = 110 MiB of app caches, then 80, 40, 30 and 25 MiB.
    ASSERT_EQ(keysOf(suggestions), (std::vector<std::string_view>{"appCaches", "devCaches", "trash",
                                                                  "installers", "oldDownloads"}));
    EXPECT_EQ(suggestions[0].nodes, (std::vector<FileNode*>{pip, flatpak}));
    EXPECT_EQ(suggestions[1].nodes, std::vector<FileNode*>{models});
    EXPECT_EQ(suggestions[2].nodes, std::vector<FileNode*>{bobsTrash});
    EXPECT_EQ(suggestions[3].nodes, std::vector<FileNode*>{iso});
    EXPECT_EQ(suggestions[4].nodes, std::vector<FileNode*>{old});
}

TEST(Suggestions, DeepTreeIsWalkedWithoutRecursion) {
    testing::TreeBuilder builder("/home/ann", "ann");
    FileNode* folder = builder.root();
    // One stack frame per level could exhaust the stack at this depth, so the walk has to keep its
    // own list of pending folders.
    for (int level = 0; level < 100'000; ++level) {
        folder = builder.folder(folder, "d");
    }
    FileNode* modules = builder.folder(folder, "node_modules");
    builder.file(modules, "a.js", 20 * MiB);
    auto tree = builder.finish();
    const auto suggestions = suggestionsOf(*builder.root());
    ASSERT_EQ(keysOf(suggestions), std::vector<std::string_view>{"nodeModules"});
    EXPECT_EQ(suggestions[0].nodes, std::vector<FileNode*>{modules});
}

// Each case builds the folder at `path` (its last name the folder's own) with the given children
// beside and inside it, then asks for its key.
TEST(SuggestionKey, RulesInOrder) {
    // A name, a hyphen and 28 lowercase letters. As a folder inside DerivedData it appears in the
    // first case; as a plain file of the same name it does not earn the key.
    const char* derived = "Build-abcdefghijklmnopqrstuvwxyzab";
    const struct {
        // Relative to the root of the disk, without a leading slash. Names are compared with their
        // case, so "library" in place of "Library" gives no key.
        const char* path;
        const char* inside;      // a child folder of the folder, or null
        // Build folders have common names, so the file beside them decides: .build needs
        // Package.swift and target needs Cargo.toml. The wrong one of the two does not count.
        const char* beside;      // a file next to the folder, or null
        const char* insideFile;  // a file in the folder, or null
        std::optional<std::string_view> key;
    } cases[] = {
        {"Users/ann/Library/Developer/Xcode/DerivedData", derived, nullptr, nullptr,
         "xcodeDerivedData"},
        {"Users/ann/Library/Developer/Xcode/iOS DeviceSupport", nullptr, nullptr, nullptr,
         "xcodeDeviceSupport"},
        {"Library/Developer/Xcode/DeviceSupport", nullptr, nullptr, nullptr, "xcodeDeviceSupport"},
        {"Users/ann/Library/Developer/Xcode/Archives", nullptr, nullptr, nullptr, "xcodeArchives"},
        {"Users/ann/Library/Developer/CoreSimulator/Caches", nullptr, nullptr, nullptr,
         "simulatorCaches"},
        {"Users/ann/Library/Developer/CoreSimulator/Devices", nullptr, nullptr, nullptr,
         "simulatorDevices"},
        {"Users/ann/Library/Caches", nullptr, nullptr, nullptr, "appCaches"},
        {"Users/ann/library/Caches", nullptr, nullptr, nullptr, std::nullopt},
        {"Users/ann/Library/Application Support/MobileSync/Backup", nullptr, nullptr, nullptr,
         "iosBackups"},
        {"Users/ann/Library/Containers/com.apple.mail/Data/Library/Mail Downloads", nullptr,
         nullptr, nullptr, "mailDownloads"},
        {"Users/ann/Library/Containers/com.docker.docker", nullptr, nullptr, nullptr, "docker"},
        {"Users/ann/Library/Android/sdk/system-images", nullptr, nullptr, nullptr, "android"},
        {"Users/ann/.android/avd", nullptr, nullptr, nullptr, "android"},
        {"Users/ann/.Trash", nullptr, nullptr, nullptr, "trash"},
        {"Users/ann/web/node_modules", nullptr, nullptr, nullptr, "nodeModules"},
        {"Users/ann/proj/.venv", nullptr, nullptr, "pyvenv.cfg", "pythonEnvs"},
        {"Users/ann/proj/venv", nullptr, nullptr, "pyvenv.cfg", "pythonEnvs"},
        {"Users/ann/proj/.venv", nullptr, nullptr, nullptr, std::nullopt},
        {"Users/ann/proj/.build", nullptr, "Package.swift", nullptr, "buildArtifacts"},
        {"Users/ann/proj/.build", nullptr, "Cargo.toml", nullptr, std::nullopt},
        {"Users/ann/proj/target", nullptr, "Cargo.toml", nullptr, "buildArtifacts"},
        {"Users/ann/proj/target", nullptr, nullptr, nullptr, std::nullopt},
        {"Users/ann/proj/DerivedData", "ModuleCache.noindex", nullptr, nullptr, "buildArtifacts"},
        {"Users/ann/proj/DerivedData", nullptr, nullptr, derived, std::nullopt},
        {"Users/ann/.gradle/caches", nullptr, nullptr, nullptr, "devCaches"},
        {"Users/ann/.npm/_cacache", nullptr, nullptr, nullptr, "devCaches"},
        {"Users/ann/.cache/huggingface", nullptr, nullptr, nullptr, "devCaches"},
        {"Users/ann/.cocoapods/repos", nullptr, nullptr, nullptr, "devCaches"},
        {"Users/ann/Library/pnpm/store", nullptr, nullptr, nullptr, "devCaches"},
        {"Users/ann/.cargo/registry", nullptr, nullptr, nullptr, "devCaches"},
        {"Users/ann/.cargo/git", nullptr, nullptr, nullptr, std::nullopt},
        {"Users/ann/Documents", nullptr, nullptr, nullptr, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        RootedTree tree("/");
        const std::string path = c.path;
        FileNode* folder = tree.folder(path);
        if (c.inside != nullptr) {
            tree.folder(path + "/" + c.inside);
        }
        if (c.insideFile != nullptr) {
            tree.file(path + "/" + c.insideFile, 1);
        }
        if (c.beside != nullptr) {
            // Keeps the path up to and including its last slash: "Users/ann/proj/target" gives
            // "Users/ann/proj/", and the file lands next to target.
            tree.file(path.substr(0, path.rfind('/') + 1) + c.beside, 1);
        }
        auto finished = tree.finish();
        std::vector<std::string_view> names;
        std::string_view rest = path;
        // Splits the path at its slashes, so "Users/ann/web" gives "Users", "ann" and "web". The
        // last name has no slash after it: substr then takes all that is left, and rest becomes
        // empty to end the loop. The names are views into path, which has to outlive the call
        // below.
        while (!rest.empty()) {
            const auto slash = rest.find('/');
            names.push_back(rest.substr(0, slash));
            rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        }
        EXPECT_EQ(suggestionKey(*folder, names), c.key);
    }
}

// The rating and the action are set separately: the trash is rated safe but offers no action,
// while the large old files need a review and do offer one.
TEST(MakeSuggestion, TableGivesTextsSafetyAndAction) {
    const struct {
        std::string_view key;
        std::string_view title;
        Suggestion::Safety safety;
        bool actionable;
    } cases[] = {
        {"xcodeDerivedData", "Xcode build data", Suggestion::Safety::safe, true},
        {"simulatorDevices", "Simulator devices", Suggestion::Safety::caution, false},
        {"docker", "Docker data", Suggestion::Safety::caution, false},
        {"trash", "Trash", Suggestion::Safety::safe, false},
        {"largeOld", "Large forgotten files", Suggestion::Safety::review, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // An empty list of items is accepted, so the texts can be checked without a tree.
        const auto suggestion = makeSuggestion(c.key, {});
        ASSERT_TRUE(suggestion.has_value());
        EXPECT_EQ(suggestion->id, c.key);
        EXPECT_EQ(suggestion->title, c.title);
        EXPECT_EQ(suggestion->safety, c.safety);
        EXPECT_EQ(suggestion->actionable, c.actionable);
    }
    EXPECT_EQ(makeSuggestion("docker", {})->detail,
              "Remove unused images and containers in Docker Desktop or with \u201Cdocker system "
              "prune\u201D.");
    // A key that is not in the table gives nothing, not a suggestion with empty texts.
    EXPECT_FALSE(makeSuggestion("photos", {}).has_value());
}

}  // namespace
}  // namespace velmora
