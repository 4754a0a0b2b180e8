/*
 * Checks which paths count as uninstall places for a given home folder. The places are built once
 * from an environment and then asked about each path in a table, with macOS and Linux locations
 * side by side. The answer rests on the path text and the configured home; the test creates no
 * files.
 */
#include "catalogue/uninstall_places.hpp"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(UninstallPlaces, ReachInsideTheApplicationAndLibraryFoldersAndTheToolsOwnFolders) {
    CatalogueEnvironment environment;
    environment.home = "/home/ann";
    const UninstallPlaces places = UninstallPlaces::of(environment);
    struct Case {
        std::string_view path;
        bool holds;
    };
    // A containing folder is not itself a place: "/Applications/Acme.app" holds but
    // "/Applications" does not. The last rows guard the comparison itself. A path with "..", a
    // trailing slash or no leading slash is refused, and "/ApplicationsToo" must not pass for
    // "/Applications" because it starts with the same letters. Another user's home is refused even
    // where the same folder under the configured home holds.
    const Case cases[] = {
        {"/Applications/Acme.app", true},
        {"/Applications/Tools/Acme.app/Contents/Info.plist", true},
        {"/home/ann/Applications/Acme.app", true},
        {"/Library/Application Support/Acme", true},
        {"/Library/PrivilegedHelperTools/com.acme.helper", true},
        {"/Library/LaunchDaemons/com.acme.plist", true},
        {"/home/ann/Library/Caches/com.acme", true},
        {"/home/ann/Library/Preferences/ByHost/com.acme.0001.plist", true},
        {"/home/ann/Library/LaunchAgents/com.acme.plist", true},
        {"/home/ann/Library/Developer/Xcode", true},
        {"/home/ann/.gradle", true},
        {"/home/ann/.gradle/caches", false},  // the tools' folders go whole or not at all
        {"/home/ann/.local/bin/Acme.AppImage", true},
        {"/home/ann/bin/acme", true},
        {"/opt/Acme-1.0.AppImage", true},
        {"/opt/acme/Acme.AppImage", true},
        {"/home/ann/.config/acme", true},
        {"/home/ann/.cache/acme", true},
        {"/home/ann/.local/share/acme", true},
        {"/home/ann/.local/state/acme", true},
        {"/home/ann/.var/app/com.acme.App", true},
        {"/etc/xdg/autostart/acme.desktop", true},
        {"/etc/xdg/autostart", false},
        {"/etc/xdg/acme", false},
        {"/var/lib/flatpak/app/com.acme.App", false},
        {"/home/ann/.local", false},
        {"/Applications", false},
        {"/Library/Caches", false},
        {"/Library/Keychains/System.keychain", false},
        {"/home/ann/Documents/notes", false},
        {"/home/ann/.ssh/id_ed25519", false},
        {"/home/bob/Library/Caches/com.acme", false},
        {"/etc/shadow", false},
        {"/Applications/../etc/shadow", false},
        {"/Applications/Acme.app/", false},
        {"/ApplicationsToo/Acme.app", false},
        {"Applications/Acme.app", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(places.holds(c.path), c.holds) << c.path;
    }
}

}  // namespace
}  // namespace velmora
