// The rules for developer artefacts, other disks, and the system and root folders.

#include <algorithm>
#include <array>
#include <string>

#include "engine/classifier/insight_rules.hpp"
#include "engine/tree/file_node.hpp"

namespace velmora::detail {
namespace {

using Category = StorageCategory;
using Verdict = Insight::Verdict;
using Run = std::span<const std::string_view>;

// Developer artefacts.
constexpr Answer xcodeBuildData{
    Category::developer,
    Verdict::safe,
    fixedText("Xcode build data"),
    fixedText("Temporary files Xcode creates when it builds apps."),
    fixedText("Safe to delete: Xcode rebuilds them the next time you build a project."),
    true};
// `developerArtifact` gives this for a path with a "node_modules" component at any depth, so a
// package's own files get the same answer as the folder.
constexpr Answer nodeModules{
    Category::developer,
    Verdict::review,
    fixedText("JavaScript packages (node_modules)"),
    fixedText("Libraries a JavaScript project downloaded."),
    fixedText("Safe if you're not working on that project now; reinstall them with npm install."),
    true};
constexpr Answer pythonEnvironment{
    Category::developer,
    Verdict::review,
    fixedText("Python environment"),
    fixedText("Libraries installed for one Python project."),
    fixedText("You can recreate it from the project's requirements."),
    true};
// Counts under caches, unlike the other developer artefacts here, so these bytes do not add to
// "Developer files" in the category overview.
constexpr Answer developerCache{
    Category::caches,
    Verdict::review,
    fixedText("Developer cache"),
    fixedText("Packages downloaded by developer tools."),
    fixedText("Usually safe: the tools download them again when needed, which can take a while."),
    true};
constexpr Answer buildFolder{Category::developer,
                             Verdict::safe,
                             fixedText("Build folder"),
                             fixedText("Compiled output of a software project."),
                             fixedText("Safe to delete; it is rebuilt on the next build."),
                             true};

// Package caches of developer tools, tried in this order.
constexpr std::string_view npmRun[] = {".npm"};
// The names of a run must follow each other directly: ".gradle" alone is no cache,
// ".gradle/caches" and everything below it is.
constexpr std::string_view gradleRun[] = {".gradle", "caches"};
constexpr std::string_view cocoapodsRun[] = {".cocoapods", "repos"};
constexpr std::string_view cargoRun[] = {".cargo", "registry"};
constexpr std::string_view cacheRun[] = {".cache"};
// A run may start at any depth, so this matches the Library folder of any user as well as the one
// at the root.
constexpr std::string_view pnpmRun[] = {"Library", "pnpm", "store"};
// A match with any run sets the same flag and leads to the same answer. A new run goes into this
// list, and the array's size grows with it.
constexpr std::array<Run, 6> developerCacheRuns = {npmRun,   gradleRun, cocoapodsRun,
                                                   cargoRun, cacheRun,  pnpmRun};

// Other disks; the volume's name goes into the texts.
constexpr Answer disk{Category::other,
                      Verdict::system,
                      textWithValue("Disk \u201c%1\u201d"),
                      fixedText("Everything on this disk."),
                      fixedText("Look inside to find what is using space."),
                      false};
// The verdict is system although the files are backups: the texts send the user to Time Machine
// instead of offering deletion here.
constexpr Answer timeMachineBackup{
    Category::backups,
    Verdict::system,
    fixedText("Time Machine backup"),
    fixedText("Backups of your Mac made by Time Machine."),
    fixedText("Delete old backups from Time Machine, not here. Deleting backup files by hand can "
              "damage the backup."),
    true};
// Chosen for a name with a leading dot at the top of a volume. A hidden folder deeper down does
// not count, as `volumeItem` looks at the first name only.
constexpr Answer diskSystemData{
    Category::system,
    Verdict::system,
    fixedText("Disk index and system data"),
    fixedText("Search index, file history and other data macOS keeps on every disk.",
              "Trash folders, indexes and other data the system keeps on a disk."),
    fixedText("Don't delete: macOS manages it and recreates what it needs.",
              "Don't delete: the system manages it and recreates what it needs."),
    true};
// The volume's name fills the "%1" of the title; the other two texts are fixed.
constexpr Answer filesOnDisk{
    Category::other,
    Verdict::personal,
    textWithValue("Files on \u201c%1\u201d"),
    fixedText("Files and folders saved on this disk."),
    fixedText("Only you know if you still need them. Check before deleting; they go to the Trash "
              "first."),
    true};

// The startup disk outside the users' folders.
constexpr Answer yourDisk{Category::system,
                          Verdict::system,
                          fixedText("Your disk"),
                          fixedText("The whole startup disk."),
                          fixedText("Look inside to find what is using space."),
                          false};
// Reached in two ways: a "MobileSoftwareUpdate" component anywhere on the path, or a place at or
// under /Library/Updates.
constexpr Answer updateFiles{
    Category::system,
    Verdict::system,
    fixedText("macOS update files"),
    fixedText("A macOS update that was downloaded and is waiting to be installed or cleaned up."),
    fixedText("macOS removes it after the update. Deleting it by hand can break the update."),
    true};
constexpr Answer virtualMemory{
    Category::system,
    Verdict::system,
    fixedText("Virtual memory"),
    fixedText("Swap and sleep image files that macOS creates while the Mac is on."),
    fixedText("macOS deletes them by itself; restarting the Mac frees most of this space."),
    true};
// Category and verdict differ on purpose here: the bytes count as caches, yet the verdict is
// system because the user should not delete them by hand.
constexpr Answer temporarySystemFiles{
    Category::caches,
    Verdict::system,
    fixedText("Temporary system files"),
    fixedText("Caches and temporary files macOS keeps for each user."),
    fixedText("macOS cleans them automatically. Restart the Mac to free this space; don't delete "
              "them by hand."),
    true};
constexpr Answer crashReports{Category::caches,
                              Verdict::system,
                              fixedText("Crash reports"),
                              fixedText("Memory dumps saved when an app crashed."),
                              fixedText("Only an administrator can delete them. They are rarely "
                                        "large."),
                              true};
// Serves /opt/homebrew and /usr/local alike. Each text has a second wording that names no
// Homebrew, and `InsightText::shown` returns that one whenever it is present.
constexpr Answer homebrew{
    Category::developer,
    Verdict::system,
    fixedText("Homebrew packages", "Locally installed software"),
    fixedText("Command-line tools installed with Homebrew.",
              "Programs and libraries installed outside the system's packages, for all users."),
    fixedText(
        "Don't delete them here: use \u201cbrew uninstall\u201d for packages you don't need "
        "and \u201cbrew cleanup\u201d for old versions.",
        "Don't delete them here: remove them with the tool or installer that put them there."),
    true};
constexpr Answer commandLineTools{
    Category::developer,
    Verdict::system,
    fixedText("Xcode Command Line Tools"),
    fixedText("Developer tools used by Homebrew, Git and compilers."),
    fixedText("Many tools depend on them. Leave them unless you're sure you don't develop "
              "software."),
    true};
constexpr Answer simulatorSystems{
    Category::developer,
    Verdict::system,
    fixedText("Simulator systems"),
    fixedText("iOS, watchOS and visionOS simulators used by Xcode."),
    fixedText("Remove the ones you don't need in Xcode under Settings > Components."),
    true};
constexpr Answer systemCaches{
    Category::caches,
    Verdict::system,
    fixedText("System caches"),
    fixedText("Caches shared by all users of this Mac."),
    fixedText("macOS recreates and trims them by itself. Restarting the Mac is usually enough."),
    true};
constexpr Answer systemSupportFiles{
    Category::system,
    Verdict::system,
    fixedText("System-wide support files"),
    fixedText("Support files used by macOS and apps for all users."),
    fixedText("Deleting them can break apps or macOS. Leave them unless an app's uninstaller "
              "removes them."),
    true};
// The last field is false because each user's folder holds items that need a closer look, so this
// answer must not stand for them.
constexpr Answer userFolders{Category::system,
                             Verdict::system,
                             fixedText("User folders"),
                             fixedText("The folders of every user account on this Mac.",
                                       "The folders of every user account on this computer."),
                             fixedText("Never delete it. Look inside to find what is using space."),
                             false};
// `systemItem` passes its own value for the last field, so the true here does not decide whether
// the contents are covered. The same holds for the support files and the fallback row.
constexpr Answer systemFiles{
    Category::system,
    Verdict::system,
    fixedText("macOS system files", "System files"),
    fixedText("Part of the operating system. macOS protects them and needs them to start and run.",
              "Part of the operating system. The system protects them and needs them to start and "
              "run."),
    fixedText("Can't be deleted. Removing system files could stop your Mac from working.",
              "Can't be deleted. Removing system files could stop this computer from working."),
    true};
// The fallback of `systemItem`, for paths that no earlier test claims.
constexpr Answer installedByApp{
    Category::system,
    Verdict::system,
    fixedText("Installed by an app or macOS", "Installed by an app or the system"),
    fixedText("Folders at the top of the disk belong to macOS or to tools you installed.",
              "Folders at the top of the disk belong to the system or to tools you installed."),
    fixedText("If you don't recognize it, leave it. Uninstall the tool that created it instead."),
    true};

// Folders below the root, as names.
constexpr std::string_view assetsV2[] = {"System", "Library", "AssetsV2"};
// Both asset folders have three names, so in either one the asset's name is at index 4 of a path
// that starts with "/". `systemDownloadItem` relies on that; a folder of another depth would need
// its own index.
constexpr std::string_view assets[] = {"System", "Library", "Assets"};
constexpr std::string_view updates[] = {"Library", "Updates"};
// Spelled with "private" because /var and /tmp are links into /private on macOS, and the
// comparison works on the names as given, without resolving links.
constexpr std::string_view virtualMemoryFolder[] = {"private", "var", "vm"};
constexpr std::string_view perUserFolders[] = {"private", "var", "folders"};
constexpr std::string_view privateTmp[] = {"private", "tmp"};
constexpr std::string_view privateVarTmp[] = {"private", "var", "tmp"};
constexpr std::array<Run, 3> temporaryFolders = {perUserFolders, privateTmp, privateVarTmp};
constexpr std::string_view homebrewArm[] = {"opt", "homebrew"};
constexpr std::string_view usrLocal[] = {"usr", "local"};
constexpr std::string_view commandLineToolsFolder[] = {"Library", "Developer", "CommandLineTools"};
constexpr std::string_view coreSimulatorFolder[] = {"Library", "Developer", "CoreSimulator"};
constexpr std::string_view libraryCaches[] = {"Library", "Caches"};

// Downloaded system assets; the asset's name or platform goes into the simulator texts.
constexpr Answer systemDownloads{
    Category::system,
    Verdict::system,
    fixedText("macOS downloads"),
    fixedText("Voices, dictionaries, intelligence models, simulators and other files macOS "
              "downloads when a feature needs them."),
    fixedText("macOS adds and removes them by itself. Don't delete them by hand."),
    false};
// All three texts take the platform name that `simulatorPlatform` derives, so a result of
// "watchOS" gives the title "watchOS Simulator".
constexpr Answer simulatorRuntime{
    Category::developer,
    Verdict::system,
    textWithValue("%1 Simulator"),
    textWithValue("A copy of %1 that Xcode downloaded to test apps on this Mac. The large disk "
                  "image inside is that system."),
    textWithValue("If you don't make apps for %1, remove it in Xcode > Settings > Components. "
                  "Don't delete it by hand."),
    true};
constexpr Answer documentation{
    Category::developer,
    Verdict::system,
    fixedText("Xcode documentation"),
    fixedText("Developer documentation that Xcode downloaded for offline reading."),
    fixedText("Remove it in Xcode > Settings > Components if you don't need it offline."),
    true};
constexpr Answer voices{
    Category::system,
    Verdict::system,
    fixedText("Siri, dictation and voices"),
    fixedText("Languages and voices used by Siri, dictation and Spoken Content."),
    fixedText("macOS manages them. Remove extra voices in System Settings > Accessibility > "
              "Spoken Content."),
    true};
constexpr Answer intelligenceModels{
    Category::system,
    Verdict::system,
    fixedText("On-device intelligence models"),
    fixedText("Language and image models macOS uses for Apple Intelligence, Photos, Search and "
              "Shortcuts."),
    fixedText("macOS downloads and removes them as needed. Turning off Apple Intelligence in "
              "System Settings frees part of this space."),
    true};
// The fallback for an asset whose name holds none of the parts that `systemDownloadItem` looks
// for.
constexpr Answer otherDownloads{
    Category::system,
    Verdict::system,
    fixedText("macOS system downloads"),
    fixedText("Fonts, dictionaries, update files and other assets downloaded by macOS."),
    fixedText("macOS removes them when they are no longer needed. Deleting them by hand can break "
              "features or updates."),
    true};

// Says whether the path is a folder directly below the root, or one of three folders a level
// deeper that hold places with answers of their own. `systemItem` then keeps the answer from
// covering the contents. "/" counts as a component, so /Library has size 2 and /Library/Developer
// size 3. /Library/Fonts also has size 3 but matches no pair, so its answer covers what is inside.
bool isTopLevel(PathComponents components) {
    if (components.size() == 2) {
        return true;
    }
    if (components.size() != 3) {
        return false;
    }
    const std::string_view first = components[1];
    const std::string_view second = components[2];
    return (first == "System" && second == "Library") ||
           (first == "Library" && second == "Developer") || (first == "private" && second == "var");
}

// Cuts the platform out of an asset name: the text before "SimulatorRuntime", less everything up
// to and including "MobileAsset_". "MobileAsset_watchOSSimulatorRuntime" first becomes
// "MobileAsset_watchOS" and then "watchOS". Without the marker, the whole text before
// "SimulatorRuntime" is kept.
std::string simulatorPlatform(std::string_view asset) {
    std::string_view platform = asset.substr(0, asset.find("SimulatorRuntime"));
    constexpr std::string_view marker = "MobileAsset_";
    if (const auto at = platform.find(marker); at != std::string_view::npos) {
        platform.remove_prefix(at + marker.size());
    }
    // A name with nothing between the marker and "SimulatorRuntime" states no platform and is
    // taken as iOS, so the texts never get an empty value.
    if (platform.empty()) {
        return "iOS";
    }
    // The asset uses the platform's SDK name; users know the system as visionOS.
    if (platform == "xrOS") {
        return "visionOS";
    }
    return std::string(platform);
}

}  // namespace

// Looks only at the newest component and, for runs of names, the few before it. It therefore has
// to be called once per level from the top, with the parent's facts, or names in between are
// missed. `path` must not be empty, as the index is its size less one. Apart from
// `xcodeBuildData`, a flag set here stays set for everything below.
void extendDeveloperFacts(PathFacts& facts, PathComponents path, const FileNode* node) {
    const auto index = static_cast<PathFacts::Index>(path.size() - 1);
    const std::string_view name = path[index];
    // This is an assignment, not an "or": a deeper "DerivedData" that fails both tests clears a
    // true left by an outer one. In /Users/ann/Library/Developer/Xcode/DerivedData the name has
    // index 6, and indices 3 to 5 hold the three names compared. The node is null above the
    // scanned root, where only the names can decide.
    if (name == "DerivedData") {
        // The last one decides: Xcode's own place, or a folder that holds its build data.
        facts.xcodeBuildData = (index >= 3 && path[index - 3] == "Library" &&
                                path[index - 2] == "Developer" && path[index - 1] == "Xcode") ||
                               (node != nullptr && Insight::isDerivedDataFolder(*node));
    }
    facts.nodeModules = facts.nodeModules || name == "node_modules";
    facts.mobileSoftwareUpdate = facts.mobileSoftwareUpdate || name == "MobileSoftwareUpdate";
    // Keeps the outermost environment: one nested inside it does not move the index, and
    // `developerArtifact` judges by that index.
    if (facts.firstPythonEnvironment == PathFacts::none && (name == ".venv" || name == "venv")) {
        facts.firstPythonEnvironment = index;
    }
    for (const Run run : developerCacheRuns) {
        // Comparing just the tail is enough because every level is tested as it is added. The size
        // check comes first so that the iterator does not go before the start of a path shorter
        // than the run.
        if (!facts.developerCache && path.size() >= run.size() &&
            std::equal(run.begin(), run.end(), path.end() - std::ssize(run))) {
            facts.developerCache = true;
        }
    }
    // The index is recorded even when no manifest is found, which closes the question for the
    // whole subtree. With /Users/ann/target/app/target, the inner "target" is ignored even if a
    // Cargo.toml lies beside it.
    if (facts.firstBuildFolder == PathFacts::none && (name == ".build" || name == "target")) {
        // Only the first such name counts, and only with its manifest beside it.
        facts.firstBuildFolder = index;
        // Both names are common, so the manifest in the parent folder is what tells real build
        // output from an ordinary folder.
        const std::string_view manifest = name == ".build" ? "Package.swift" : "Cargo.toml";
        // An index of at least 2 leaves out a folder directly below the root. The manifest is
        // looked up in the tree, so a node without a parent, such as the scanned root, gives
        // false.
        facts.buildFolder = index >= 2 && node != nullptr && node->parent() != nullptr &&
                            node->parent()->child(manifest) != nullptr;
    }
}

// Reads the folded facts alone, so its cost does not grow with the depth of the path. The order
// settles paths that match several rules: a "node_modules" inside ".npm" is answered as JavaScript
// packages, not as a developer cache. Nothing is returned when no rule applies, leaving the answer
// to the caller's other rules.
std::optional<Insight> developerArtifact(const PathFacts& facts) {
    if (facts.xcodeBuildData) {
        return makeInsight(xcodeBuildData);
    }
    if (facts.nodeModules) {
        return makeInsight(nodeModules);
    }
    // The index must be at least 3: /Users/ann/venv qualifies with index 3, /opt/venv with index 2
    // does not. Only the outermost one is known, so a second environment below /opt/venv does not
    // qualify either.
    if (facts.firstPythonEnvironment != PathFacts::none && facts.firstPythonEnvironment >= 3) {
        return makeInsight(pythonEnvironment);
    }
    if (facts.developerCache) {
        return makeInsight(developerCache);
    }
    if (facts.buildFolder) {
        return makeInsight(buildFolder);
    }
    return std::nullopt;
}

// `rest` holds the names below the volume. Only the first of them is read, so everything deeper
// gets the answer of its top folder. An empty `rest` means the volume itself, whose answer does
// not cover its contents.
Insight volumeItem(Names rest, std::string_view volumeName) {
    if (rest.empty()) {
        return makeInsight(disk, volumeName);
    }
    const std::string_view first = rest[0];
    const std::string_view extension = extensionOf(first);
    // The folder name must match exactly, while the extensions match in any ASCII case. These
    // tests come before the one for a leading dot, so ".ann.sparsebundle" counts as a backup, not
    // as disk data.
    if (first == "Backups.backupdb" || equalsIgnoringAsciiCase(extension, "backupbundle") ||
        equalsIgnoringAsciiCase(extension, "sparsebundle") ||
        equalsIgnoringAsciiCase(extension, "previous")) {
        return makeInsight(timeMachineBackup);
    }
    if (first.starts_with('.')) {
        return makeInsight(diskSystemData);
    }
    return makeInsight(filesOnDisk, volumeName);
}

// Picks the first matching rule, so narrow places must stay above the folders that contain them:
// /Library/Caches would otherwise be answered as general support files. `node` is used only for
// items in Applications.
Insight systemItem(PathComponents components, const FileNode& node, const PathFacts& facts) {
    if (components.size() == 1 && components[0] == "/") {
        return makeInsight(yourDisk);
    }
    if (isAtOrUnder(assetsV2, components) || isAtOrUnder(assets, components)) {
        return systemDownloadItem(components);
    }
    // Tested before the places under /private/var, so an update folder in there is answered as an
    // update and not as temporary files.
    if (facts.mobileSoftwareUpdate || isAtOrUnder(updates, components)) {
        return makeInsight(updateFiles);
    }
    if (isAtOrUnder(virtualMemoryFolder, components)) {
        return makeInsight(virtualMemory);
    }
    for (const Run folder : temporaryFolders) {
        if (isAtOrUnder(folder, components)) {
            return makeInsight(temporarySystemFiles);
        }
    }
    // Index 0 is "/", so the first name is at index 1. `nameAt` gives an empty name when there is
    // none, which equals none of the names below.
    const std::string_view first = nameAt(components, 1);
    if (first == "cores") {
        return makeInsight(crashReports);
    }
    if (first == "Applications") {
        // The first name was found, so the size is at least 2; any other size means that index 2
        // exists. An item deeper inside is still judged by its name directly below Applications.
        return components.size() == 2 ? applicationsFolder()
                                      : applicationsItem(components[2], node);
    }
    // These need both names, so /opt and /usr themselves fall through to the general rules. They
    // also have to precede the root folder test, which looks at the first name only.
    if (isAtOrUnder(homebrewArm, components) || isAtOrUnder(usrLocal, components)) {
        return makeInsight(homebrew);
    }
    if (isAtOrUnder(commandLineToolsFolder, components)) {
        return makeInsight(commandLineTools);
    }
    if (isAtOrUnder(coreSimulatorFolder, components)) {
        return makeInsight(simulatorSystems);
    }
    if (isAtOrUnder(libraryCaches, components)) {
        return makeInsight(systemCaches);
    }
    // The three general rows below share this. For /Library it is false, because Caches, Updates
    // and Developer inside have answers of their own; for /Library/Fonts it is true.
    const bool covers = !isTopLevel(components);
    if (first == "Library") {
        return makeInsight(systemSupportFiles, {}, covers);
    }
    // Needs no `covers`, since its row is already false at every depth.
    if (first == "Users") {
        return makeInsight(userFolders);
    }
    // Hidden names directly below the root are treated as system files too, whether or not the set
    // lists them.
    if (Insight::rootSystemFolders().contains(first) || first.starts_with('.')) {
        return makeInsight(systemFiles, {}, covers);
    }
    return makeInsight(installedByApp, {}, covers);
}

// Expects a path at or under one of the two asset folders, as `systemItem` has checked. The
// asset's folder name decides for everything inside it, by case-sensitive search for parts of the
// name.
Insight systemDownloadItem(PathComponents components) {
    // Fewer than five components means the asset folder itself, with no asset named yet. Its
    // answer leaves the contents open, as each asset gets its own.
    if (components.size() < 5) {
        return makeInsight(systemDownloads);
    }
    const std::string_view asset = components[4];
    auto has = [asset](std::string_view part) {
        return asset.find(part) != std::string_view::npos;
    };
    // Comes first, so a simulator counts as developer files whatever else its name contains.
    if (has("SimulatorRuntime")) {
        return makeInsight(simulatorRuntime, simulatorPlatform(asset));
    }
    if (has("DeveloperDocumentation")) {
        return makeInsight(documentation);
    }
    // Has to stay before the "UAF_" test: a name with both parts, such as "UAF_Siri", is answered
    // as voices and not as intelligence models.
    if (has("Siri") || has("Speech") || has("TTS") || has("Voice")) {
        return makeInsight(voices);
    }
    if (has("UAF_")) {
        return makeInsight(intelligenceModels);
    }
    return makeInsight(otherDownloads);
}

}  // namespace velmora::detail
