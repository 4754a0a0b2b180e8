#include <gtest/gtest.h>

#include "support/classify_cases.hpp"

namespace velmora {
namespace {

using testing::ClassifyCase;
using testing::expectClassified;
using C = StorageCategory;
using V = Insight::Verdict;

TEST(DeveloperArtifacts, AnswerBuildDataDependenciesAndCaches) {
    constexpr std::string_view derivedData =
        "/Users/ann/Library/Developer/Xcode/DerivedData/App-abcdefghijklmnopqrstuvwxyzab/Build";
    expectClassified({
        {derivedData, C::developer, V::safe, "Xcode build data", true},
        {"/Users/ann/proj/DerivedData/",
         C::developer,
         V::safe,
         "Xcode build data",
         true,
         {"/Users/ann/proj/DerivedData/ModuleCache.noindex/"}},
        {"/Users/ann/proj/DerivedData/notes.txt",
         C::developer,
         V::safe,
         "Xcode build data",
         true,
         {"/Users/ann/proj/DerivedData/App-abcdefghijklmnopqrstuvwxyzab/"}},
        {"/Users/ann/DerivedData/", C::other, V::personal, "Your folder", false},
        // Only the last DerivedData counts.
        {"/Users/ann/proj/DerivedData/x/DerivedData/",
         C::other,
         V::personal,
         "Your folder",
         true,
         {"/Users/ann/proj/DerivedData/ModuleCache.noindex/"}},
        {"/Users/ann/web/node_modules/left-pad/index.js", C::developer, V::review,
         "JavaScript packages (node_modules)", true},
        {"/Users/ann/web/node_modules/", C::developer, V::review,
         "JavaScript packages (node_modules)", true},
        {"/Users/ann/.venv/", C::developer, V::review, "Python environment", true},
        {"/Users/ann/proj/venv/lib/", C::developer, V::review, "Python environment", true},
        {"/Volumes/Disk/.venv/", C::developer, V::review, "Python environment", true},
        {"/Users/ann/.cache/pip/x", C::caches, V::review, "Developer cache", true},
        {"/Users/ann/.npm/_cacache/", C::caches, V::review, "Developer cache", true},
        {"/Users/ann/.gradle/caches/", C::caches, V::review, "Developer cache", true},
        {"/Users/ann/.gradle/wrapper/", C::appData, V::review, "Hidden settings folder", true},
        {"/Users/ann/.cocoapods/repos/trunk/", C::caches, V::review, "Developer cache", true},
        // Rows are tried in order: dependencies before environments and caches.
        {"/Users/ann/.venv/lib/node_modules/", C::developer, V::review,
         "JavaScript packages (node_modules)", true},
        {"/Users/ann/web/node_modules/.cache/x", C::developer, V::review,
         "JavaScript packages (node_modules)", true},
        {"/Users/ann/.cargo/registry/x", C::caches, V::review, "Developer cache", true},
        {"/Users/ann/.cargo/git/registry/", C::appData, V::review, "Hidden settings folder", true},
        {"/Users/ann/Library/pnpm/store/files/", C::caches, V::review, "Developer cache", true},
        {"/Users/ann/proj/target/",
         C::developer,
         V::safe,
         "Build folder",
         true,
         {"/Users/ann/proj/Cargo.toml"}},
        {"/Users/ann/proj/target/debug/app",
         C::developer,
         V::safe,
         "Build folder",
         true,
         {"/Users/ann/proj/Cargo.toml"}},
        {"/Users/ann/lone/target/", C::other, V::personal, "Your folder", true},
        {"/Users/ann/proj/.build/debug/x",
         C::developer,
         V::safe,
         "Build folder",
         true,
         {"/Users/ann/proj/Package.swift"}},
        {"/Users/ann/proj/.build/",
         C::other,
         V::personal,
         "Your folder",
         true,
         {"/Users/ann/proj/Cargo.toml"}},
        // Excluded places never reach these rules.
        {"/Users/ann/.ssh/node_modules/", C::appData, V::system, "Access keys", true},
        {"/Users/ann/Backups.backupdb/node_modules/", C::other, V::personal, "Your folder", true},
    });
}

TEST(DeveloperArtifacts, WalksAboveTheScannedFolderEndQuietly) {
    AppNameCache names(testing::installedApplications());
    std::vector<std::string_view> components;
    // Scanned from inside: the folders that would decide lie above the scanned root.
    testing::TreeBuilder build("/Users/ann/proj/DerivedData/Build", "Build");
    build.folder(build.root(), "ModuleCache.noindex");
    const FileNode* inBuild = build.file(build.root(), "x", 10);
    const auto buildTree = build.finish();
    splitPath("/Users/ann/proj/DerivedData/Build/x", components);
    EXPECT_EQ(shownText(Insight::classify(components, *inBuild, names).title), "Your file");

    testing::TreeBuilder target("/Users/ann/proj/target/debug", "debug");
    target.file(target.root(), "Cargo.toml", 10);
    const FileNode* inTarget = target.file(target.root(), "app", 10);
    const auto targetTree = target.finish();
    splitPath("/Users/ann/proj/target/debug/app", components);
    EXPECT_EQ(shownText(Insight::classify(components, *inTarget, names).title), "Your file");
}

TEST(VolumeRules, AnswerOtherDisks) {
    expectClassified({
        {"/Volumes/Backup/", C::other, V::system, "Disk \u201cBackup\u201d", false},
        {"/Volumes/Backup/Backups.backupdb/Mac/2024-01-01/", C::backups, V::system,
         "Time Machine backup", true},
        {"/Volumes/Backup/Mac.BackupBundle/", C::backups, V::system, "Time Machine backup", true},
        {"/Volumes/Backup/Mac.previous", C::backups, V::system, "Time Machine backup", true},
        {"/Volumes/Backup/Mac.SparseBundle/", C::backups, V::system, "Time Machine backup", true},
        // Unfinished snapshots are excluded from cleanup but are not a backup of their own.
        {"/Volumes/Backup/2024.inprogress/", C::other, V::personal, "Files on \u201cBackup\u201d",
         true},
        {"/Volumes/USB/.Spotlight-V100/", C::system, V::system, "Disk index and system data", true},
        {"/Volumes/USB/Photos/a.jpg", C::other, V::personal, "Files on \u201cUSB\u201d", true},
    });
}

TEST(SystemRules, AnswerTheStartupDisk) {
    expectClassified({
        {"/", C::system, V::system, "Your disk", false},
        {"/usr/", C::system, V::system, "System files", false},
        {"/usr/bin/ls", C::system, V::system, "System files", true},
        {"/usr/local/bin/brew", C::developer, V::system, "Locally installed software", true},
        {"/opt/", C::system, V::system, "Installed by an app or the system", false},
        {"/opt/homebrew/", C::developer, V::system, "Locally installed software", true},
        {"/opt/other/", C::system, V::system, "Installed by an app or the system", true},
        {"/private/var/vm/sleepimage", C::system, V::system, "Virtual memory", true},
        {"/private/var/folders/xy/T/", C::caches, V::system, "Temporary system files", true},
        {"/private/tmp/x", C::caches, V::system, "Temporary system files", true},
        {"/private/var/tmp/", C::caches, V::system, "Temporary system files", true},
        {"/private/var/", C::system, V::system, "System files", false},
        {"/private/etc/", C::system, V::system, "System files", true},
        {"/cores/core.123", C::caches, V::system, "Crash reports", true},
        {"/Library/", C::system, V::system, "System-wide support files", false},
        {"/Library/Fonts/", C::system, V::system, "System-wide support files", true},
        {"/Library/Developer/", C::system, V::system, "System-wide support files", false},
        {"/Library/Caches/x", C::caches, V::system, "System caches", true},
        {"/Library/Updates/x", C::system, V::system, "macOS update files", true},
        {"/x/MobileSoftwareUpdate/y", C::system, V::system, "macOS update files", true},
        {"/Library/Developer/CommandLineTools/usr/", C::developer, V::system,
         "Xcode Command Line Tools", true},
        {"/Library/Developer/CoreSimulator/Volumes/", C::developer, V::system, "Simulator systems",
         true},
        {"/System/Library/", C::system, V::system, "System files", false},
        {"/System/Library/Frameworks/", C::system, V::system, "System files", true},
        {"/Users/", C::system, V::system, "User folders", false},
        {"/Volumes/", C::system, V::system, "System files", false},
        {"/.vol/", C::system, V::system, "System files", false},
        {"/snap/x", C::system, V::system, "Installed by an app or the system", true},
    });
}

TEST(SystemRules, AnswerDownloadedSystemAssets) {
    expectClassified({
        {"/System/Library/AssetsV2/", C::system, V::system, "macOS downloads", false},
        {"/System/Library/Assets/", C::system, V::system, "macOS downloads", false},
        {"/System/Library/AssetsV2/com_apple_MobileAsset_UAF_x/", C::system, V::system,
         "On-device intelligence models", true},
        {"/System/Library/AssetsV2/com_apple_MobileAsset_xrOSSimulatorRuntime/a", C::developer,
         V::system, "visionOS Simulator", true},
        {"/System/Library/AssetsV2/com_apple_MobileAsset_iOSSimulatorRuntime/", C::developer,
         V::system, "iOS Simulator", true},
        {"/System/Library/AssetsV2/com_apple_MobileAsset_watchOSSimulatorRuntime/", C::developer,
         V::system, "watchOS Simulator", true},
        {"/System/Library/AssetsV2/SimulatorRuntime/", C::developer, V::system, "iOS Simulator",
         true},
        {"/System/Library/AssetsV2/com_apple_MobileAsset_DeveloperDocumentation/", C::developer,
         V::system, "Xcode documentation", true},
        {"/System/Library/AssetsV2/com_apple_MobileAsset_TTSAXResourceModelAssets/", C::system,
         V::system, "Siri, dictation and voices", true},
        {"/System/Library/Assets/com_apple_MobileAsset_SpeechEndpoint/", C::system, V::system,
         "Siri, dictation and voices", true},
        // Voices come before intelligence models.
        {"/System/Library/AssetsV2/com_apple_MobileAsset_UAF_Siri/", C::system, V::system,
         "Siri, dictation and voices", true},
        {"/System/Library/AssetsV2/com_apple_MobileAsset_Font7/", C::system, V::system,
         "macOS system downloads", true},
    });
}

TEST(SystemRules, SimulatorTextsNameThePlatform) {
    AppNameCache names(testing::installedApplications());
    const Insight insight = testing::classifyCase(
        {"/System/Library/AssetsV2/com_apple_MobileAsset_xrOSSimulatorRuntime/", C::other,
         V::review, "", false},
        names);
    EXPECT_EQ(shownText(insight.explanation),
              "A copy of visionOS that Xcode downloaded to test apps on this Mac. The large disk "
              "image inside is that system.");
    EXPECT_EQ(shownText(insight.impact),
              "If you don't make apps for visionOS, remove it in Xcode > Settings > Components. "
              "Don't delete it by hand.");
}

}  // namespace
}  // namespace velmora
