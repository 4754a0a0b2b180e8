#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/installed_app.hpp"

// The desktop entries that tie an application to the menu, to its icon and to the start of a
// session: what the AppImage reader and the leftover search need of each, read once per listing.
namespace velmora::detail {

struct DesktopEntryFacts {
    std::string path;                         // the entry file
    std::string id;                           // its file name less ".desktop"
    std::vector<std::string> arguments;       // Exec= split into arguments; empty when it has none
    std::optional<std::string> tryExec;       // TryExec=
    std::optional<std::string> flatpakID;     // X-Flatpak=: the Flatpak app the entry starts
    std::optional<std::string> icon;          // Icon=
    std::optional<std::string> name;          // Name= for the locale
    std::optional<std::string> appImageName;  // X-AppImage-Name=
    std::optional<std::string> appImageVersion;  // X-AppImage-Version=
};

// The "*.desktop" entries directly in `folder` that parse, in byte order of their names. Empty
// when the folder is missing or unreadable.
std::vector<DesktopEntryFacts> readEntryFolder(const std::string& folder, std::string_view locale);

// Whether the entry starts the file at `path`: its program (Exec's first argument) or its
// TryExec is that path, or with `orInside` lies inside that folder.
bool entryRunsFile(const DesktopEntryFacts& entry, std::string_view path, bool orInside = false);

// Whether the entry starts the Flatpak app `id`: it says so with X-Flatpak, or it runs
// "flatpak run … id".
bool entryRunsFlatpak(const DesktopEntryFacts& entry, std::string_view id);

// Whether the entry starts `app` by one of the two tests above: an AppImage or a bundle by its
// file (or the link it was found through), a Flatpak by its id.
bool entryStartsApp(const DesktopEntryFacts& entry, const InstalledApp& app);

}  // namespace velmora::detail
