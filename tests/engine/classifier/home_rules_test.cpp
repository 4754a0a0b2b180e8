/*
 * Pins down what the classifier answers for paths in a user's home folder, its Library and the
 * Applications folder. Most tests are tables given to expectClassified, where a row holds a path,
 * the expected category, verdict and title, and a flag that is false for general folders such as
 * Movies and true for items inside them. A trailing slash marks a folder. One test instead reads
 * the longer texts, to see that names taken from the path are filled in.
 */
#include <gtest/gtest.h>

#include "support/classify_cases.hpp"

namespace velmora {
namespace {

using testing::ClassifyCase;
using testing::expectClassified;
using C = StorageCategory;
using V = Insight::Verdict;

// The name of a first-level folder decides the category of what it holds, and unknown folders fall
// back to other. The slash matters there: Projects/app/ is "Your folder" but Projects/readme is
// "Your file". In Downloads the extension decides, in either case and at any tested depth, so
// old/setup.dmg is a safe installer although old/ itself is up for review. Among the dot names,
// .ssh, .gnupg and .aws are system access keys, while others such as .config and .zshrc get the
// general hidden settings answer.
TEST(HomeRules, AnswerTheHomeFolderAndItsFolders) {
    expectClassified({
        {"/Users/ann/", C::other, V::system, "Your user folder", false},
        {"/Users/ann/Movies/", C::videos, V::personal, "Your files", false},
        {"/Users/ann/Movies/clip.mov", C::videos, V::personal, "Your files", true},
        {"/Users/ann/Pictures/a.jpg", C::photos, V::personal, "Your files", true},
        {"/Users/ann/Music/", C::music, V::personal, "Your files", false},
        {"/Users/ann/Desktop/x/", C::documents, V::personal, "Your files", true},
        {"/Users/ann/Sites/", C::documents, V::personal, "Your files", false},
        {"/Users/ann/Public/", C::documents, V::personal, "Your files", false},
        {"/Users/ann/Documents/a.pdf", C::documents, V::personal, "Your files", true},
        {"/Users/ann/notes.txt", C::other, V::personal, "Your file", true},
        {"/Users/ann/Projects/", C::other, V::personal, "Your folder", false},
        {"/Users/ann/Projects/app/", C::other, V::personal, "Your folder", true},
        {"/Users/ann/Projects/readme", C::other, V::personal, "Your file", true},
        {"/Users/ann/Downloads/", C::downloads, V::personal, "Your Downloads folder", false},
        {"/Users/ann/Downloads/setup.DMG", C::downloads, V::safe, "Installer", true},
        {"/Users/ann/Downloads/old/setup.dmg", C::downloads, V::safe, "Installer", true},
        {"/Users/ann/Downloads/disc.iso", C::downloads, V::safe, "Installer", true},
        {"/Users/ann/Downloads/paper.pdf", C::downloads, V::review, "Downloaded file", true},
        {"/Users/ann/Downloads/old/", C::downloads, V::review, "Downloaded file", true},
        {"/Users/ann/.ssh/", C::appData, V::system, "Access keys", true},
        {"/Users/ann/.gnupg/pubring.kbx", C::appData, V::system, "Access keys", true},
        {"/Users/ann/.aws/credentials", C::appData, V::system, "Access keys", true},
        {"/Users/ann/.config/", C::appData, V::review, "Hidden settings folder", true},
        {"/Users/ann/.zshrc", C::appData, V::review, "Hidden settings folder", true},
        {"/Users/ann/Applications/", C::apps, V::system, "Applications", false},
        {"/Users/ann/Applications/Tool.app/", C::apps, V::review, "App: Tool", true},
    });
}

// More specific places must win over the folder around them: Library/Developer is for review as a
// whole, yet its device support files and simulator caches are safe to delete, while archives and
// simulator devices stay under review. A change to a general rule can therefore alter rows that
// look unrelated.
TEST(HomeRules, AnswerTheLibrary) {
    const std::string_view deviceSupport =
        "/Users/ann/Library/Developer/Xcode/iOS DeviceSupport/17";
    // Cloud folder titles stop at the hyphen: Box-Work gives Box and OneDrive-Personal gives
    // OneDrive, while Dropbox has no hyphen and is kept whole. Library folders without a rule of
    // their own, such as Fonts, end up as system "Settings and data of apps", so an unknown name
    // is not offered as safe.
    expectClassified({
        {"/Users/ann/Library/", C::appData, V::system, "Your Library folder", false},
        {"/Users/ann/Library/Caches/", C::caches, V::safe, "App caches", false},
        {"/Users/ann/Library/Caches/com.acme.player/", C::caches, V::safe, "Cache of Acme", true},
        {"/Users/ann/Library/Caches/com.acme.installed/x", C::caches, V::safe,
         "Cache of Acme Studio", true},
        {"/Users/ann/Library/Logs/x.log", C::caches, V::safe, "Logs", true},
        {"/Users/ann/Library/Mail/V10/", C::mail, V::personal, "Your email", true},
        {"/Users/ann/Library/Messages/chat.db", C::mail, V::personal, "Your messages", true},
        {"/Users/ann/Library/Mobile Documents/", C::cloud, V::personal, "iCloud Drive", true},
        {"/Users/ann/Library/CloudStorage/", C::cloud, V::personal, "Cloud folders", false},
        {"/Users/ann/Library/CloudStorage/Box-Work/", C::cloud, V::personal, "Cloud folder: Box",
         true},
        {"/Users/ann/Library/CloudStorage/OneDrive-Personal/a", C::cloud, V::personal,
         "Cloud folder: OneDrive", true},
        {"/Users/ann/Library/CloudStorage/Dropbox/", C::cloud, V::personal, "Cloud folder: Dropbox",
         true},
        {"/Users/ann/Library/Metadata/x", C::system, V::system, "Search index", true},
        {"/Users/ann/Library/Android/sdk/", C::developer, V::review, "Android SDK and emulators",
         true},
        {"/Users/ann/Library/Preferences/", C::system, V::system, "Settings and passwords", true},
        {"/Users/ann/Library/Saved Application State/x", C::system, V::system,
         "Settings and passwords", true},
        {"/Users/ann/Library/Cookies/x", C::system, V::system, "Settings and passwords", true},
        // Settings folders are named exactly.
        {"/Users/ann/Library/preferences/", C::appData, V::system, "Settings and data of apps",
         true},
        {"/Users/ann/Library/Fonts/", C::appData, V::system, "Settings and data of apps", true},
        // A Kelvin sign is canonically the letter K: the name is Keychains.
        {"/Users/ann/Library/\u212Aeychains/", C::system, V::system, "Settings and passwords",
         true},
        {"/Users/ann/Library/Developer/", C::developer, V::review, "Developer data", false},
        {"/Users/ann/Library/Developer/Xcode/", C::developer, V::review, "Developer data", false},
        {"/Users/ann/Library/Developer/CoreSimulator/", C::developer, V::review, "Developer data",
         false},
        {"/Users/ann/Library/Developer/Toolchains/", C::developer, V::review, "Developer data",
         true},
        {deviceSupport, C::developer, V::safe, "Device debug symbols", true},
        {"/Users/ann/Library/Developer/Xcode/Archives/", C::developer, V::review, "Xcode archives",
         true},
        {"/Users/ann/Library/Developer/CoreSimulator/Caches/", C::developer, V::safe,
         "Simulator caches", true},
        {"/Users/ann/Library/Developer/CoreSimulator/Devices/x", C::developer, V::review,
         "Simulator devices", true},
    });
}

// Titles name the owner, worked out from the folder directly below Containers, Group Containers or
// Application Support. For group.com.apple.notes the prefix goes and Notes remains, and being
// Apple's it is system; com.acme.installed is a known application and becomes Acme Studio, for
// review.
TEST(HomeRules, NameTheOwnerOfContainersAndSupportFolders) {
    // Inside a container, the deeper path can change the answer: Data/Library/Caches and Data/tmp
    // turn "Data of Acme" for review into a safe "Cache of Acme". Group containers have no Data
    // level, so their caches sit at Library/Caches. Mail Downloads and the Docker container have
    // answers of their own that go before the owner's. Apple's support folders need not carry an
    // identifier: AddressBook and App Store are system, whereas the equally plain Foo is for
    // review.
    expectClassified({
        {"/Users/ann/Library/Containers/", C::appData, V::system, "Support files of your apps",
         false},
        {"/Users/ann/Library/Group Containers/", C::appData, V::system,
         "Support files of your apps", false},
        {"/Users/ann/Library/Containers/com.acme.mail/Data/Library/Mail Downloads/a.pdf", C::caches,
         V::safe, "Mail attachments", true},
        {"/Users/ann/Library/Containers/com.docker.docker/Data/vms/", C::developer, V::review,
         "Docker data", true},
        {"/Users/ann/Library/Group Containers/group.com.apple.notes/", C::appData, V::system,
         "Data of Notes", true},
        {"/Users/ann/Library/Group Containers/ABCDE12345.com.acme.shared/", C::appData, V::review,
         "Data of Acme", true},
        {"/Users/ann/Library/Containers/com.acme.player/Data/Library/Caches/x", C::caches, V::safe,
         "Cache of Acme", true},
        {"/Users/ann/Library/Containers/com.acme.player/Data/tmp/", C::caches, V::safe,
         "Cache of Acme", true},
        {"/Users/ann/Library/Containers/com.acme.installed/", C::appData, V::review,
         "Data of Acme Studio", true},
        {"/Users/ann/Library/Application Support/", C::appData, V::system,
         "Support files of your apps", false},
        {"/Users/ann/Library/Application Support/MobileSync/Backup/x/", C::backups, V::review,
         "iPhone or iPad backup", true},
        {"/Users/ann/Library/Application Support/Steam/", C::appData, V::review, "Steam games",
         true},
        {"/Users/ann/Library/Application Support/AddressBook/", C::appData, V::system,
         "Data of AddressBook", true},
        {"/Users/ann/Library/Application Support/com.apple.TV/", C::appData, V::system,
         "Data of TV", true},
        {"/Users/ann/Library/Application Support/App Store/", C::appData, V::system,
         "Data of App Store", true},
        {"/Users/ann/Library/Group Containers/ABCDE12345.com.acme.shared/Library/Caches/x",
         C::caches, V::safe, "Cache of Acme", true},
        {"/Users/ann/Library/Application Support/Foo/", C::appData, V::review, "Data of Foo", true},
    });
}

TEST(HomeRules, TextsCarryTheirValue) {
    // One cache serves all the calls below. The lambda holds it by reference, so it has to be
    // declared first and outlive the lambda.
    AppNameCache names(testing::installedApplications());
    const auto classify = [&](std::string_view path) {
        // Only the path matters here. The other fields are the same for each call, even for
        // Movies, which the first table expects to be videos, so they say nothing about the
        // result.
        return testing::classifyCase({path, C::other, V::review, "", false}, names);
    };
    const Insight movies = classify("/Users/ann/Movies/");
    // The folder name is set in typographic quotes, hence the escapes; plain quotes would not
    // match.
    EXPECT_EQ(shownText(movies.explanation), "Personal files in your \u201cMovies\u201d folder.");
    const Insight container = classify("/Users/ann/Library/Containers/com.acme.player/");
    // Acme comes from com.acme.player through the name cache. The same value has to reach both
    // texts of this Insight, the explanation and the impact, so both are compared.
    EXPECT_EQ(shownText(container.explanation),
              "Documents, settings and offline content that Acme keeps in its own folder.");
    EXPECT_EQ(shownText(container.impact),
              "Deleting it resets Acme and can erase files it stores there. Uninstall the app if "
              "you no longer want it.");
    const Insight cache = classify("/Users/ann/Library/Caches/com.acme.player/");
    EXPECT_EQ(shownText(cache.explanation), "Temporary files Acme keeps to load faster.");
    const Insight support = classify("/Users/ann/Library/Application Support/Foo/");
    // Foo has no dot and is used as it stands, without a question to the lookup.
    EXPECT_EQ(shownText(support.impact),
              "Delete it only if you no longer use Foo; otherwise the app may lose its data.");
    // The Insight is a temporary here; it lives until the end of the full expression, long enough
    // for its text to be read.
    EXPECT_EQ(shownText(classify("/Users/ann/Library/CloudStorage/Box-Work/").explanation),
              "Files synced by Box.");
    // The suffix is cut off, so Pages.app is shown as Pages.
    EXPECT_EQ(shownText(classify("/Applications/Pages.app/").explanation), "The Pages app.");
}

// Whatever lies directly in the folder is titled as an app with its extension removed, so even
// notes.txt becomes "App: notes". A plain folder such as Utilities is "Folder of apps" instead,
// for review and with the flag false.
TEST(HomeRules, ApplicationsFolderItems) {
    expectClassified({
        {"/Applications/", C::apps, V::system, "Applications", false},
        {"/Applications/Pages.app/", C::apps, V::review, "App: Pages", true},
        {"/Applications/notes.txt", C::apps, V::review, "App: notes", true},
        {"/Applications/Utilities/", C::apps, V::review, "Folder of apps", false},
        // The first-level item names the app, even for an app inside a folder of apps.
        {"/Applications/Utilities/Terminal.app/", C::apps, V::review, "App: Utilities", true},
    });
}

}  // namespace
}  // namespace velmora
