// The rules for a user's home folder, its Library and the Applications folders.

#include "engine/classifier/app_name_cache.hpp"
#include "engine/classifier/insight_rules.hpp"
#include "engine/tree/file_node.hpp"
#include "platform/unicode_text.hpp"

namespace velmora::detail {
namespace {

using Category = StorageCategory;
using Verdict = Insight::Verdict;

// Takes the answer by value, so the row it starts from keeps its own title.
constexpr Answer withTitle(Answer answer, InsightText title) {
    answer.title = title;
    return answer;
}

// The home folder.
constexpr Answer homeFolder{Category::other,
                            Verdict::system,
                            fixedText("Your user folder"),
                            fixedText("Everything that belongs to your user account."),
                            fixedText("Never delete it. Look inside to find what is using space."),
                            false};
// The closing flag is false in rows whose contents get answers of their own: items in here become
// `installer`, `downloadedFile` or `app`.
constexpr Answer downloadsFolder{
    Category::downloads,
    Verdict::personal,
    fixedText("Your Downloads folder"),
    fixedText("Files you downloaded from the internet."),
    fixedText("Check what you still need. Installers and old downloads are usually safe to "
              "delete."),
    false};
// Differs from `downloadedFile` in its verdict, safe instead of review, and the item's extension
// alone decides between the two.
constexpr Answer installer{
    Category::downloads,
    Verdict::safe,
    fixedText("Installer"),
    fixedText("A disk image or installer you downloaded.",
              "A disk image, system image or installer you downloaded."),
    fixedText("Usually safe to delete once the app is installed.",
              "Usually safe to delete once you have used it; you can download it again."),
    true};
constexpr Answer downloadedFile{
    Category::downloads,
    Verdict::review,
    fixedText("Downloaded file"),
    fixedText("Something you downloaded from the internet."),
    fixedText("Check if you still need it. You can usually download it again."),
    true};
// The category comes from the user-folder table.
constexpr Answer userFolderFiles{
    Category::other,
    Verdict::personal,
    fixedText("Your files"),
    textWithValue("Personal files in your \u201c%1\u201d folder."),
    fixedText("Only you know if you still need them. Check before deleting; they go to the Trash "
              "first."),
    true};
// Applies to the folder and to what lies in it, because `homeItem` goes by the first name below
// the home folder. AppImage files are the exception, as they are tested earlier.
constexpr Answer accessKeys{
    Category::appData,
    Verdict::system,
    fixedText("Access keys"),
    fixedText("Keys and credentials that let you sign in to servers and services."),
    fixedText("Don't delete: lost keys can't be recovered and you could lose access to your "
              "accounts."),
    true};
constexpr Answer yourFile{
    Category::other,
    Verdict::personal,
    fixedText("Your file"),
    fixedText("Something you or an app saved in your user folder."),
    fixedText("Only you know if you still need it. Check before deleting; it goes to the Trash "
              "first."),
    true};
// Built from `yourFile`, so the two rows share verdict, category and advice and a change to one
// reaches both.
constexpr Answer yourFolder = withTitle(yourFile, fixedText("Your folder"));
// The last resort for names that start with a dot: `homeItem` gets here only after the user
// folders and the credential folders have not matched.
constexpr Answer hiddenSettings{
    Category::appData,
    Verdict::review,
    fixedText("Hidden settings folder"),
    fixedText("Settings and data of command-line tools and apps, hidden by macOS.",
              "Settings and data of command-line tools and apps, hidden."),
    fixedText("Deleting it can reset or break the tool that uses it."),
    true};

// ~/Library.
constexpr Answer libraryFolder{
    Category::appData,
    Verdict::system,
    fixedText("Your Library folder"),
    fixedText("Settings and support files of your apps and of macOS.",
              "Settings and support files of your apps and of the system."),
    fixedText("Never delete the whole folder: apps and macOS would lose their settings.",
              "Never delete the whole folder: apps and the system would lose their settings."),
    false};
constexpr Answer appCaches{
    Category::caches,
    Verdict::safe,
    fixedText("App caches"),
    fixedText("Temporary files apps keep to load faster."),
    fixedText("Safe to delete: apps recreate them when needed. Quit the apps first."),
    false};
// `%1` is the application name that the caller passes to `makeInsight`. Serves both
// ~/Library/Caches and the cache and temporary folders inside containers.
constexpr Answer cacheOfApp{
    Category::caches,
    Verdict::safe,
    textWithValue("Cache of %1"),
    textWithValue("Temporary files %1 keeps to load faster."),
    fixedText("Safe to delete: the app recreates them when needed. Quit the app first."),
    true};
constexpr Answer logs{Category::caches,
                      Verdict::safe,
                      fixedText("Logs"),
                      fixedText("Diagnostic records written by apps and macOS."),
                      fixedText("Safe to delete."),
                      true};
constexpr Answer yourEmail{
    Category::mail,
    Verdict::personal,
    fixedText("Your email"),
    fixedText("Messages and attachments that Mail stores on this Mac."),
    fixedText("Don't delete this folder. Delete large emails in Mail, or remove accounts you no "
              "longer use."),
    true};
constexpr Answer yourMessages{
    Category::mail,
    Verdict::personal,
    fixedText("Your messages"),
    fixedText("Chat history and attachments from Messages."),
    fixedText("Manage it in Messages > Settings > General > Keep Messages instead of deleting "
              "files here."),
    true};
constexpr Answer iCloudDrive{
    Category::cloud,
    Verdict::personal,
    fixedText("iCloud Drive"),
    fixedText("Files stored in iCloud Drive."),
    fixedText("Deleting them here also deletes them from iCloud on all your devices."),
    true};
constexpr Answer cloudFolders{
    Category::cloud,
    Verdict::personal,
    fixedText("Cloud folders"),
    fixedText("Files synced by OneDrive, Dropbox, Google Drive and similar apps."),
    fixedText("Deleting them here also deletes them from the cloud. Make files online-only "
              "instead."),
    false};
// `%1` is the name of the synced folder up to its first hyphen.
constexpr Answer cloudFolder{
    Category::cloud,
    Verdict::personal,
    textWithValue("Cloud folder: %1"),
    textWithValue("Files synced by %1."),
    fixedText("Deleting them here also deletes them from the cloud. Make files online-only "
              "instead."),
    true};
constexpr Answer mailAttachments{
    Category::caches,
    Verdict::safe,
    fixedText("Mail attachments"),
    fixedText("Copies of attachments you opened in Mail. The originals stay in your messages."),
    fixedText("Safe to delete."),
    true};
// Review rather than safe: the data includes containers and volumes, which can't simply be
// downloaded again.
constexpr Answer dockerData{
    Category::developer,
    Verdict::review,
    fixedText("Docker data"),
    fixedText("Images, containers and volumes of Docker Desktop."),
    fixedText("Clean it up in Docker Desktop or with \u201cdocker system prune\u201d. Deleting it "
              "by hand erases all your containers."),
    true};
constexpr Answer containerData{
    Category::appData,
    Verdict::review,
    textWithValue("Data of %1"),
    textWithValue("Documents, settings and offline content that %1 keeps in its own folder."),
    textWithValue("Deleting it resets %1 and can erase files it stores there. Uninstall the app "
                  "if you no longer want it."),
    true};
constexpr Answer deviceBackup{
    Category::backups,
    Verdict::review,
    fixedText("iPhone or iPad backup"),
    fixedText("A full local backup of one of your devices."),
    fixedText("Delete old backups in Finder: select the device, then Manage Backups. Keep the "
              "latest unless you use iCloud Backup."),
    true};
constexpr Answer steamGames{
    Category::appData,
    Verdict::review,
    fixedText("Steam games"),
    fixedText("Games downloaded with Steam."),
    fixedText("Uninstall games you don't play in Steam; you can download them again later."),
    true};
constexpr Answer supportData{
    Category::appData,
    Verdict::review,
    textWithValue("Data of %1"),
    textWithValue("Settings, libraries and downloads of %1."),
    textWithValue("Delete it only if you no longer use %1; otherwise the app may lose its data."),
    true};
constexpr Answer searchIndex{
    Category::system,
    Verdict::system,
    fixedText("Search index"),
    fixedText("What Spotlight and your apps keep so you can search your files, mail and notes."),
    fixedText("Don't delete: macOS would rebuild it, and search would be incomplete until then."),
    true};
constexpr Answer androidSdk{
    Category::developer,
    Verdict::review,
    fixedText("Android SDK and emulators"),
    fixedText("Tools and emulator images used by Android Studio."),
    fixedText("Remove emulators and SDK versions you don't use in Android Studio's SDK Manager."),
    true};
constexpr Answer settingsAndPasswords{
    Category::system,
    Verdict::system,
    fixedText("Settings and passwords"),
    fixedText("Preferences, keychains and accounts of your user."),
    fixedText("Don't delete: apps would lose their settings and you could lose saved passwords."),
    true};
// The fallback of `libraryItem`. Its verdict is system, so a Library folder that no rule knows is
// protected instead of being offered for removal.
constexpr Answer macAppData{
    Category::appData,
    Verdict::system,
    fixedText("Settings and data of macOS apps", "Settings and data of apps"),
    fixedText("Bookmarks, calendars, contacts, unsaved documents and other data that apps keep in "
              "your Library.",
              "Bookmarks, calendars, contacts, unsaved documents and other data that apps keep in "
              "your home folder."),
    fixedText("Don't delete: apps could lose your data or stop working."),
    true};

// ~/Library/Developer.
constexpr Answer deviceSymbols{
    Category::developer,
    Verdict::safe,
    fixedText("Device debug symbols"),
    fixedText("Files Xcode copies from your iPhone or iPad to debug apps on it."),
    fixedText("Safe to delete: Xcode copies them again when you connect a device."),
    true};
constexpr Answer xcodeArchives{
    Category::developer,
    Verdict::review,
    fixedText("Xcode archives"),
    fixedText("Builds of your apps that you sent to the App Store or exported."),
    fixedText("Keep archives of versions whose crash reports you still need to read."),
    true};
constexpr Answer simulatorCaches{Category::developer,
                                 Verdict::safe,
                                 fixedText("Simulator caches"),
                                 fixedText("Temporary files from the Simulator."),
                                 fixedText("Safe to delete: they are recreated when needed."),
                                 true};
constexpr Answer simulatorDevices{
    Category::developer,
    Verdict::review,
    fixedText("Simulator devices"),
    fixedText("Simulated iPhones and iPads with the apps and data you installed on them."),
    fixedText("Remove the ones you don't use in Xcode under Window > Devices and Simulators."),
    true};
// The closing flag here is only a default, since `developerFolderItem` passes its own value for
// each path.
constexpr Answer developerData{
    Category::developer,
    Verdict::review,
    fixedText("Developer data"),
    fixedText("Files used by Xcode and other developer tools."),
    fixedText("See Smart Suggestions for the parts that are safe to delete."),
    true};

// Fixed answers shared by several rows.
constexpr Answer supportFolder{
    Category::appData,
    Verdict::system,
    fixedText("Support files of your apps"),
    fixedText("The folder where all your apps keep their data."),
    fixedText("Never delete the whole folder. Look inside to see which app uses the space."),
    false};
// Only the title takes the name; the other two texts are the same for all names.
constexpr Answer appleAppData{
    Category::appData,
    Verdict::system,
    textWithValue("Data of %1"),
    fixedText("Data of an app or service that comes with macOS."),
    fixedText("Don't delete: the app could lose your data or stop working. Manage it in the app "
              "itself."),
    true};
constexpr Answer applications{
    Category::apps,
    Verdict::system,
    fixedText("Applications"),
    fixedText("The apps installed on this Mac.", "The apps you keep in this folder."),
    fixedText("Remove the apps you don't use; don't delete the folder "
              "itself."),
    false};
// Used for entries of an Applications folder and also for AppImage files found elsewhere in the
// home folder.
constexpr Answer app{
    Category::apps,
    Verdict::review,
    textWithValue("App: %1"),
    textWithValue("The %1 app."),
    fixedText(
        "If you don't use it, move it to the Trash. Its settings stay in your Library until "
        "you remove them.",
        "If you don't use it, move it to the Trash. Its settings stay in your home folder until "
        "you remove them."),
    true};
constexpr Answer folderOfApps{
    Category::apps,
    Verdict::review,
    fixedText("Folder of apps"),
    fixedText("A folder that groups some of your apps."),
    fixedText("Remove the apps you don't use; don't delete the folder itself."),
    false};

// Needs at least two names: `rest[0]` is the containers folder and `rest[1]` the container.
// `libraryItem` answers for the containers folder itself before calling this. The tests run from
// the most specific to the most general, and their order decides the verdict.
Insight containerItem(Names rest, AppNameCache& names, const PathFacts& facts) {
    const std::string_view second = rest[1];
    // Must come before the Apple test. Mail's container has an Apple identifier, so its attachment
    // copies would otherwise get the system verdict of `appleAppData` instead of safe.
    if (facts.holds(rest, facts.lastMailDownloads)) {
        return makeInsight(mailAttachments);
    }
    // Tested before the cache folders, so a cache inside this container also gets the review
    // verdict and the advice to clean up in Docker Desktop.
    if (second == "com.docker.docker") {
        return makeInsight(dockerData);
    }
    // Placed ahead of the cache test on purpose of the verdict: the `Caches` or `tmp` folder of an
    // Apple container is answered as system, not as safe to delete.
    if (Insight::isAppleIdentifier(second)) {
        return appleAppDataItem(names.containerAppName(second));
    }
    // Reached only for containers of other makers. For `com.example.notes`, with no installed
    // application found, the derived name is `Example` and the title becomes "Cache of Example".
    if (facts.holds(rest, facts.lastCaches) || facts.holds(rest, facts.lastTmp)) {
        return makeInsight(cacheOfApp, names.containerAppName(second));
    }
    return makeInsight(containerData, names.containerAppName(second));
}

// Needs at least two names, like `containerItem`: `rest[1]` is the folder directly inside
// Application Support. Deeper items get the answer of that folder, since nothing below it is
// looked at.
Insight applicationSupportItem(Names rest, AppNameCache& names) {
    const std::string_view second = rest[1];
    if (second == "MobileSync") {
        return makeInsight(deviceBackup);
    }
    if (second == "Steam") {
        return makeInsight(steamGames);
    }
    // Apple's data is stored under identifiers such as `com.apple.Foo` as well as under plain
    // names, so both forms are tested. The plain name is lowercased first, which makes upper and
    // lower case count as the same.
    if (Insight::isAppleIdentifier(second) ||
        Insight::appleAppDataNames().contains(lowercased(second))) {
        return appleAppDataItem(names.containerAppName(second));
    }
    return makeInsight(supportData, names.containerAppName(second));
}

}  // namespace

// `rest` holds the names below the home folder, down to the item itself, and is empty for the home
// folder. `node` and `extension` belong to the item, which can lie far below `rest[0]`. The first
// rule that matches wins. The extension is compared with lower-case text, so `AppImage` matches
// only when it is passed as `appimage`.
Insight homeItem(Names rest, const FileNode& node, std::string_view extension, AppNameCache& names,
                 const PathFacts& facts) {
    if (rest.empty()) {
        return makeInsight(homeFolder);
    }
    // Valid only because the empty case has returned above. `nothingMore` means that the item lies
    // directly in the home folder.
    const std::string_view first = rest[0];
    const bool nothingMore = rest.size() == 1;
    // An AppImage is a whole application in one file, wherever the user keeps it.
    if (extension == "appimage" && !node.isDirectory() && first != "Library") {
        // Uses the item's own name, not `first`, because the file may lie deeper:
        // Downloads/tools/Foo.AppImage gives "App: Foo". Testing this before Downloads keeps such
        // a file from being called a downloaded file.
        return makeInsight(app, withoutExtension(rest.back()));
    }
    if (first == "Downloads") {
        if (nothingMore) {
            return makeInsight(downloadsFolder);
        }
        // Looks at the item's extension at any depth, so a disk image in a subfolder of Downloads
        // still counts as an installer.
        return makeInsight(Insight::installerExtensions().contains(extension) ? installer
                                                                              : downloadedFile);
    }
    if (first == "Library") {
        // Drops the name `Library`, so `libraryItem` sees the names below it and gets an empty
        // list for the Library folder itself.
        return libraryItem(rest.subspan(1), names, facts);
    }
    if (first == "Applications") {
        return nothingMore ? applicationsFolder() : applicationsItem(rest[1], node);
    }
    const auto& userFolders = Insight::userFolders();
    if (const auto folder = userFolders.find(first); folder != userFolders.end()) {
        // The third argument replaces the row's closing flag. It is false for the user folder
        // itself and true for what lies inside: Pictures alone gives false, Pictures/trip/a.jpg
        // gives true. The category in the row is only a placeholder until the next line sets it
        // from the table.
        Insight insight = makeInsight(userFolderFiles, first, !nothingMore);
        insight.category = folder->second;
        insight.rule = Insight::Rule::userFolderFiles;
        return insight;
    }
    // Has to precede the test for a leading dot, or a credential folder with a hidden name would
    // get `hiddenSettings` and a review verdict instead of system.
    if (Insight::credentialFolders().contains(first)) {
        return makeInsight(accessKeys);
    }
    if (!first.starts_with('.')) {
        // The flag is false only for a folder directly in the home folder. A file there gets true,
        // and so does anything deeper, whether file or folder.
        return makeInsight(node.isDirectory() ? yourFolder : yourFile, {},
                           !(nothingMore && node.isDirectory()));
    }
    return makeInsight(hiddenSettings);
}

// `rest` starts below Library. Names are compared exactly, including case, and a name that matches
// nothing ends at `macAppData`.
Insight libraryItem(Names rest, AppNameCache& names, const PathFacts& facts) {
    if (rest.empty()) {
        return makeInsight(libraryFolder);
    }
    const std::string_view first = rest[0];
    const bool nothingMore = rest.size() == 1;
    if (first == "Caches") {
        // The name comes from the entry directly inside Caches, so a file deep within it still
        // carries the name of its application. `rest[1]` is read only when it exists.
        return nothingMore ? makeInsight(appCaches)
                           : makeInsight(cacheOfApp, names.containerAppName(rest[1]));
    }
    if (first == "Logs") {
        return makeInsight(logs);
    }
    if (first == "Mail") {
        return makeInsight(yourEmail);
    }
    if (first == "Messages") {
        return makeInsight(yourMessages);
    }
    if (first == "Mobile Documents") {
        return makeInsight(iCloudDrive);
    }
    if (first == "CloudStorage") {
        if (nothingMore) {
            // A name without a hyphen is kept whole: `find` returns `npos`, and `substr` then
            // takes everything, so `Dropbox` stays `Dropbox`.
            return makeInsight(cloudFolders);
        }
        // OneDrive-Personal is synced by OneDrive.
        return makeInsight(cloudFolder, rest[1].substr(0, rest[1].find('-')));
    }
    if (first == "Containers" || first == "Group Containers") {
        // The containers folders share the answer of Application Support when they are the item
        // themselves. This check also guarantees the second name that `containerItem` reads.
        return nothingMore ? applicationSupportFolder() : containerItem(rest, names, facts);
    }
    if (first == "Application Support") {
        return nothingMore ? applicationSupportFolder() : applicationSupportItem(rest, names);
    }
    if (first == "Metadata") {
        return makeInsight(searchIndex);
    }
    if (first == "Developer") {
        // Passes on the names below Developer; the list is empty when the item is the Developer
        // folder itself.
        return developerFolderItem(rest.subspan(1));
    }
    if (first == "Android") {
        return makeInsight(androidSdk);
    }
    // The fallback below has the same system verdict, so this set changes the texts and the
    // category, system instead of application data.
    if (Insight::librarySettingsFolders().contains(first)) {
        return makeInsight(settingsAndPasswords);
    }
    return makeInsight(macAppData);
}

// `rest` may be empty or hold a single name, so the names are read through `nameAt` instead of by
// index.
Insight developerFolderItem(Names rest) {
    const std::string_view first = nameAt(rest, 0);
    const std::string_view second = nameAt(rest, 1);
    // Compares the end of the name, because Xcode keeps one such folder per platform, for example
    // `iOS DeviceSupport` and `watchOS DeviceSupport`.
    if (first == "Xcode" && second.ends_with("DeviceSupport")) {
        return makeInsight(deviceSymbols);
    }
    if (first == "Xcode" && second == "Archives") {
        return makeInsight(xcodeArchives);
    }
    if (first == "CoreSimulator" && second == "Caches") {
        return makeInsight(simulatorCaches);
    }
    if (first == "CoreSimulator" && second == "Devices") {
        return makeInsight(simulatorDevices);
    }
    // Xcode's and the Simulator's own folders hold parts with other answers.
    const bool covers = !rest.empty() && first != "Xcode" && first != "CoreSimulator";
    // An empty `rest` gives false, as does Xcode/DerivedData, while a folder such as Toolchains
    // gives true and is answered as a whole.
    return makeInsight(developerData, {}, covers);
}

Insight applicationsFolder() {
    return makeInsight(applications);
}

// `name` is the entry directly inside the Applications folder, while `node` is the item and can
// lie deeper. For Foo.app/Contents the node is a plain folder, but the name still ends in `.app`,
// so the answer is "App: Foo".
Insight applicationsItem(std::string_view name, const FileNode& node) {
    if (!node.isDirectory() || node.isPackage() || name.ends_with(".app")) {
        return makeInsight(app, withoutExtension(name));
    }
    return makeInsight(folderOfApps);
}

Insight applicationSupportFolder() {
    return makeInsight(supportFolder);
}

// The parameter hides the row `app` declared above; within this function the word means the
// application's name.
Insight appleAppDataItem(std::string_view app) {
    return makeInsight(appleAppData, app);
}

}  // namespace velmora::detail
