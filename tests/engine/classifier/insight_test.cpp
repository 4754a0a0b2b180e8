#include "engine/classifier/insight.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/path_mapping.hpp"
#include "support/classify_cases.hpp"

namespace velmora {
namespace {

using testing::ClassifyCase;
using testing::expectClassified;
using testing::PathTree;
using C = StorageCategory;
using V = Insight::Verdict;

std::vector<std::string_view> components(std::string_view path) {
    std::vector<std::string_view> result;
    splitPath(path, result);
    return result;
}

TEST(Insight, VerdictsAndCategoriesKeepTheirRawValues) {
    for (std::int64_t raw = 0; raw < 4; ++raw) {
        ASSERT_TRUE(verdictFromRaw(raw).has_value());
        EXPECT_EQ(rawValue(*verdictFromRaw(raw)), raw);
        EXPECT_EQ(allVerdicts[static_cast<std::size_t>(raw)], *verdictFromRaw(raw));
    }
    EXPECT_FALSE(verdictFromRaw(-1).has_value());
    EXPECT_FALSE(verdictFromRaw(4).has_value());
    EXPECT_LT(V::safe, V::system);
    EXPECT_EQ(verdictName(V::personal), "personal");

    for (std::int64_t raw = 0; raw < 15; ++raw) {
        ASSERT_TRUE(storageCategoryFromRaw(raw).has_value());
        EXPECT_EQ(rawValue(*storageCategoryFromRaw(raw)), raw);
    }
    EXPECT_FALSE(storageCategoryFromRaw(15).has_value());
    EXPECT_FALSE(storageCategoryFromRaw(-1).has_value());
    EXPECT_EQ(categoryTitle(C::documents), "Documents & Desktop");
    EXPECT_EQ(categoryDetail(C::trash), "Items you already deleted.");
    EXPECT_EQ(categorySymbol(C::system), "apple.logo");
    EXPECT_EQ(categoryTitle(C::other), "Other files");
    EXPECT_EQ(categoryTitle(C::system), "System");
    EXPECT_EQ(categoryDetail(C::developer), "Toolchains, SDKs, packages and build files.");
    EXPECT_EQ(categorySymbol(C::apps), "app.badge.fill");
}

TEST(Insight, ProtectsSystemVerdictsAndTheTrash) {
    for (const C category : allStorageCategories) {
        for (const V verdict : allVerdicts) {
            const Insight insight{.category = category, .verdict = verdict};
            EXPECT_EQ(insight.isProtected(), verdict == V::system || category == C::trash);
        }
    }
}

TEST(Insight, KeyAndSystemFoldersAreNamedExactly) {
    expectClassified({
        {"/Users/ann/.password-store/", C::appData, V::system, "Access keys", true},
        {"/Users/ann/.SSH/", C::appData, V::review, "Hidden settings folder", true},
        {"/Users/ann/ssh/", C::other, V::personal, "Your folder", false},
        {"/etc/", C::system, V::system, "System files", false},
        {"/Etc/", C::system, V::system, "Installed by an app or the system", false},
        {"/Use/", C::system, V::system, "Installed by an app or the system", false},
        {"/.snapshots/", C::system, V::system, "System files", false},
    });
}

TEST(Insight, ExcludedPaths) {
    struct Case {
        std::string_view path;
        bool excluded;
    };
    const std::vector<Case> cases = {
        {"/Users/ann/.ssh/id", true},
        {"/Users/ann/.password-store", true},
        {"/Volumes/B/Backups.backupdb/Mac", true},
        {"/Volumes/B/.timemachine/x", true},
        {"/Users/ann/disk.sparsebundle/bands/0", true},
        {"/Users/ann/disk.SparseBundle", true},
        {"/Volumes/B/2024.inprogress", true},
        {"/Volumes/B/Mac.backupbundle", true},
        {"/Users/ann/Documents", false},
        {"/Users/ann/ssh/id", false},
        {"/Users/ann/sparsebundle", false},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(Insight::isExcludedPath(components(row.path)), row.excluded) << row.path;
    }
}

TEST(Insight, DerivedDataFoldersAreToldByTheirChildFolders) {
    struct Case {
        std::vector<std::string_view> children;
        bool derivedData;
    };
    const std::vector<Case> cases = {
        {{"/d/Build-abcdefghijklmnopqrstuvwxyzab/"}, true},
        {{"/d/ModuleCache.noindex/"}, true},
        {{"/d/SymbolCache.noindex/"}, true},
        {{"/d/Build-abcdefghijklmnopqrstuvwxyza1/"}, false},
        {{"/d/Build-ABCDEFGHIJKLMNOPQRSTUVWXYZAB/"}, false},
        {{"/d/Build-abcdefghijklmnopqrstuvwxyzabc/"}, false},
        {{"/d/Build-abcdefghijklmnopqrstuvwxyzab"}, false},  // a file
        {{"/d/ModuleCache.noindex"}, false},
        {{"/d/x/Build-abcdefghijklmnopqrstuvwxyzab/"}, false},  // not a direct child
        {{"/d/"}, false},
    };
    for (const auto& row : cases) {
        const PathTree tree(row.children);
        EXPECT_EQ(Insight::isDerivedDataFolder(*tree.node("/d")), row.derivedData)
            << row.children.front();
    }
}

TEST(Insight, AtOrUnderAndRuns) {
    constexpr std::string_view libraryCaches[] = {"Library", "Caches"};
    EXPECT_TRUE(Insight::isAtOrUnder(libraryCaches, components("/Library/Caches")));
    EXPECT_TRUE(Insight::isAtOrUnder(libraryCaches, components("/Library/Caches/x")));
    EXPECT_FALSE(Insight::isAtOrUnder(libraryCaches, components("/Library")));
    EXPECT_FALSE(Insight::isAtOrUnder(libraryCaches, components("/Library/CachesOld")));
    EXPECT_FALSE(Insight::isAtOrUnder(libraryCaches, components("/x/Library/Caches")));

    constexpr std::string_view cargoRegistry[] = {".cargo", "registry"};
    EXPECT_TRUE(Insight::containsRun(cargoRegistry, components("/Users/ann/.cargo/registry/x")));
    EXPECT_TRUE(Insight::containsRun(cargoRegistry, components("/Users/ann/.cargo/registry")));
    EXPECT_FALSE(Insight::containsRun(cargoRegistry, components("/Users/ann/.cargo/git/registry")));
    EXPECT_FALSE(Insight::containsRun(cargoRegistry, components("/.cargo")));
}

TEST(Insight, SharedTestsCompareCanonicalText) {
    // U+212A (Kelvin sign) is canonically the letter K; "e" + U+0301 is canonically U+00E9.
    EXPECT_TRUE(Insight::isExcludedPath(components("/Volumes/B/x.bac\u212Aupbundle")));
    constexpr std::string_view cafe[] = {"caf\u00e9"};
    EXPECT_TRUE(Insight::isAtOrUnder(cafe, components("/cafe\u0301/x")));
    EXPECT_TRUE(Insight::containsRun(cafe, components("/a/cafe\u0301")));
    EXPECT_FALSE(Insight::containsRun(cafe, components("/a/cafe")));
}

TEST(Insight, EntryAppliesItsOwnRulesFirst) {
    expectClassified({
        {"/System/Volumes/Data/Users/ann/Downloads/", C::downloads, V::personal,
         "Your Downloads folder", false},
        {"/System/Volumes/Data/", C::system, V::system, "System files", true},
        {"/Users/ann/.Trash/", C::trash, V::safe, "Trash", true},
        {"/Users/ann/.Trash/old.zip", C::trash, V::safe, "Trash", true},
        {"/Users/ann/.Trash/web/node_modules/", C::trash, V::safe, "Trash", true},
        {"/Volumes/USB/.Trashes/501/x", C::trash, V::safe, "Trash", true},
        {"/.Trashes/", C::system, V::system, "System files", false},
        {"/Applications/Pages.app/Contents/Info.plist", C::apps, V::system,
         "Part of \u201cPages\u201d", true},
        {"/Users/ann/Library/Caches/Foo.app/Contents/x", C::caches, V::system,
         "Part of \u201cFoo\u201d", true},
        // The outermost package decides.
        {"/Applications/Xcode.app/Contents/Developer/Tool.app/Contents/x", C::apps, V::system,
         "Part of \u201cXcode\u201d", true},
        {"/Users/ann/Pictures/Photos Library.photoslibrary/", C::photos, V::personal,
         "Your Photos library", true},
        {"/Volumes/USB/Old.photoslibrary/", C::photos, V::personal, "Your Photos library", true},
        {"/Users/ann/Pictures/Photos Library.photoslibrary/originals/a.heic", C::photos, V::system,
         "Part of your Photos library", true},
        {"/Users/Shared/", C::documents, V::review, "Shared folder", true},
        {"/Users/Shared/x/y", C::documents, V::review, "Shared folder", true},
        {"/Users/ann/disk.sparsebundle/node_modules/", C::other, V::system,
         "Part of \u201cdisk\u201d", true},
    });
}

TEST(Insight, ProtectionFollowsTheEntry) {
    AppNameCache names(testing::installedApplications());
    auto classify = [&](std::string_view path) {
        return testing::classifyCase({path, C::other, V::review, "", false}, names);
    };
    EXPECT_TRUE(classify("/Applications/Pages.app/Contents/Info.plist").isProtected());
    EXPECT_TRUE(classify("/Users/ann/.Trash/old.zip").isProtected());
    EXPECT_FALSE(classify("/Users/ann/Pictures/Photos Library.photoslibrary/").isProtected());
    EXPECT_FALSE(classify("/Applications/Pages.app/").isProtected());
}

TEST(Insight, InsidePackageNeedsAPackageAboveTheNode) {
    AppNameCache names(testing::installedApplications());
    const PathTree tree({"/Applications/Pages.app/Contents/x", "/Applications/a/b"});
    EXPECT_FALSE(Insight::insidePackage(components("/Applications/Pages.app"),
                                        *tree.node("/Applications/Pages.app"), names));
    EXPECT_FALSE(Insight::insidePackage(components("/Applications/a/b"),
                                        *tree.node("/Applications/a/b"), names));
    const auto inside =
        Insight::insidePackage(components("/Applications/Pages.app/Contents/x"),
                               *tree.node("/Applications/Pages.app/Contents/x"), names);
    ASSERT_TRUE(inside.has_value());
    EXPECT_EQ(shownText(inside->explanation),
              "A piece of an app or library, shown here as a single item.");
}

TEST(Insight, ClassifiesANodeByItsMappedRealPath) {
    AppNameCache names(testing::installedApplications());
    const PathMapping mapping(
        PathMapping::Places{.home = "/home/ann", .userName = "ann", .uid = 1000});
    const PathTree tree({"/home/ann/Videos/clip.mp4", "/home/ann/.local/share/Trash/files/a.txt",
                         "/home/ann/.local/share/Trash/info/a.txt.trashinfo",
                         "/media/ann/USB/.Trash-1000/files/b.txt",
                         "/media/ann/USB/.Trash-1000/info/b.txt.trashinfo", "/home/annex/notes.txt",
                         "/home/bob/.local/share/Trash/info/x.trashinfo",
                         "/home/bob/.local/share/Trash/files/x",
                         "/media/ann/USB/.Trash-1001/info/y.trashinfo"});
    struct Case {
        std::string_view path;
        C category;
        std::string_view title;
        bool coversContents;
    };
    const std::vector<Case> cases = {
        {"/home/ann/Videos/clip.mp4", C::videos, "Your files", true},
        {"/home/ann/.local/share/Trash/files/a.txt", C::trash, "Trash", true},
        {"/home/ann/.local/share/Trash/files", C::trash, "Trash", true},
        // Folders above a relocated place leave their contents to the rules.
        {"/home/ann/.local", C::appData, "Hidden settings folder", false},
        // The trash folders and their restore records are kept like the Trash's contents.
        {"/home/ann/.local/share/Trash", C::trash, "Trash", false},
        {"/home/ann/.local/share/Trash/info", C::trash, "Trash", true},
        {"/home/ann/.local/share/Trash/info/a.txt.trashinfo", C::trash, "Trash", true},
        {"/media/ann/USB/.Trash-1000/files/b.txt", C::trash, "Trash", true},
        {"/media/ann/USB/.Trash-1000", C::trash, "Trash", false},
        {"/media/ann/USB/.Trash-1000/info", C::trash, "Trash", true},
        {"/media/ann/USB", C::other, "Disk \u201cUSB\u201d", false},
        {"/home/annex/notes.txt", C::other, "Your file", true},
        // Another account's trash and restore records are kept as carefully as this one's.
        {"/home/bob/.local/share/Trash", C::trash, "Trash", false},
        {"/home/bob/.local/share/Trash/info", C::trash, "Trash", true},
        {"/home/bob/.local/share/Trash/info/x.trashinfo", C::trash, "Trash", true},
        {"/home/bob/.local/share/Trash/files/x", C::trash, "Trash", true},
        {"/media/ann/USB/.Trash-1001", C::trash, "Trash", false},
        {"/media/ann/USB/.Trash-1001/info/y.trashinfo", C::trash, "Trash", true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.path));
        const Insight insight = Insight::classify(*tree.node(row.path), mapping, names);
        EXPECT_EQ(insight.category, row.category);
        EXPECT_EQ(shownText(insight.title), row.title);
        EXPECT_EQ(insight.coversContents, row.coversContents);
        EXPECT_TRUE(insight.isProtected() || row.category != C::trash);
    }
}

// The user folders' text names the folder as it is on disk, and an AppImage is an application
// wherever it is kept, while the packages of other systems stay installers.
TEST(Insight, LinuxUserFoldersAndAppImagesAreNamedAsTheyAre) {
    AppNameCache names(testing::installedApplications());
    const PathMapping mapping(PathMapping::Places{
        .home = "/home/ann",
        .userName = "ann",
        .uid = 1000,
        .videosFolder = "/home/ann/Vid\u00e9os",
    });
    const PathTree tree({"/home/ann/Vid\u00e9os/trip/clip.mp4", "/home/bob/Videos/film.mkv",
                         "/home/ann/Music/song.ogg", "/home/ann/Downloads/Editor-1.2.AppImage",
                         "/home/ann/Applications/Notes.appimage", "/home/ann/Downloads/tool.deb",
                         "/home/ann/Downloads/tool.rpm"});
    struct Case {
        std::string_view path;
        C category;
        V verdict;
        std::string explanation;
    };
    const std::vector<Case> cases = {
        {"/home/ann/Vid\u00e9os", C::videos, V::personal,
         "Personal files in your \u201cVid\u00e9os\u201d folder."},
        {"/home/ann/Vid\u00e9os/trip/clip.mp4", C::videos, V::personal,
         "Personal files in your \u201cVid\u00e9os\u201d folder."},
        {"/home/bob/Videos/film.mkv", C::videos, V::personal,
         "Personal files in your \u201cVideos\u201d folder."},
        {"/home/ann/Music/song.ogg", C::music, V::personal,
         "Personal files in your \u201cMusic\u201d folder."},
        {"/home/ann/Downloads/Editor-1.2.AppImage", C::apps, V::review, "The Editor-1.2 app."},
        {"/home/ann/Applications/Notes.appimage", C::apps, V::review, "The Notes app."},
        {"/home/ann/Downloads/tool.deb", C::downloads, V::safe,
         shownText(Insight::classify(*tree.node("/home/ann/Downloads/tool.rpm"), mapping, names)
                       .explanation)},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.path));
        const Insight insight = Insight::classify(*tree.node(row.path), mapping, names);
        EXPECT_EQ(insight.category, row.category);
        EXPECT_EQ(insight.verdict, row.verdict);
        EXPECT_EQ(shownText(insight.explanation), row.explanation);
    }
}

