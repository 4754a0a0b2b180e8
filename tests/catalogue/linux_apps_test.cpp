/*
 * Checks how AppCatalog recognises AppImages and Flatpak apps, derives their names, versions and
 * ids, and merges them with bundles into one list. Tests that need files fill their own
 * CatalogueFixture first and only then ask the catalogue, since it reports what is on disk at the
 * time of the call. Single rules come first (header bytes, a file name, an id, a metainfo string),
 * then locating and reading one app, and finally installedApps, which combines these steps and
 * attaches leftovers. The paths returned by the make helpers serve as the expected urls.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "catalogue/app_image.hpp"
#include "catalogue/app_listing.hpp"
#include "catalogue/flatpak_app.hpp"
#include "support/catalogue_fixture.hpp"
#include "support/linux_apps.hpp"

namespace velmora {
namespace {

using testing::CatalogueFixture;
using testing::FlatpakSpec;
using testing::makeAppImage;
using testing::makeFlatpak;
using testing::makeFolder;
using testing::makeLink;
using testing::writeFile;
using Kind = InstalledApp::Kind;

// Keeps the order of the locations, so comparing its result checks the order of the search as well
// as what was found.
std::vector<std::string> urlsOf(const std::vector<AppCatalog::BundleLocation>& locations) {
    std::vector<std::string> urls;
    for (const auto& location : locations) {
        urls.push_back(location.url);
    }
    return urls;
}

TEST(AppImage, IsKnownByTheElfHeaderAndItsMark) {
    const CatalogueFixture machine;
    const std::string folder = machine.path("files");
    makeAppImage(folder + "/type2");
    makeAppImage(folder + "/type1", 4096, 1);
    makeAppImage(folder + "/type3", 4096, 3);
    std::string elfOnly(64, '\0');
    // The literal is split because a hex escape swallows every hex digit after it: written in one
    // piece, the E would join \x7f into a value too large for a char.
    elfOnly.replace(0, 4,
                    "\x7f"
                    "ELF");
    writeFile(folder + "/plain-elf", elfOnly);
    std::string markOnly(64, '\0');
    // The mark is the letters AI at offset 8 followed by the type byte. Bytes 0 to 3 stay zero
    // here, so only the check for the ELF header can turn this file down.
    markOnly.replace(8, 3, "AI\x02");
    writeFile(folder + "/mark-without-elf", markOnly);
    // Five bytes in all: the header is right, but the file ends before offset 8, where the mark
    // would begin.
    writeFile(folder + "/short",
              "\x7f"
              "ELF\x02");
    // The extension alone must not be enough, and a folder cannot be read as a file.
    makeFolder(folder + "/folder.AppImage");
    makeLink(folder + "/type2", folder + "/link");
    // A plain open of a fifo for reading waits until someone writes to it. A check that opened the
    // path before looking at its file type would hang here rather than fail.
    ASSERT_EQ(::mkfifo((folder + "/fifo").c_str(), 0600), 0);

    struct Case {
        const char* name;
        bool expected;
    };
    // Only types 1 and 2 count, so type3 is refused although its header and the letters AI are in
    // place. The link is judged by the file it leads to, and a missing path is a plain false, not
    // an error.
    for (const Case c :
         {Case{"type2", true}, Case{"type1", true}, Case{"link", true}, Case{"type3", false},
          Case{"plain-elf", false}, Case{"mark-without-elf", false}, Case{"short", false},
          Case{"folder.AppImage", false}, Case{"fifo", false}, Case{"missing", false}}) {
        EXPECT_EQ(AppCatalog::isAppImage(folder + "/" + c.name), c.expected) << c.name;
    }
}

TEST(AppImage, TakesNameAndVersionFromTheFileName) {
    struct Case {
        std::string_view file;
        std::string name;
        std::optional<std::string> version;
    };
    // The version may follow a hyphen or an underscore and loses a leading v; what stands before
    // it is the name, what follows it is dropped. FreeCAD_0.21.2-Linux-x86_64.AppImage thus gives
    // FreeCAD and 0.21.2. Hyphens inside a name survive, an architecture is never taken for a
    // version, and digits that open the name, as in 2048-game, belong to it. The extension matches
    // in either case and may be absent.
    const std::vector<Case> cases = {
        {"Obsidian-1.5.3.AppImage", "Obsidian", "1.5.3"},
        {"Krita-5.2.2-x86_64.appimage", "Krita", "5.2.2"},
        {"balenaEtcher-1.18.11-x64.AppImage", "balenaEtcher", "1.18.11"},
        {"FreeCAD_0.21.2-Linux-x86_64.AppImage", "FreeCAD", "0.21.2"},
        {"kdenlive-v24.02.1.AppImage", "kdenlive", "24.02.1"},
        {"Cool-Retro-Term-1.2.0.AppImage", "Cool-Retro-Term", "1.2.0"},
        {"nvim.appimage", "nvim", std::nullopt},
        {"Tool-x86_64.AppImage", "Tool", std::nullopt},
        {"Studio", "Studio", std::nullopt},
        {"2048-game.AppImage", "2048-game", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AppCatalog::appImageFileName(c.file),
                  (AppCatalog::AppImageFileName{c.name, c.version}))
            << c.file;
    }
}

TEST(AppImage, IsFoundInTheProgramFoldersAndOneLevelBelow) {
    CatalogueFixture machine;
    const std::string home = machine.home();
    const std::string top = makeAppImage(home + "/Applications/Obsidian-1.5.3.AppImage");
    const std::string nested = makeAppImage(home + "/Applications/Tools/Krita-5.2.2.AppImage");
    makeAppImage(home + "/Applications/Tools/Deeper/Hidden-1.0.AppImage");  // two levels down
    makeAppImage(home + "/Applications/.cache-1.0.AppImage");               // hidden
    const std::string localBin = makeAppImage(home + "/.local/bin/nvim.appimage");
    const std::string bin = makeAppImage(home + "/bin/tool");
    const std::string opt = makeAppImage(machine.optFolder() + "/vendor/Editor-2.0.AppImage");
    writeFile(home + "/.local/bin/script", "#!/bin/sh\n");
    makeLink(top, home + "/bin/obsidian");  // the same file again, through a link
    const std::string elsewhere = makeAppImage(machine.path("downloads/Player-3.1.AppImage"));
    // The target lies in no program folder, so this AppImage can be reached only through the link.
    makeLink(elsewhere, home + "/.local/bin/player");
    makeAppImage(home + "/Applications/Velmora-1.0.AppImage");

    CatalogueEnvironment environment = machine.environment();
    // The Velmora image lies in the same folder as the Obsidian one, yet is expected nowhere
    // below: the environment names it as this program's own file.
    environment.ownAppImage = home + "/Applications/Velmora-1.0.AppImage";
    const std::vector<AppCatalog::BundleLocation> found =
        AppCatalog::appImageLocations(environment);
    // The folders come in a fixed order: ~/Applications with its subfolders, ~/.local/bin, ~/bin,
    // then the opt folder. An AppImage found through a link is listed by its real path at the
    // place of the link, which puts the player between nvim and tool. The link to the Obsidian
    // file adds no second location, and the shell script is passed over for want of a header.
    EXPECT_EQ(urlsOf(found),
              (std::vector<std::string>{top, nested, localBin, elsewhere, bin, opt}));
    const auto player = std::find_if(found.begin(), found.end(), [&](const auto& location) {
        return location.url == elsewhere;
    });
    // Has to stop the test on failure, as the next line dereferences the iterator.
    ASSERT_NE(player, found.end());
    EXPECT_EQ(player->link, home + "/.local/bin/player");
}

TEST(AppImage, ReadsItsFactsFromTheEntryThatIntegratedIt) {
    CatalogueFixture machine;
    const std::string file =
        makeAppImage(machine.home() + "/Applications/Obsidian-1.5.3.AppImage", 10000);
    const std::string applications = machine.home() + "/.local/share/applications";
    // The path in Exec is quoted and followed by a field code, so it must be unquoted and cut off
    // from %U before it can equal the file's path.
    writeFile(applications + "/appimagekit_4f2-Obsidian.desktop",
              "[Desktop Entry]\nName=Obsidian\nName[de]=Obsidian DE\n"
              "Exec=\"" +
                  file +
                  "\" %U\nIcon=appimagekit_4f2_obsidian\n"
                  "X-AppImage-Version=1.5.3-beta\n");
    // The entry has no Name[de_DE], so the locale de_DE falls back to the language alone and picks
    // Name[de].
    const std::vector<detail::DesktopEntryFacts> entries =
        detail::readEntryFolder(applications, "de_DE");

    CatalogueEnvironment environment = machine.environment();
    const auto app = AppCatalog::readAppImage(environment, file, std::nullopt, entries, {});
    ASSERT_TRUE(app.has_value());
    EXPECT_EQ(app->kind, Kind::appImage);
    EXPECT_EQ(app->name, "Obsidian DE");
    // The entry's X-AppImage-Version wins over the 1.5.3 in the file name.
    EXPECT_EQ(app->version, "1.5.3-beta");
    // The id is the file name of the entry without .desktop, not anything written inside it.
    EXPECT_EQ(app->bundleID, "appimagekit_4f2-Obsidian");
    EXPECT_EQ(app->icon, "appimagekit_4f2_obsidian");
    // A lower bound, because 10000 is the size asked of the helper and the measured size may be
    // larger.
    EXPECT_GE(app->size, 10000);
    EXPECT_FALSE(app->needsAdmin);
    EXPECT_FALSE(app->lastUsed.has_value());

    // The same file without entries falls back to its file name: Obsidian and 1.5.3 are split from
    // it, the id is the name in lower case, and there is no icon.
    const auto bare = AppCatalog::readAppImage(environment, file, std::nullopt, {}, {});
    ASSERT_TRUE(bare.has_value());
    EXPECT_EQ(bare->name, "Obsidian");
    EXPECT_EQ(bare->version, "1.5.3");
    EXPECT_EQ(bare->bundleID, "obsidian");
    EXPECT_FALSE(bare->icon.has_value());
}

// The home is a link to its real folder. The entry that integrated the AppImage names it by the
// home's path or by the real one: either way the app has the entry's name and icon, and the
// entry and its icon are its leftovers, named for what they are.
TEST(AppImage, AnEntryNamingTheRealPathOfALinkedHomeGivesTheSameFace) {
    for (const bool byRealPath : {false, true}) {
        SCOPED_TRACE(byRealPath);
        CatalogueFixture machine;
        const std::string realHome = machine.path("data/u");
        makeFolder(realHome);
        const std::string home = machine.path("homes/u");
        makeLink(realHome, home);
        makeAppImage(home + "/Applications/notes-3.2.AppImage");
        // Both spellings lead to the same file; only the text written into Exec differs between
        // the two passes.
        const std::string named =
            (byRealPath ? realHome : home) + "/Applications/notes-3.2.AppImage";
        const std::string entry = home + "/.local/share/applications/appimagekit_9c-Notes.desktop";
        writeFile(entry, "[Desktop Entry]\nName=Field Notes\nExec=" + named +
                             " %U\nIcon=appimagekit_9c_notes\n");
        const std::string icon =
            home + "/.local/share/icons/hicolor/128x128/apps/appimagekit_9c_notes.png";
        writeFile(icon, "png");

        CatalogueEnvironment environment = machine.environment();
        // The fixture's home is replaced by the link, so the catalogue starts from the linked path
        // and has to match an Exec that may hold the real one.
        environment.home = home;
        const std::vector<InstalledApp> apps = AppCatalog::installedApps(environment, {});
        ASSERT_EQ(apps.size(), 1U);
        // The file name would give "notes", so this name proves that the entry was matched to the
        // AppImage.
        EXPECT_EQ(apps[0].name, "Field Notes");
        EXPECT_EQ(apps[0].icon, "appimagekit_9c_notes");
        EXPECT_EQ(apps[0].bundleID, "appimagekit_9c-Notes");
        std::map<std::string, Leftover::Kind> kinds;
        for (const Leftover& leftover : apps[0].leftovers) {
            kinds[leftover.url] = leftover.kind;
        }
        // Both urls are expected below the linked home in either pass, even when the entry names
        // the real path.
        EXPECT_EQ(kinds, (std::map<std::string, Leftover::Kind>{{entry, Leftover::Kind::menuEntry},
                                                                {icon, Leftover::Kind::icon}}));
    }
}

// By the rule that gave Obsidian the id "obsidian" this file would get "updater". Such a word
// could belong to many programs, so the id stays empty while the name is still shown.
TEST(AppImage, AGenericNameGivesNoId) {
    CatalogueFixture machine;
    const std::string file = makeAppImage(machine.home() + "/Applications/Updater-2.0.AppImage");
    const auto app = AppCatalog::readAppImage(machine.environment(), file, std::nullopt, {}, {});
    ASSERT_TRUE(app.has_value());
    EXPECT_EQ(app->name, "Updater");
    EXPECT_FALSE(app->bundleID.has_value());
}

TEST(AppImage, InAFolderTheUserCannotChangeNeedsTheAdministrator) {
    CatalogueFixture machine;
    const std::string file = makeAppImage(machine.optFolder() + "/Editor-2.0.AppImage");
    // Removing a file takes write permission on its folder, so the folder is marked read-only
    // here, not the file.
    machine.access->readOnly.insert(machine.optFolder());
    const auto app = AppCatalog::readAppImage(machine.environment(), file, std::nullopt, {}, {});
    ASSERT_TRUE(app.has_value());
    EXPECT_TRUE(app->needsAdmin);
}

TEST(Flatpak, TellsValidIds) {
    struct Case {
        std::string_view id;
        bool valid;
    };
    // The prefix has 12 characters, so this id has 12 + 243 = 255, the longest that is accepted;
    // the last case adds one more and is refused.
    const std::string longest = "org.example." + std::string(243, 'a');
    // An id needs at least three elements, none of them empty or beginning with a digit. A hyphen
    // is allowed in the last element only: tool-name passes at the end, while some-user in the
    // middle makes the whole id invalid.
    for (const Case c :
         {Case{"org.gimp.GIMP", true}, Case{"com.example.App_2", true},
          Case{"io.github.some-user.Tool-Name", false}, Case{"io.github.user.tool-name", true},
          Case{"org.gimp", false}, Case{"org..gimp", false}, Case{"org.gimp.", false},
          Case{".org.gimp.GIMP", false}, Case{"org.2gimp.GIMP", false}, Case{"--user.x.y", false},
          Case{"org.gimp.GI MP", false}, Case{"org/gimp.x.y", false}, Case{"", false},
          Case{longest, true}, Case{longest + "a", false}}) {
        EXPECT_EQ(AppCatalog::isFlatpakID(c.id), c.valid) << c.id;
    }
}

TEST(Flatpak, ReadsTheNewestReleaseOfTheMetainfo) {
    struct Case {
        std::string_view xml;
        std::optional<std::string> version;
    };
    // The first release inside the releases element decides, and if it has no version there is
    // none. Attributes may span lines, stand in any order and use either quote, and entities are
    // decoded, so &amp; becomes &. A release in a comment or before the releases element does not
    // count, nor does releaseinfo, which merely begins with the same letters. A value cut off
    // before its closing quote gives no version.
    const std::vector<Case> cases = {
        {R"(<component><releases><release version="2.1" date="x"/><release version="2.0"/>)"
         R"(</releases></component>)",
         "2.1"},
        {"<releases>\n  <release\n    date='2024-01-01'\n    version='1.0&amp;b'>\n"
         "  </release></releases>",
         "1.0&b"},
        {R"(<releases><!-- <release version="9"/> --><release version="3"/></releases>)", "3"},
        {R"(<release version="1.0"/><releases/>)", std::nullopt},
        {R"(<component><name>No releases</name></component>)", std::nullopt},
        {R"(<releases><release date="2024"/></releases>)", std::nullopt},
        {R"(<releases><release version="1.0)", std::nullopt},
        {R"(<releases><releaseinfo version="7"/><release version="8"/></releases>)", "8"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AppCatalog::metainfoReleaseVersion(c.xml), c.version) << c.xml;
    }
}

TEST(Flatpak, FindsTheAppsOfBothInstallationsWithTheirFacts) {
    CatalogueFixture machine;
    FlatpakSpec gimpSpec("org.gimp.GIMP", "GNU Image Manipulation Program", 50000);
    gimpSpec.localizedName = "GNU-Bildbearbeitung";
    gimpSpec.version = "2.10.38";
    gimpSpec.scalableIcon = true;
    const std::string user = makeFlatpak(machine.userFlatpak(), gimpSpec);
    const std::string system =
        makeFlatpak(machine.systemFlatpak(), FlatpakSpec("md.obsidian.Obsidian", "Obsidian"));
    // This spec has an id but no display name, which the name check at the end relies on.
    const std::string tool = makeFlatpak(machine.userFlatpak(), FlatpakSpec("io.example.cli"));
    // Has the folders for architecture and branch but no current entry, so it is not a deployed
    // app.
    makeFolder(machine.userFlatpak() + "/app/org.example.NotDeployed/x86_64/stable");
    // The reverse case: current exists, but the folder's name is no valid id.
    makeFolder(machine.userFlatpak() + "/app/not-an-id/current");
    // A complete deployment that is still missing from the expected list: the program does not
    // offer itself.
    makeFlatpak(machine.userFlatpak(), FlatpakSpec("org.velmora.Velmora", "Velmora"));
    // A current link leading out of the app's folder is no deployment of it.
    makeFolder(machine.path("elsewhere/active"));
    makeFolder(machine.userFlatpak() + "/app/org.example.Outside");
    makeLink(machine.path("elsewhere"), machine.userFlatpak() + "/app/org.example.Outside/current");

    CatalogueEnvironment environment = machine.environment();
    // The encoding suffix must not get in the way of finding the German name.
    environment.locale = "de_DE.UTF-8";
    const std::vector<AppCatalog::FlatpakLocation> locations =
        AppCatalog::flatpakLocations(environment);
    // The user installation comes before the system one, and within it io.example.cli sorts before
    // org.gimp.GIMP. The reads below pick their location by index and depend on this order. The
    // last field is true for the system installation.
    EXPECT_EQ(locations, (std::vector<AppCatalog::FlatpakLocation>{
                             {tool, "io.example.cli", false},
                             {user, "org.gimp.GIMP", false},
                             {system, "md.obsidian.Obsidian", true},
                         }));

    const auto gimp = AppCatalog::readFlatpak(environment, locations[1], {});
    ASSERT_TRUE(gimp.has_value());
    EXPECT_EQ(gimp->kind, Kind::userFlatpak);
    EXPECT_EQ(gimp->url, user);
    EXPECT_EQ(gimp->name, "GNU-Bildbearbeitung");
    EXPECT_EQ(gimp->bundleID, "org.gimp.GIMP");
    EXPECT_EQ(gimp->version, "2.10.38");
    // The icon is given as a full path inside the deployment. An app with a scalable icon gets its
    // svg; the other spec below, without one, gets the 128x128 png.
    EXPECT_EQ(gimp->icon, user +
                              "/x86_64/stable/0f1e2d3c4b5a/export/share/icons/hicolor/"
                              "scalable/apps/org.gimp.GIMP.svg");
    EXPECT_GE(gimp->size, 50000);
    EXPECT_FALSE(gimp->needsAdmin);
    EXPECT_FALSE(gimp->link.has_value());

    const auto obsidian = AppCatalog::readFlatpak(environment, locations[2], {});
    ASSERT_TRUE(obsidian.has_value());
    EXPECT_EQ(obsidian->kind, Kind::systemFlatpak);
    EXPECT_EQ(obsidian->name, "Obsidian");
    // The spec sets no version, and none is made up from the id or the branch folder.
    EXPECT_FALSE(obsidian->version.has_value());
    EXPECT_EQ(obsidian->icon, system +
                                  "/x86_64/stable/0f1e2d3c4b5a/export/share/icons/hicolor/"
                                  "128x128/apps/md.obsidian.Obsidian.png");
    EXPECT_TRUE(obsidian->needsAdmin);

    const auto cli = AppCatalog::readFlatpak(environment, locations[0], {});
    ASSERT_TRUE(cli.has_value());
    // Without a display name the last element of the id, io.example.cli, serves as the name.
    EXPECT_EQ(cli->name, "cli");
    EXPECT_FALSE(cli->icon.has_value());
}

TEST(AppListing, ListsBundlesAppImagesAndFlatpaksTogether) {
    CatalogueFixture machine;
    machine.makeApp("Editor.app", "com.example.editor");
    makeAppImage(machine.home() + "/Applications/Obsidian-1.5.3.AppImage", 300000);
    makeFlatpak(machine.userFlatpak(), FlatpakSpec("org.gimp.GIMP", "GIMP", 600000));
    makeFlatpak(machine.systemFlatpak(), FlatpakSpec("org.videolan.VLC", "VLC", 100000));
    // The file lies inside the folder, but the leftover expected below is the folder as a whole.
    writeFile(machine.home() + "/.config/obsidian/settings.json", std::string(2000, 'x'));

    const std::vector<InstalledApp> apps =
        AppCatalog::installedApps(machine.environment(), AppCatalog::KnownSize{});
    ASSERT_EQ(apps.size(), 4U);
    // The expected order is not alphabetical: GIMP, Obsidian and VLC follow their requested sizes
    // of 600000, 300000 and 100000 bytes, largest first, across the kinds.
    EXPECT_EQ(apps[0].name, "GIMP");
    EXPECT_EQ(apps[1].name, "Obsidian");
    EXPECT_EQ(apps[2].name, "VLC");
    EXPECT_EQ(apps[3].name, "Editor");
    EXPECT_EQ(apps[0].kind, Kind::userFlatpak);
    EXPECT_EQ(apps[1].kind, Kind::appImage);
    EXPECT_EQ(apps[2].kind, Kind::systemFlatpak);
    EXPECT_EQ(apps[3].kind, Kind::bundle);
    // Guards the index on the next line, which must not be reached with an empty list.
    ASSERT_EQ(apps[1].leftovers.size(), 1U);
    EXPECT_EQ(apps[1].leftovers[0].url, machine.home() + "/.config/obsidian");
}

TEST(AppListing, FindsNothingInAnEmptyHome) {
    const CatalogueFixture machine;
    EXPECT_TRUE(AppCatalog::installedApps(machine.environment(), {}).empty());
}

}  // namespace
}  // namespace velmora
