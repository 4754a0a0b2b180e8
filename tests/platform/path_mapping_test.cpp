/*
 * Checks how Linux paths are turned into macOS-style ones: homes below /Users, disks below
 * /Volumes, and trash, caches and application data in their Library or trash places. The helpers
 * cut a path into components, hand them to the mapping and join the result, so the tables can
 * compare plain text. A mapping is built either from folders given outright or by forAccount,
 * which also takes a config folder with a user-dirs.dirs file. Two questions go with the mapping:
 * whether something below a folder is relocated, and whether a path lies in a trash folder. One
 * test ties map and holdsRelocatedPlace together, since code that walks a tree relies on both
 * agreeing.
 */
#include "platform/path_mapping.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/atomic_file.hpp"
#include "platform/user_account.hpp"
#include "support/temporary_folder.hpp"

namespace velmora {
namespace {

// An absolute path has "/" itself as its first component, so a slash is added only if the text so
// far does not end in one. {"/", "a", "b"} gives /a/b and not //a/b, and {"a", "b"} stays the
// relative a/b.
std::string joined(const std::vector<std::string_view>& components) {
    std::string path;
    for (const auto component : components) {
        if (!path.empty() && path.back() != '/') {
            path.push_back('/');
        }
        path.append(component);
    }
    return path;
}

// The components are views into other text, so the result is copied into a string before it is
// returned; views handed out from here could outlive what they point to.
std::string mapped(const PathMapping& mapping, std::string_view path) {
    std::vector<std::string_view> real;
    splitPath(path, real);
    std::vector<std::string_view> result;
    mapping.map(real, result);
    return joined(result);
}

// The question is asked about the real path, before any mapping.
bool holds(const PathMapping& mapping, std::string_view path) {
    std::vector<std::string_view> real;
    splitPath(path, real);
    return mapping.holdsRelocatedPlace(real);
}

// Gives no linked home, data folder or cache folder, so tests that use it see the default places,
// such as Videos and .local/share/Trash below the home.
PathMapping annsMapping() {
    return PathMapping({.home = "/home/ann", .userName = "ann", .uid = 1000});
}

TEST(SplitPath, GivesTheRootFirstAndSkipsEmptyPieces) {
    std::vector<std::string_view> components;
    splitPath("/a//b/./c/", components);
    EXPECT_EQ(components, (std::vector<std::string_view>{"/", "a", "b", "c"}));
    // The vector is passed again without being cleared, so splitPath must replace what it holds.
    // Each ".." takes away the piece before it and stops at the root: the first removes a, the
    // second finds only "/", and b remains.
    splitPath("/a/../../b", components);
    EXPECT_EQ(components, (std::vector<std::string_view>{"/", "b"}));
    splitPath("/", components);
    EXPECT_EQ(components, (std::vector<std::string_view>{"/"}));
    // A relative path has no "/" component in front. That is what tells it from an absolute one,
    // and the mapping leaves it as it is.
    splitPath("a/b", components);
    EXPECT_EQ(components, (std::vector<std::string_view>{"a", "b"}));
}

TEST(PathMapping, MapsHomesVolumesTrashAndVideos) {
    const PathMapping mapping = annsMapping();
    struct Case {
        std::string_view real;
        std::string_view mapped;
    };
    // Names are compared as whole components: annex is not ann, and Videos2 is not Videos. Below
    // /media and /run/media a user's folder comes before the disk, so /media/ann stays and
    // /media/ann/USB becomes /Volumes/USB; below /mnt the disk comes at once. In a trash only the
    // files folder moves, while info keeps its name. On a disk this needs .Trash- with a number,
    // right at the top: .Trash-x and d/.Trash-1000 are ordinary folders.
    const std::vector<Case> cases = {
        {"/home/ann", "/Users/ann"},
        {"/home/ann/Documents/x", "/Users/ann/Documents/x"},
        {"/home/annex/x", "/Users/annex/x"},  // another user, not the home
        {"/home/bob/Music", "/Users/bob/Music"},
        {"/home", "/Users"},
        {"/home/ann/.local/share/Trash/files", "/Users/ann/.Trash"},
        {"/home/ann/.local/share/Trash/files/old.txt", "/Users/ann/.Trash/old.txt"},
        {"/home/ann/.local/share/Trash/info/a", "/Users/ann/.local/share/Trash/info/a"},
        {"/home/ann/Videos", "/Users/ann/Movies"},
        {"/home/ann/Videos/clip.mp4", "/Users/ann/Movies/clip.mp4"},
        {"/home/ann/Videos2", "/Users/ann/Videos2"},
        {"/media/ann/USB/a.jpg", "/Volumes/USB/a.jpg"},
        {"/media/ann/USB", "/Volumes/USB"},
        {"/media/ann", "/media/ann"},
        {"/run/media/ann/Disk", "/Volumes/Disk"},
        {"/run/media/ann", "/run/media/ann"},
        {"/mnt/data/x", "/Volumes/data/x"},
        {"/mnt", "/mnt"},
        {"/media/ann/USB/.Trash-1000/files/x", "/Volumes/USB/.Trashes/1000/x"},
        {"/media/ann/USB/.Trash-1000/files", "/Volumes/USB/.Trashes/1000"},
        {"/media/ann/USB/.Trash-1000/info", "/Volumes/USB/.Trash-1000/info"},
        {"/media/ann/USB/.Trash-1001/files/x", "/Volumes/USB/.Trashes/1001/x"},
        {"/media/ann/USB/.Trash-x/files/x", "/Volumes/USB/.Trash-x/files/x"},
        {"/media/ann/USB/d/.Trash-1000/files/x", "/Volumes/USB/d/.Trash-1000/files/x"},
        {"/usr/local/bin", "/usr/local/bin"},
        {"/", "/"},
        {"relative/path", "relative/path"},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(mapped(mapping, row.real), row.mapped) << row.real;
    }
}

TEST(PathMapping, HomeOutsideHomeFolders) {
    // The home goes to /Users plus the user name wherever it lies, and the trash rule moves along
    // with it. /rootfs shares only its first letters with /root and stays.
    const PathMapping root({.home = "/root", .userName = "root", .uid = 0});
    EXPECT_EQ(mapped(root, "/root/x"), "/Users/root/x");
    EXPECT_EQ(mapped(root, "/root/.local/share/Trash/files/a"), "/Users/root/.Trash/a");
    EXPECT_EQ(mapped(root, "/rootfs"), "/rootfs");

    // Without a user name the last component of the home, ann, is used.
    const PathMapping deep({.home = "/srv/users/ann", .uid = 1000});
    EXPECT_EQ(mapped(deep, "/srv/users/ann/Music"), "/Users/ann/Music");  // name from the home
    // The home below these folders moves to /Users/ann, so neither can be mapped once and then
    // extended by names. Documents keeps its name inside the home, and nothing below it moves.
    EXPECT_TRUE(holds(deep, "/srv/users"));
    EXPECT_TRUE(holds(deep, "/srv"));
    EXPECT_FALSE(holds(deep, "/srv/users/ann/Documents"));
    EXPECT_FALSE(holds(deep, "/srv/other"));

    // A home at the root would swallow every path; it maps nothing.
    const PathMapping rootHome({.home = "/", .userName = "x"});
    EXPECT_EQ(mapped(rootHome, "/usr/bin"), "/usr/bin");
}

// A home behind a link: where the link leads, the home's places are the home's too (a scan of
// the whole disk meets them there), and only the account's own home moves.
TEST(PathMapping, KnowsTheHomeWhereItsLinkLeads) {
    const PathMapping mapping(
        {.home = "/home/ann", .resolvedHome = "/srv/homes/ann", .userName = "ann", .uid = 1000});
    struct Case {
        std::string_view real;
        std::string_view mapped;
    };
    // Both spellings of the home give the same result: a.pdf below /home/ann and below
    // /srv/homes/ann maps to one path, so a mapped path does not tell which real one it came from.
    // The rules for Videos, caches, trash and .var apply below the link's target too. Its
    // neighbours bob and annex stay, unlike folders below /home, where each name counts as a user.
    const std::vector<Case> cases = {
        {"/srv/homes/ann", "/Users/ann"},
        {"/srv/homes/ann/Documents/a.pdf", "/Users/ann/Documents/a.pdf"},
        {"/srv/homes/ann/Videos/a.mkv", "/Users/ann/Movies/a.mkv"},
        {"/srv/homes/ann/.cache/pip", "/Users/ann/Library/Caches/pip"},
        {"/srv/homes/ann/.local/share/Trash/files/a", "/Users/ann/.Trash/a"},
        {"/srv/homes/ann/.var/app/org.x/cache/c",
         "/Users/ann/Library/Containers/org.x/Data/Library/Caches/c"},
        {"/home/ann/Documents/a.pdf", "/Users/ann/Documents/a.pdf"},
        {"/srv/homes/bob/Documents", "/srv/homes/bob/Documents"},
        {"/srv/homes/annex", "/srv/homes/annex"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mapped(mapping, c.real), c.mapped) << c.real;
    }
    // The folder above the link's target holds a relocated place as well, since ann below it moves
    // to /Users.
    EXPECT_TRUE(holds(mapping, "/srv/homes"));
    std::vector<std::string_view> trash;
    splitPath("/srv/homes/ann/.local/share/Trash/files/a", trash);
    // The trash test must know the target's spelling on its own account, as it is asked about real
    // paths and not about mapped ones.
    EXPECT_TRUE(mapping.isInTrashFolder(trash));

    // Without a link, or with one that leads to the home's own path, nothing else moves.
    for (const std::string& resolved : {std::string(), std::string("/home/ann")}) {
        const PathMapping plain({.home = "/home/ann", .resolvedHome = resolved, .userName = "ann"});
        EXPECT_EQ(mapped(plain, "/srv/homes/ann/Documents"), "/srv/homes/ann/Documents");
    }
}

TEST(PathMapping, KnowsTheFoldersAboveRelocatedPlaces) {
    const PathMapping mapping = annsMapping();
    struct Case {
        std::string_view real;
        bool holds;
    };
    // The answer covers the whole depth below a folder, not just its children: .local counts
    // because of Trash/files two levels further down. The folder itself does not count: Videos
    // moves, but what lies in it keeps its names, so the answer is false for Videos and true for
    // the home above it. A disk holds its trash, and .Trash-1000 holds the files folder that
    // moves, while .Trash- without a number holds nothing.
    const std::vector<Case> cases = {
        {"/", true},
        {"/home", true},
        {"/home/ann", true},  // holds the Videos folder and the trash
        {"/home/ann/.local", true},
        {"/home/ann/.local/share/Trash", true},
        {"/home/ann/.local/share/Trash/files", false},
        {"/home/ann/.local/share/Trash/info", false},
        {"/home/ann/Videos", false},
        {"/home/ann/Documents", false},
        {"/home/bob", true},  // holds bob's trash, cache, data and Videos
        {"/home/bob/Music", false},
        {"/media/ann", true},
        {"/run/media", true},
        {"/run/media/ann", true},
        {"/media/ann/USB/.Trash-1000", true},
        {"/run/media/ann/USB/.Trash-1000", true},
        {"/mnt/USB/.Trash-1000", true},
        {"/media/ann/USB/.Trash-1001", true},
        {"/media/ann/USB/.Trash-", false},
        {"/media/ann/USB/.Trash-1000/files", false},
        {"/usr", false},
        {"/media", true},
        {"/run", true},
        {"/run/user", false},
        {"/mnt", true},
        {"/mnt/USB", true},  // holds its trash
        {"/mnt/USB/photos", false},
        {"/media/ann/USB", true},
        {"/run/media/ann/USB", true},
        {"/Volumes/USB", true},
        {"/Volumes/USB/x", false},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(holds(mapping, row.real), row.holds) << row.real;
    }
}

// Walkers map a folder whole only while its parent holds a relocated place; below that they
// append names. That is sound only if such a child maps to its parent's path plus its name.
TEST(PathMapping, KnowsEveryAccountsTrashFolders) {
    const PathMapping mapping = annsMapping();
    struct Case {
        std::string_view real;
        bool inTrash;
    };
    // Being in a trash is not the same as being moved. Trash/info keeps its mapped place and still
    // counts, as do the Trash folder itself and a name such as expunged. Other users' trashes
    // count too, and so does .Trash- with any of the numbers tried here. On a disk the trash must
    // lie at its top: in /media/ann/.Trash-1000 that name stands where the disk's own name
    // belongs, so it is no trash.
    const std::vector<Case> cases = {
        {"/home/ann/.local/share/Trash", true},
        {"/home/ann/.local/share/Trash/info", true},
        {"/home/ann/.local/share/Trash/info/a.trashinfo", true},
        {"/home/ann/.local/share/Trash/files/a", true},
        {"/home/ann/.local/share/Trash/expunged", true},
        {"/home/ann/.local/share", false},
        {"/home/ann/.local/share/Trashcan", false},
        {"/home/bob/.local/share/Trash", true},
        {"/home/bob/.local/share/Trash/info", true},
        {"/home/bob/.local/share/Trash/info/x.trashinfo", true},
        {"/home/bob/.local/share/Trashcan", false},
        {"/home/bob/.local/Trash", false},
        {"/media/ann/USB/.Trash-1000", true},
        {"/media/ann/USB/.Trash-1000/info/b.trashinfo", true},
        {"/run/media/ann/USB/.Trash-1000/info", true},
        {"/mnt/USB/.Trash-1000/info", true},
        {"/media/ann/USB/.Trash-1001/info", true},
        {"/media/ann/USB/.Trash-x/info", false},
        {"/media/ann/USB/photos/.Trash-1000/info", false},
        {"/media/ann/.Trash-1000", false},
        {"/", false},
        {"relative/.Trash-1000", false},
    };
    for (const auto& row : cases) {
        std::vector<std::string_view> real;
        splitPath(row.real, real);
        EXPECT_EQ(mapping.isInTrashFolder(real), row.inTrash) << row.real;
    }
}

// Follows each path from the root down as a tree walk would, and compares the path built step by
// step with the one map gives for the whole prefix.
TEST(PathMapping, BelowFoldersThatHoldNothingPathsOnlyGrowByTheirName) {
    const PathMapping mapping = annsMapping();
    // Only folders along these paths are checked. A new mapping rule needs a path here that runs
    // through the relocated place and goes on at least one name below it.
    const std::string_view paths[] = {
        "/home/ann/.local/share/Trash/files/a/b",
        "/home/ann/Videos/trip/clip.mp4",
        "/home/bob/Music/x",
        "/media/ann/USB/.Trash-1000/files/old/x",
        "/run/media/ann/Disk/.Trash-1000/files/x",
        "/mnt/USB/.Trash-1000/files/x",
        "/Volumes/USB/.Trash-1000/files/x",
        "/mnt/USB/photos/a.jpg",
        "/usr/share/doc",
        "/home/bob/.local/share/Trash/files/x/y",
        "/home/bob/.local/share/keyrings/login.keyring",
        "/home/ann/.cache/pip/http/a",
        "/home/ann/.cache/huggingface/hub/m",
        "/home/ann/.local/share/Steam/steamapps/common",
        "/home/ann/.local/share/pnpm/store/v3",
        "/home/ann/.var/app/org.example.App/cache/x/y",
        "/home/ann/.var/app/org.example.App/data/z",
        "/home/bob/.var/app/org.example.App/config/c",
        "/home/ann/.config/gcloud/credentials.db",
        "/home/ann/.config/other/x",
        "/media/ann/USB/.Trash-1001/files/x",
    };
    for (const auto path : paths) {
        std::vector<std::string_view> real;
        splitPath(path, real);
        std::vector<std::string_view> whole;
        std::vector<std::string_view> grown;
        std::vector<std::string_view> prefix;
        // Nothing lies above the root, so the first step must be mapped whole; this also gives
        // grown its first value.
        bool parentHolds = true;
        for (std::size_t size = 1; size <= real.size(); ++size) {
            prefix.assign(real.begin(), real.begin() + static_cast<std::ptrdiff_t>(size));
            // The same vector is filled at each step, so map must replace its contents and not add
            // to them.
            mapping.map(prefix, whole);
            if (parentHolds) {
                // For /home/ann/Videos/trip/clip.mp4 the steps down to Videos are mapped whole,
                // because /, /home and /home/ann hold relocated places. That gives
                // /Users/ann/Movies.
                grown = whole;
            } else {
                // Videos holds nothing, so trip and clip.mp4 are only appended. If a rule moved
                // something below it, grown and whole would part here.
                grown.push_back(prefix.back());
            }
            EXPECT_EQ(grown, whole) << path << " at " << size;
            const bool holdsHere = mapping.holdsRelocatedPlace(prefix);
            // Once a folder holds nothing, no folder further down may say that it does. A walker
            // has stopped asking by then and would miss the relocation.
            EXPECT_TRUE(parentHolds || !holdsHere) << path << " at " << size;
            // Kept for the next component, whose parent this folder is; the comparison above
            // needed the answer for the folder one level up.
            parentHolds = holdsHere;
        }
    }
}

TEST(PathMapping, TakesTheAccountsFreedesktopFolders) {
    testing::TemporaryFolder config;
    writeFileAtomically(config / "user-dirs.dirs",
                        "# written by xdg-user-dirs-update\nXDG_VIDEOS_DIR=\"$HOME/Filme\"\n");
    const UserAccount account{.home = "/home/ann", .name = "ann", .uid = 1000};
    // The data folder is passed in, while the name of the videos folder comes from the
    // user-dirs.dirs file in the config folder.
    const PathMapping mapping = PathMapping::forAccount(account, "/data/ann", config.path());
    EXPECT_EQ(mapped(mapping, "/home/ann/Filme/a.mkv"), "/Users/ann/Movies/a.mkv");
    // With Filme as the videos folder, Videos is an ordinary folder and keeps its name.
    EXPECT_EQ(mapped(mapping, "/home/ann/Videos/a.mkv"), "/Users/ann/Videos/a.mkv");
    // The trash is looked for in the data folder, so it moves with it. Other data, such as Steam,
    // goes to Application Support.
    EXPECT_EQ(mapped(mapping, "/data/ann/Trash/files/a"), "/Users/ann/.Trash/a");
    EXPECT_EQ(mapped(mapping, "/data/ann/Steam"), "/Users/ann/Library/Application Support/Steam");
}

// A French account's home with the places the rules need from a Linux home; bob is another user
// whose folders have their default names.
TEST(PathMapping, MapsAFixtureHomeWithLocalisedFoldersAndOtherUsers) {
    testing::TemporaryFolder config;
    writeFileAtomically(config / "user-dirs.dirs",
                        "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n"
                        "XDG_DOWNLOAD_DIR=\"$HOME/T\u00e9l\u00e9chargements\"\n"
                        "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n"
                        "XDG_MUSIC_DIR=\"$HOME/Musique\"\n"
                        "XDG_PICTURES_DIR=\"$HOME/Images\"\n"
                        "XDG_VIDEOS_DIR=\"$HOME/Vid\u00e9os\"\n"
                        "XDG_PUBLICSHARE_DIR=\"$HOME/Public\"\n"
                        "XDG_TEMPLATES_DIR=\"$HOME/Mod\u00e8les\"\n");
    const UserAccount account{.home = "/home/ann", .name = "ann", .uid = 1000};
    // The data folder is the usual one below the home here, so its rules and those for the home
    // meet on the same paths.
    const PathMapping mapping =
        PathMapping::forAccount(account, "/home/ann/.local/share", config.path());
    struct Case {
        std::string_view real;
        std::string_view mapped;
    };
    // The more exact rule wins over the one for the folder above. .cache goes to Library/Caches,
    // but its huggingface folder keeps its old place; .local/share goes to Application Support,
    // but keyrings, pnpm and Trash each go elsewhere. Below .var/app only cache, data and config
    // move into Data/Library, and another name such as .ld.so stays directly in the container.
    // Images and Pictures both end up in Pictures, so the mapping cannot be turned back. The
    // localised names belong to ann alone: bob's Videos becomes Movies, while his Images stays
    // Images.
    const std::vector<Case> cases = {
        {"/home/ann/T\u00e9l\u00e9chargements/ubuntu.iso", "/Users/ann/Downloads/ubuntu.iso"},
        {"/home/ann/Images/a.jpg", "/Users/ann/Pictures/a.jpg"},
        {"/home/ann/Bureau", "/Users/ann/Desktop"},
        {"/home/ann/Musique/x", "/Users/ann/Music/x"},
        {"/home/ann/Vid\u00e9os/x", "/Users/ann/Movies/x"},
        {"/home/ann/Mod\u00e8les/x", "/Users/ann/Mod\u00e8les/x"},
        {"/home/ann/Downloads/x", "/Users/ann/Downloads/x"},  // not the downloads folder: same
        {"/home/ann/Pictures/x", "/Users/ann/Pictures/x"},
        {"/home/ann/Videos/x", "/Users/ann/Videos/x"},
        {"/home/ann/.cache", "/Users/ann/Library/Caches"},
        {"/home/ann/.cache/pip", "/Users/ann/Library/Caches/pip"},
        {"/home/ann/.cache/huggingface", "/Users/ann/.cache/huggingface"},
        {"/home/ann/.cache/huggingface/hub", "/Users/ann/.cache/huggingface/hub"},
        {"/home/ann/.local/share", "/Users/ann/Library/Application Support"},
        {"/home/ann/.local/share/Steam", "/Users/ann/Library/Application Support/Steam"},
        {"/home/ann/.local/share/keyrings", "/Users/ann/Library/Keychains"},
        {"/home/ann/.local/share/keyrings/login.keyring",
         "/Users/ann/Library/Keychains/login.keyring"},
        {"/home/ann/.local/share/pnpm/store", "/Users/ann/Library/pnpm/store"},
        {"/home/ann/.local/share/Trash", "/Users/ann/.local/share/Trash"},
        {"/home/ann/.local/share/Trash/info/a", "/Users/ann/.local/share/Trash/info/a"},
        {"/home/ann/.local/share/Trash/files/a", "/Users/ann/.Trash/a"},
        {"/home/ann/.local", "/Users/ann/.local"},
        {"/home/ann/.var/app/org.example.App", "/Users/ann/Library/Containers/org.example.App"},
        {"/home/ann/.var/app/org.example.App/cache/x",
         "/Users/ann/Library/Containers/org.example.App/Data/Library/Caches/x"},
        {"/home/ann/.var/app/org.example.App/data/y",
         "/Users/ann/Library/Containers/org.example.App/Data/Library/Application Support/y"},
        {"/home/ann/.var/app/org.example.App/config/z",
         "/Users/ann/Library/Containers/org.example.App/Data/Library/Preferences/z"},
        {"/home/ann/.var/app/org.example.App/.ld.so",
         "/Users/ann/Library/Containers/org.example.App/.ld.so"},
        {"/home/ann/.var", "/Users/ann/.var"},
        {"/home/ann/.config/gcloud", "/Users/ann/.gcloud"},
        {"/home/ann/.config/gcloud/legacy_credentials", "/Users/ann/.gcloud/legacy_credentials"},
        {"/home/ann/.config/git", "/Users/ann/.config/git"},
        // Another user: default names.
        {"/home/bob/.local/share/Trash/files/x", "/Users/bob/.Trash/x"},
        {"/home/bob/.local/share/Trash/info/x", "/Users/bob/.local/share/Trash/info/x"},
        {"/home/bob/.cache/pip", "/Users/bob/Library/Caches/pip"},
        {"/home/bob/.cache/huggingface", "/Users/bob/.cache/huggingface"},
        {"/home/bob/.local/share/keyrings", "/Users/bob/Library/Keychains"},
        {"/home/bob/Videos/x", "/Users/bob/Movies/x"},
        {"/home/bob/Images/x", "/Users/bob/Images/x"},
        {"/home/bob/.var/app/org.example.App/cache",
         "/Users/bob/Library/Containers/org.example.App/Data/Library/Caches"},
        {"/home/bob/.config/gcloud", "/Users/bob/.gcloud"},
        {"/media/bob/USB/.Trash-1001/files/x", "/Volumes/USB/.Trashes/1001/x"},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(mapped(mapping, row.real), row.mapped) << row.real;
    }
}

// Caches and data may live outside the home; they still map into the account's Library.
TEST(PathMapping, FoldersOutsideTheHomeFollowTheEnvironment) {
    // Data and cache folders are given here, and both lie outside the home.
    const PathMapping mapping({.home = "/home/ann",
                               .userName = "ann",
                               .dataHome = "/data/ann",
                               .cacheHome = "/scratch/ann-cache"});
    EXPECT_EQ(mapped(mapping, "/scratch/ann-cache/pip"), "/Users/ann/Library/Caches/pip");
    EXPECT_EQ(mapped(mapping, "/data/ann/Trash/files/a"), "/Users/ann/.Trash/a");
    EXPECT_EQ(mapped(mapping, "/data/ann/keyrings"), "/Users/ann/Library/Keychains");
    // .config/gcloud is still found below the home, as moving data and caches does not affect it.
    EXPECT_EQ(mapped(mapping, "/home/ann/.config/gcloud"), "/Users/ann/.gcloud");
    // The cache folder is elsewhere, so .cache in the home is an ordinary folder and keeps its
    // name.
    EXPECT_EQ(mapped(mapping, "/home/ann/.cache/pip"), "/Users/ann/.cache/pip");
    // ann-cache below /scratch moves into the Library, so /scratch holds a relocated place. pip
    // inside it only keeps its name, so nothing below it moves.
    EXPECT_TRUE(holds(mapping, "/scratch"));
    EXPECT_FALSE(holds(mapping, "/scratch/ann-cache/pip"));
}

}  // namespace
}  // namespace velmora