// A French account's home on a Linux disk, beside another user's home and a shared disk: what
// each place is once the mapping has put it where the rules look.
TEST(Insight, ClassifiesALinuxHomeAsTheRulesSeeIt) {
    AppNameCache names(testing::installedApplications());
    const PathMapping mapping(PathMapping::Places{
        .home = "/home/ann",
        .userName = "ann",
        .uid = 1000,
        .downloadsFolder = "/home/ann/T\u00e9l\u00e9chargements",
        .picturesFolder = "/home/ann/Images",
    });
    struct Case {
        std::string_view path;
        C category;
        V verdict;
        bool coversContents;
    };
    const std::vector<Case> cases = {
        {"/home/bob/.local/share/Trash/files/x", C::trash, V::safe, true},
        {"/media/ann/USB/.Trash-1001/files/x", C::trash, V::safe, true},
        {"/home/ann/.cache/", C::caches, V::safe, false},
        {"/home/ann/.cache/pip/", C::caches, V::safe, true},
        {"/home/ann/.cache/huggingface/", C::caches, V::review, true},
        {"/home/ann/.local/share/", C::appData, V::system, false},
        {"/home/ann/.local/share/Steam/", C::appData, V::review, true},
        {"/home/ann/.local/share/keyrings/", C::system, V::system, true},
        {"/home/ann/.var/app/org.example.Player/cache/x", C::caches, V::safe, true},
        {"/home/ann/.var/app/org.example.Player/data/", C::appData, V::review, true},
        {"/home/ann/.var/app/org.example.Player/", C::appData, V::review, false},
        {"/home/ann/.config/gcloud/", C::appData, V::system, true},
        {"/home/ann/.config/", C::appData, V::review, false},
        {"/home/bob/.config/gcloud/credentials.db", C::appData, V::system, true},
        {"/home/ann/T\u00e9l\u00e9chargements/ubuntu.iso", C::downloads, V::safe, true},
        {"/home/ann/T\u00e9l\u00e9chargements/", C::downloads, V::personal, false},
        {"/home/ann/Images/a.jpg", C::photos, V::personal, true},
        {"/home/bob/Images/a.jpg", C::other, V::personal, true},
    };
    std::vector<std::string_view> paths;
    for (const auto& row : cases) {
        paths.push_back(row.path);
    }
    // Folders come first, so that no file is made where a folder goes.
    std::sort(paths.begin(), paths.end(), [](std::string_view a, std::string_view b) {
        return a.ends_with('/') > b.ends_with('/');
    });
    const PathTree tree(paths);
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.path));
        const Insight insight = Insight::classify(*tree.node(row.path), mapping, names);
        EXPECT_EQ(insight.category, row.category) << shownText(insight.title);
        EXPECT_EQ(insight.verdict, row.verdict) << shownText(insight.title);
        EXPECT_EQ(insight.coversContents, row.coversContents) << shownText(insight.title);
    }
    const auto titleOf = [&](std::string_view path) {
        return shownText(Insight::classify(*tree.node(path), mapping, names).title);
    };
    EXPECT_EQ(titleOf("/home/ann/.local/share/Steam"), "Steam games");
    EXPECT_EQ(titleOf("/home/ann/.config/gcloud"), "Access keys");
    EXPECT_EQ(titleOf("/home/ann/.cache/huggingface"), "Developer cache");
}

