/*
 * Checks which files and folders installedApps assigns to an app as leftovers, and just as much
 * which it must leave alone. A test fills a home, lists the apps, picks one with named() and looks
 * at its full leftovers, often through foundOf or ownPaths, so that a wrong extra claim fails just
 * as a missing one does. The LinuxLeftovers fixture begins with three installed apps, while the
 * LinuxLeftoverNeighbours tests build each home themselves. Everything has to be on disk before
 * the apps are listed. The last test turns to running processes and checks which of them
 * isInstance ties to an app.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "catalogue/app_listing.hpp"
#include "catalogue/launch_items.hpp"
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
using testing::writeSizedFile;
using Kind = Leftover::Kind;

// Each leftover by its path relative to the home: its kind, and the app it is shared with.
struct Found {
    Kind kind;
    // The display name of the other app that claims the same path, empty when the app has it to
    // itself.
    std::optional<std::string> sharedWith;
    bool needsAdmin;
    // Compares all fields, which lets whole maps be checked with one EXPECT_EQ; a field added
    // later joins the comparison by itself.
    bool operator==(const Found&) const = default;
};

// Leftovers outside the root keep their absolute path, as those in the system autostart folder do.
// A path reported twice would show up once, since the later entry replaces the earlier.
std::map<std::string, Found> foundOf(const InstalledApp& app, const std::string& root) {
    std::map<std::string, Found> found;
    for (const Leftover& leftover : app.leftovers) {
        std::string path = leftover.url;
        // The slash keeps a sibling such as /home/u2 from counting as below /home/u. With that
        // root, /home/u/.cache/x is cut after 8 characters and becomes .cache/x.
        if (path.starts_with(root + "/")) {
            path = path.substr(root.size() + 1);
        }
        found[path] = {leftover.kind, leftover.sharedWith, leftover.needsAdmin};
    }
    return found;
}

// Returns a reference into the given vector, so the vector must outlive it; do not pass a
// temporary. If two apps had the same name, the first would be returned.
const InstalledApp& named(const std::vector<InstalledApp>& apps, std::string_view name) {
    const auto found = std::find_if(apps.begin(), apps.end(),
                                    [&](const InstalledApp& app) { return app.name == name; });
    // An ASSERT would not compile here, as it returns without a value. The failure is recorded and
    // the function goes on.
    EXPECT_NE(found, apps.end()) << name;
    // An app with no leftovers for the caller to go on with. It would satisfy a check for
    // emptiness, but the failure recorded above still fails the test.
    static const InstalledApp none;
    return found == apps.end() ? none : *found;
}

// A home with one app of each Linux kind and what each left in every place Linux programs use.
class LinuxLeftovers : public ::testing::Test {
  protected:
    LinuxLeftovers() {
        const std::string home = machine.home();
        appImage = makeAppImage(home + "/Applications/Obsidian-1.5.3.AppImage");
        makeFlatpak(machine.userFlatpak(), FlatpakSpec("org.gimp.GIMP", "GIMP"));
        makeFlatpak(machine.systemFlatpak(), FlatpakSpec("org.videolan.VLC", "VLC"));
    }

    // Reads the disk afresh on each call, so a test must write its files and set its read-only
    // folders first.
    std::vector<InstalledApp> list() const {
        return AppCatalog::installedApps(machine.environment(), {});
    }

    CatalogueFixture machine;
    // Full path of the Obsidian image, which desktop entries need for their Exec line.
    std::string appImage;
};

TEST_F(LinuxLeftovers, FindsWhatEachKindLeftInTheLinuxPlaces) {
    const std::string home = machine.home();
    // The AppImage, by its name.
    writeFile(home + "/.config/obsidian/obsidian.json", "{}");
    // Written in another case than the folder in .config: both spellings belong to the app.
    writeFile(home + "/.cache/Obsidian/index", "x");
    writeFile(home + "/.local/share/obsidian/vault-list", "x");
    writeFile(home + "/.local/state/obsidian/window", "x");
    // Ties two leftovers to the app: Exec names the AppImage, which makes the entry its own, and
    // Icon gives the name under which the png below is found.
    writeFile(home + "/.local/share/applications/appimagekit_4f2-Obsidian.desktop",
              "[Desktop Entry]\nName=Obsidian\nExec=" + appImage +
                  " %U\nIcon=appimagekit_4f2_obsidian\n");
    writeFile(home + "/.local/share/icons/hicolor/256x256/apps/appimagekit_4f2_obsidian.png", "x");
    // The file name would not be enough, since a name that merely begins with the app's is another
    // program's. Here it is Exec, which starts the AppImage itself, that makes it the app's launch
    // item.
    writeFile(home + "/.config/autostart/obsidian-sync.desktop",
              "[Desktop Entry]\nName=Sync\nExec=" + appImage + " --sync\n");
    // The Flatpak apps, by id and by the last element of the id.
    makeFolder(home + "/.var/app/org.gimp.GIMP/config");
    // Found through GIMP, the last element of org.gimp.GIMP.
    writeFile(home + "/.config/GIMP/2.10/gimprc", "x");
    writeFile(home + "/.local/share/icons/hicolor/48x48/apps/org.gimp.GIMP.png", "x");
    writeFile(home + "/.local/share/applications/org.gimp.GIMP.desktop",
              "[Desktop Entry]\nName=GIMP (mine)\nExec=flatpak run org.gimp.GIMP\n");
    makeFolder(home + "/.var/app/org.videolan.VLC/cache");
    // An option stands between run and the id, so the id is not simply the word after run;
    // X-Flatpak states it once more.
    writeFile(machine.systemAutostart() + "/vlc-tray.desktop",
              "[Desktop Entry]\nName=VLC\nExec=/usr/bin/flatpak run --command=vlc "
              "org.videolan.VLC\nX-Flatpak=org.videolan.VLC\n");
    // Makes the launch item in this folder the one leftover expected to need the administrator.
    machine.access->readOnly.insert(machine.systemAutostart());
    // What belongs to no app here.
    writeFile(home + "/.config/autostart/other.desktop", "[Desktop Entry]\nExec=/usr/bin/other\n");
    // Neither Exec nor Icon names one of the three apps, so the exact comparisons below would fail
    // if this entry were claimed.
    writeFile(home + "/.local/share/applications/other.desktop",
              "[Desktop Entry]\nExec=/usr/bin/other\nIcon=other\n");

    const std::vector<InstalledApp> apps = list();
    ASSERT_EQ(apps.size(), 3U);
    const std::string root = home;
    EXPECT_EQ(foundOf(named(apps, "Obsidian"), root),
              (std::map<std::string, Found>{
                  {".cache/Obsidian", {Kind::cache, {}, false}},
                  {".config/autostart/obsidian-sync.desktop", {Kind::launchItem, {}, false}},
                  {".config/obsidian", {Kind::preferences, {}, false}},
                  {".local/share/applications/appimagekit_4f2-Obsidian.desktop",
                   {Kind::menuEntry, {}, false}},
                  {".local/share/icons/hicolor/256x256/apps/appimagekit_4f2_obsidian.png",
                   {Kind::icon, {}, false}},
                  {".local/share/obsidian", {Kind::support, {}, false}},
                  // An XDG state folder is data kept between runs, titled as such.
                  {".local/state/obsidian", {Kind::support, {}, false}},
              }));
    EXPECT_EQ(
        foundOf(named(apps, "GIMP"), root),
        (std::map<std::string, Found>{
            {".config/GIMP", {Kind::preferences, {}, false}},
            {".local/share/applications/org.gimp.GIMP.desktop", {Kind::menuEntry, {}, false}},
            {".local/share/icons/hicolor/48x48/apps/org.gimp.GIMP.png", {Kind::icon, {}, false}},
            {".var/app/org.gimp.GIMP", {Kind::container, {}, false}},
        }));
    // The autostart entry lies outside the home, so its key stays absolute.
    EXPECT_EQ(foundOf(named(apps, "VLC"), root),
              (std::map<std::string, Found>{
                  {".var/app/org.videolan.VLC", {Kind::container, {}, false}},
                  {machine.systemAutostart() + "/vlc-tray.desktop", {Kind::launchItem, {}, true}},
              }));
}

// In the fixture, .config/obsidian goes to Obsidian by its name. The same match would give
// .config/updater to Updater, but words that could be any program's are barred from claiming
// folders.
TEST_F(LinuxLeftovers, AGenericNameClaimsNothing) {
    const std::string home = machine.home();
    makeAppImage(home + "/Applications/Updater-2.0.AppImage");
    makeAppImage(home + "/Applications/Helper.AppImage");
    writeFile(home + "/.config/updater/state", "x");
    writeFile(home + "/.cache/helper/x", "x");
    writeFile(home + "/.local/share/helper/x", "x");

    const std::vector<InstalledApp> apps = list();
    // named() reports an app that is not listed, so an empty result here means that the app was
    // found and claims nothing.
    EXPECT_TRUE(named(apps, "Updater").leftovers.empty());
    EXPECT_TRUE(named(apps, "Helper").leftovers.empty());
}

TEST_F(LinuxLeftovers, NeverTakesTheFoldersThatHoldOtherPlaces) {
    // An app whose name is that of the folders the Flatpak installation, the menu entries and
    // the icons live in.
    const std::string home = machine.home();
    // Compared without regard to case, these names hit folders that serve every program:
    // .local/share/flatpak, .local/share/icons and .config/autostart. Offering one of them as a
    // leftover would put the data of other apps at stake.
    makeAppImage(home + "/Applications/Flatpak-1.0.AppImage");
    makeAppImage(home + "/Applications/Icons-1.0.AppImage");
    makeAppImage(home + "/Applications/Autostart-1.0.AppImage");
    // Creates the icons folder with another program's icon in it, so there is something to claim
    // by mistake.
    writeFile(home + "/.local/share/icons/hicolor/16x16/apps/x.png", "x");
    writeFile(home + "/.config/autostart/x.desktop", "[Desktop Entry]\nExec=/usr/bin/x\n");
    makeFolder(home + "/.cache/flatpak");

    const std::vector<InstalledApp> apps = list();
    for (const char* name : {"Flatpak", "Icons", "Autostart"}) {
        EXPECT_TRUE(named(apps, name).leftovers.empty()) << name;
    }
}

TEST_F(LinuxLeftovers, AFolderTwoAppsUseNamesTheOther) {
    // The AppImage and the Flatpak are both called Studio and keep their settings together.
    const std::string home = machine.home();
    makeAppImage(home + "/Applications/Studio-3.0.AppImage");
    // Shown as "Studio Flatpak", but its id ends in Studio, the name the AppImage gets from its
    // file. Both therefore lay claim to .config/Studio.
    makeFlatpak(machine.userFlatpak(), FlatpakSpec("com.example.Studio", "Studio Flatpak"));
    writeFile(home + "/.config/Studio/settings.ini", "x");

    const std::vector<InstalledApp> apps = list();
    // Sharing does not hide the folder from either app. Each lists it and names the other by its
    // display name, not by its id.
    EXPECT_EQ(foundOf(named(apps, "Studio"), home),
              (std::map<std::string, Found>{
                  {".config/Studio", {Kind::preferences, "Studio Flatpak", false}}}));
    EXPECT_EQ(
        foundOf(named(apps, "Studio Flatpak"), home),
        (std::map<std::string, Found>{{".config/Studio", {Kind::preferences, "Studio", false}}}));
}

TEST_F(LinuxLeftovers, AnExtendingFlatpakKeepsItsOwnData) {
    // org.gimp.GIMP.Plugin extends org.gimp.GIMP: its data folder is its own.
    makeFlatpak(machine.userFlatpak(), FlatpakSpec("org.gimp.GIMP.Plugin", "GIMP Plugin"));
    makeFolder(machine.home() + "/.var/app/org.gimp.GIMP.Plugin");
    makeFolder(machine.home() + "/.var/app/org.gimp.GIMP");

    const std::vector<InstalledApp> apps = list();
    // A match by prefix would give GIMP both data folders; only the one bearing its exact id is
    // expected.
    EXPECT_EQ(
        foundOf(named(apps, "GIMP"), machine.home()),
        (std::map<std::string, Found>{{".var/app/org.gimp.GIMP", {Kind::container, {}, false}}}));
    EXPECT_EQ(foundOf(named(apps, "GIMP Plugin"), machine.home()),
              (std::map<std::string, Found>{
                  {".var/app/org.gimp.GIMP.Plugin", {Kind::container, {}, false}}}));
}

// The leftovers of `app` by their paths relative to the home.
std::set<std::string> ownPaths(const InstalledApp& app, const std::string& home) {
    std::set<std::string> paths;
    // Drops kind, sharing and rights, for tests that ask only whether a path is claimed.
    for (const auto& [path, found] : foundOf(app, home)) {
        paths.insert(path);
    }
    return paths;
}

// An entry of an unrelated program: its Name is always Other, so a claim on it could come only
// from its file name or from exec.
std::string desktopEntry(const std::string& exec) {
    return "[Desktop Entry]\nType=Application\nName=Other\nExec=" + exec + "\n";
}

// For each kind, the folders of other programs beside the app's own: sharing a prefix with its
// name or id, a word, a case variant, or linking into the app's own folder. Only the app's own
// are claimed.
TEST(LinuxLeftoverNeighbours, ClaimNothingOfAnotherProgram) {
    struct Case {
        std::string_view kind;
        std::string_view app;  // the name the catalogue gives it
        // Fills the fixture that the loop creates for this case, so it must build everything the
        // case needs, the app included.
        std::function<void(CatalogueFixture&)> make;
        std::set<std::string> own;  // relative to the home
    };
    // Surrounds the app with near misses. For "skylark" they are skylark-backup, skylark.other,
    // skylark_tools, SKYLARK-Sync, my-skylark and skylarkpro, spread over the four XDG folders.
    // None of them may turn up in a case's own set.
    const auto hostileOf = [](const std::string& home, std::string_view word) {
        const std::string name(word);
        std::string upper = name;
        std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
        writeFile(home + "/.config/" + name + "-backup/sentinel", "x");
        writeFile(home + "/.cache/" + name + ".other/sentinel", "x");
        writeFile(home + "/.local/share/" + name + "_tools/sentinel", "x");
        writeFile(home + "/.local/state/" + upper + "-Sync/sentinel", "x");
        writeFile(home + "/.config/my-" + name + "/sentinel", "x");
        writeFile(home + "/.config/" + name + "pro/sentinel", "x");
        // The link leads to the app's own folder but has a different name, and the name decides: a
        // link is not claimed for its target.
        makeLink(home + "/.config/" + name, home + "/.config/" + name + "-link");
    };
    const std::vector<Case> cases = {
        {"plain AppImage",
         "Skylark",
         [&](CatalogueFixture& machine) {
             const std::string home = machine.home();
             const std::string file = makeAppImage(home + "/Applications/Skylark-0.9.2.AppImage");
             // A link that leads to the AppImage is expected among the leftovers, since it would
             // point nowhere once the file is gone.
             makeLink(file, home + "/.local/bin/skylark");
             // This one leads to a path where nothing exists, and its name only begins with the
             // app's, so it stays unclaimed.
             makeLink(home + "/.local/bin/skylark-backup", home + "/bin/skylark-backup");
             makeFolder(home + "/.config/skylark");
             makeFolder(home + "/.cache/Skylark");
             hostileOf(home, "skylark");
         },
         {".cache/Skylark", ".config/skylark", ".local/bin/skylark"}},
        {"AppImage whose entry is gone",
         "Inkwell",
         [&](CatalogueFixture& machine) {
             const std::string home = machine.home();
             // The image sits in ~/.local/bin itself. It is the app, not a leftover, and so is
             // missing from the set below.
             makeAppImage(home + "/.local/bin/Inkwell-2.1-x86_64.AppImage");
             makeFolder(home + "/.config/Inkwell");
             writeFile(home + "/.config/inkwell-sync/sentinel", "x");
             // The app's folder is spelled Inkwell here, so where case matters in file names the
             // link this adds to .config/inkwell leads nowhere.
             hostileOf(home, "inkwell");
         },
         {".config/Inkwell"}},
        {"integrated AppImage",
         "Inkwell",
         [&](CatalogueFixture& machine) {
             const std::string home = machine.home();
             const std::string file = makeAppImage(home + "/Applications/Inkwell-2.1.AppImage");
             writeFile(home + "/.local/share/applications/appimagekit_1a-inkwell.desktop",
                       "[Desktop Entry]\nName=Inkwell\nExec=" + file + "\n");
             makeFolder(home + "/.config/inkwell");
             // The entry gives the app the id appimagekit_1a-inkwell. This folder only begins with
             // it and must stay unclaimed.
             makeFolder(home + "/.config/appimagekit_1a-inkwell-old");
             hostileOf(home, "inkwell");
         },
         {".config/inkwell", ".local/share/applications/appimagekit_1a-inkwell.desktop"}},
        {"Flatpak",
         "Skylark",
         [&](CatalogueFixture& machine) {
             const std::string home = machine.home();
             makeFlatpak(machine.userFlatpak(), FlatpakSpec("org.skylark.Skylark", "Skylark"));
             // An installed app whose id extends the first one's, so its data folder has an owner
             // of its own.
             makeFlatpak(machine.userFlatpak(),
                         FlatpakSpec("org.skylark.Skylark.Helper", "Skylark Helper"));
             makeFolder(home + "/.var/app/org.skylark.Skylark/config");
             makeFolder(home + "/.var/app/org.skylark.Skylark.Helper");
             // No installed app has this id. A folder without an owner must not fall to the app
             // with the most similar name.
             makeFolder(home + "/.var/app/org.skylark.SkylarkPro");
             // Another id's data folder that leads into Skylark's: following the link would
             // wrongly make it Skylark's.
             makeLink(home + "/.var/app/org.skylark.Skylark", home + "/.var/app/org.other.App");
             makeFolder(home + "/.config/skylark");
             // Named by a desktop entry of another program.
             writeFile(home + "/.local/share/applications/org.skylark.Skylark-sync.desktop",
                       desktopEntry("/usr/bin/skylark-sync"));
             makeFolder(home + "/.config/org.skylark.Skylark-sync");
             hostileOf(home, "skylark");
         },
         {".config/skylark", ".var/app/org.skylark.Skylark"}},
        {"bundle",
         "Skylark",
         [&](CatalogueFixture& machine) {
             const std::string home = machine.home();
             // A bundle is searched for in the Linux places too: besides its two Library folders
             // it is expected to own .config/skylark.
             machine.makeApp("Skylark.app", "com.skylark.Skylark");
             machine.makeApp("SkylarkPro.app", "com.skylark.SkylarkPro");
             makeFolder(machine.userLibrary() + "/Application Support/Skylark");
             // Here a space follows the name, one more separator after which a different program
             // may begin.
             makeFolder(machine.userLibrary() + "/Application Support/Skylark Backup");
             makeFolder(machine.userLibrary() + "/Caches/com.skylark.SkylarkPro");
             makeFolder(machine.userLibrary() + "/Caches/com.skylark.Skylark");
             writeFile(home + "/.local/share/applications/com.skylark.Skylark-sync.desktop",
                       desktopEntry("/usr/bin/skylark-sync"));
             makeFolder(home + "/.config/com.skylark.Skylark-sync");
             makeFolder(home + "/.config/skylark");
             hostileOf(home, "skylark");
         },
         {"Library/Application Support/Skylark", "Library/Caches/com.skylark.Skylark",
          ".config/skylark"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind));
        // A new home for each case, so the neighbours of one cannot turn up in the next.
        CatalogueFixture machine;
        c.make(machine);
        const std::vector<InstalledApp> apps = AppCatalog::installedApps(machine.environment(), {});
        EXPECT_EQ(ownPaths(named(apps, c.app), machine.home()), c.own);
    }
}

TEST(LinuxLeftoverNeighbours, AFlatpakDataFolderThatIsALinkIsTakenAsALink) {
    CatalogueFixture machine;
    const std::string home = machine.home();
    makeFlatpak(machine.userFlatpak(), FlatpakSpec("org.skylark.Skylark", "Skylark"));
    const std::string elsewhere = machine.path("other-account/data");
    // Large enough to stand out: had the link been followed for measuring, the size would be at
    // least 1048576 bytes.
    writeSizedFile(elsewhere + "/big", 1024 * 1024);
    makeLink(elsewhere, home + "/.var/app/org.skylark.Skylark");

    // The callback offers 1 GiB for every path it is asked about. Were that figure used for the
    // linked data folder, the size check at the end would fail.
    const std::vector<InstalledApp> apps = AppCatalog::installedApps(
        machine.environment(), [](const std::string&) { return std::int64_t{1} << 30; });
    const InstalledApp& app = named(apps, "Skylark");
    ASSERT_EQ(app.leftovers.size(), 1U);
    EXPECT_EQ(app.leftovers[0].url, home + "/.var/app/org.skylark.Skylark");
    // The link is listed under its own path and measured as itself, so neither the target's
    // content nor the offered size may show in its size.
    EXPECT_LT(app.leftovers[0].size, 1024 * 1024);
}

// ~/.var/app (or ~/.var) a link: into a folder of the user's own it is searched as ever; into
// another account's, nothing there is the user's leftover, listed or measured.
TEST(LinuxLeftoverNeighbours, AFlatpakDataFolderOfAnotherAccountIsNotSearched) {
    // Giving files to another account takes root's rights, so without them the test is skipped
    // rather than failed.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to make a folder of another account";
    }
    const struct {
        std::string_view name;
        std::string_view linked;  // below the home
        bool otherAccount;
    } cases[] = {
        {"own ~/.var/app elsewhere", ".var/app", false},
        {"another account's ~/.var/app", ".var/app", true},
        {"another account's ~/.var", ".var", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        CatalogueFixture machine;
        const std::string home = machine.home();
        makeFlatpak(machine.userFlatpak(), FlatpakSpec("org.skylark.Skylark", "Skylark"));
        makeFolder(home + "/.config/skylark");
        const std::string elsewhere = machine.path("elsewhere");
        // The target depends on where the link sits: a link at .var must lead to a folder that
        // contains app, one at .var/app to that folder itself. Either way
        // .var/app/org.skylark.Skylark reaches the same data.
        const std::string target = elsewhere + (c.linked == ".var" ? "/var" : "/var/app");
        writeSizedFile(elsewhere + "/var/app/org.skylark.Skylark/data", 64 * 1024);
        if (c.otherAccount) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(elsewhere)) {
                ASSERT_EQ(::lchown(entry.path().c_str(), 65534, 65534), 0);
            }
            // The iterator above yields what is inside the folder but not the folder itself, which
            // therefore changes hands separately.
            ASSERT_EQ(::lchown(elsewhere.c_str(), 65534, 65534), 0);
        }
        // Made after the change of owner, so the link itself stays with the account running the
        // test and only what it leads to is foreign.
        makeLink(target, home + "/" + std::string(c.linked));

        const std::vector<InstalledApp> apps = AppCatalog::installedApps(machine.environment(), {});
        // Expected in each case. It shows that a foreign data folder ends only the search there,
        // not the search for the app's other leftovers.
        std::set<std::string> expected{".config/skylark"};
        if (!c.otherAccount) {
            expected.insert(".var/app/org.skylark.Skylark");
        }
        EXPECT_EQ(ownPaths(named(apps, "Skylark"), home), expected);
    }
}

TEST(LinuxRunningInstances, RecogniseEachKindByItsOwnRule) {
    CatalogueFixture machine;
    // The two apps are filled in by hand and their paths need not exist: the rules compare what a
    // process reports with these fields.
    InstalledApp appImage;
    appImage.kind = InstalledApp::Kind::appImage;
    appImage.url = "/home/u/Applications/Obsidian.AppImage";
    appImage.link = "/home/u/bin/obsidian";
    appImage.bundleID = "obsidian";
    InstalledApp flatpak;
    flatpak.kind = InstalledApp::Kind::userFlatpak;
    flatpak.url = "/home/u/.local/share/flatpak/app/org.gimp.GIMP";
    flatpak.bundleID = "org.gimp.GIMP";

    const auto process = [](pid_t pid, std::optional<std::string> appImagePath,
                            std::optional<std::string> flatpakID) {
        RunningApplication running;
        running.processIdentifier = pid;
        // A path of neither app, so a match has to come from the AppImage path or the Flatpak id
        // unless a case sets another executable.
        running.executable = "/tmp/.mount_x/usr/bin/app";
        running.appImage = std::move(appImagePath);
        running.flatpakID = std::move(flatpakID);
        // Equal to the AppImage's bundleID, so a comparison of identifiers would show up as a
        // false match in processes 12 to 15.
        running.bundleIdentifier = "obsidian";  // a bundle's identifier never counts for these
        return running;
    };
    struct Case {
        RunningApplication running;
        bool ofAppImage;
        bool ofFlatpak;
    };
    // An AppImage is recognised by its path or by the link to it, a Flatpak app by its exact id.
    // The suffixes .old and .Plugin check that a common beginning is not enough. Process 1 fits
    // both apps, so only its pid can exclude it.
    const std::vector<Case> cases = {
        {process(10, appImage.url, {}), true, false},
        {process(11, *appImage.link, {}), true, false},
        {process(12, "/home/u/Applications/Obsidian.AppImage.old", {}), false, false},
        {process(13, {}, "org.gimp.GIMP"), false, true},
        {process(14, {}, "org.gimp.GIMP.Plugin"), false, false},
        {process(15, {}, {}), false, false},
        {process(1, appImage.url, "org.gimp.GIMP"), false, false},  // this program itself
        {[&] {
             RunningApplication running = process(16, {}, {});
             running.executable = appImage.url;  // the file itself, no APPIMAGE set
             return running;
         }(),
         true, false},
    };
    const CatalogueEnvironment environment = machine.environment();
    for (const Case& c : cases) {
        // Each process is held against both apps, so a match for the right one cannot hide a false
        // match for the other.
        EXPECT_EQ(AppCatalog::isInstance(environment, c.running, appImage), c.ofAppImage)
            << c.running.processIdentifier;
        EXPECT_EQ(AppCatalog::isInstance(environment, c.running, flatpak), c.ofFlatpak)
            << c.running.processIdentifier;
    }
}

}  // namespace
}  // namespace velmora