// Rows a Linux disk reaches speak of this system, not of another one.
TEST(Insight, TextsOfLinuxPlacesSayTheLinuxTruth) {
    AppNameCache names(testing::installedApplications());
    const PathMapping mapping(PathMapping::Places{.home = "/home/ann", .userName = "ann"});
    const PathTree tree({"/usr/bin/ls", "/etc/fstab", "/tmp/x", "/home/ann/.ssh/",
                         "/home/ann/.mozilla/", "/usr/local/bin/tool",
                         "/home/ann/Downloads/debian.iso",
                         "/home/ann/Applications/Tool.app/Contents/MacOS/tool",
                         "/home/ann/Downloads/chrome.deb", "/home/ann/.local/share/pnpm/"});
    struct Case {
        std::string_view path;
        std::string_view title;
        std::string_view explanation;
        std::string_view impact;
    };
    const std::vector<Case> cases = {
        {"/usr/bin/ls", "System files",
         "Part of the operating system. The system protects them and needs them to start and run.",
         "Can't be deleted. Removing system files could stop this computer from working."},
        {"/etc/fstab", "System files", "", ""},
        {"/tmp/x", "System files", "", ""},
        {"/home/ann/.mozilla", "Hidden settings folder",
         "Settings and data of command-line tools and apps, hidden.", ""},
        {"/usr/local/bin/tool", "Locally installed software", "", ""},
        {"/home/ann/Downloads/debian.iso", "Installer",
         "A disk image, system image or installer you downloaded.",
         "Usually safe to delete once you have used it; you can download it again."},
        {"/home/ann/Applications", "Applications", "The apps you keep in this folder.", ""},
        {"/home/ann/Applications/Tool.app/Contents/MacOS/tool", "Part of \u201cTool\u201d",
         "A piece of an app or library, shown here as a single item.", ""},
        {"/home/ann/Downloads/chrome.deb", "Installer", "", ""},
        {"/home/ann/Applications/Tool.app", "App: Tool", "",
         "If you don't use it, move it to the Trash. Its settings stay in your home folder until "
         "you remove them."},
        {"/home/ann/.local/share/pnpm", "Settings and data of apps",
         "Bookmarks, calendars, contacts, unsaved documents and other data that apps keep in "
         "your home folder.",
         ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.path));
        const Insight insight = Insight::classify(*tree.node(row.path), mapping, names);
        EXPECT_EQ(shownText(insight.title), row.title);
        if (!row.explanation.empty()) {
            EXPECT_EQ(shownText(insight.explanation), row.explanation);
        }
        if (!row.impact.empty()) {
            EXPECT_EQ(shownText(insight.impact), row.impact);
        }
        for (const std::string& text :
             {shownText(insight.title), shownText(insight.explanation), shownText(insight.impact),
              std::string(categoryTitle(insight.category))}) {
            EXPECT_EQ(text.find("macOS"), std::string::npos) << text;
            EXPECT_EQ(text.find("Mac "), std::string::npos) << text;
            EXPECT_EQ(text.find(" Mac"), std::string::npos) << text;
            EXPECT_EQ(text.find("Homebrew"), std::string::npos) << text;
            EXPECT_EQ(text.find("Finder"), std::string::npos) << text;
        }
    }
    const Insight system = Insight::classify(*tree.node("/usr/bin/ls"), mapping, names);
    EXPECT_EQ(categoryTitle(system.category), "System");
}

TEST(Insight, NodeComponentsStartAtTheScannedPath) {
    testing::TreeBuilder builder("/home/ann/proj", "proj");
    FileNode* src = builder.folder(builder.root(), "src");
    FileNode* file = builder.file(src, "main.cpp", 10);
    auto tree = builder.finish();
    std::vector<std::string_view> result;
    nodeComponents(*file, result);
    EXPECT_EQ(result,
              (std::vector<std::string_view>{"/", "home", "ann", "proj", "src", "main.cpp"}));
    nodeComponents(*builder.root(), result);
    EXPECT_EQ(result, (std::vector<std::string_view>{"/", "home", "ann", "proj"}));
}

}  // namespace
}  // namespace velmora
