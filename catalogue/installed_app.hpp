#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/enum_cases.hpp"
#include "platform/file_identity.hpp"

namespace velmora {

// One item an application keeps outside its bundle. A value: `url`, `kind` and `needsAdmin` are
// fixed when the leftover search makes it; the holder may change the other three.
struct Leftover {
    // What sort of item it is, from the place or step that found it. The raw values (0...14) are
    // stable; `allKinds` lists every case in raw order, and every table of kinds is as long.
    enum class Kind : std::uint8_t {
        support = 0,
        container = 1,
        groupContainer = 2,
        cache = 3,
        preferences = 4,
        savedState = 5,
        webData = 6,
        logs = 7,
        launchItem = 8,
        helper = 9,
        prefPane = 10,
        scripts = 11,
        command = 12,    // a link in a program folder that starts the app (~/.local/bin/<name>)
        menuEntry = 13,  // a desktop entry that puts the app in the desktop's menu
        icon = 14,       // an icon file the app's desktop entry names
    };

    static constexpr std::array allKinds = {
        Kind::support,     Kind::container,  Kind::groupContainer, Kind::cache,
        Kind::preferences, Kind::savedState, Kind::webData,        Kind::logs,
        Kind::launchItem,  Kind::helper,     Kind::prefPane,       Kind::scripts,
        Kind::command,     Kind::menuEntry,  Kind::icon,
    };
    static constexpr std::size_t kindCount = allKinds.size();

    // The kind with raw value `raw`, or nothing outside 0...14.
    static std::optional<Kind> kindFromRaw(std::int64_t raw);

    std::string url{};  // absolute path of the item
    Kind kind = Kind::support;
    std::int64_t size = 0;  // allocated bytes
    bool needsAdmin = false;
    std::optional<std::string> sharedWith{};  // `name` of another installed app that uses it
    bool optional = false;                    // may serve other tools too: offered unchecked

    const std::string& id() const { return url; }
    bool operator==(const Leftover&) const = default;
};

constexpr int rawValue(Leftover::Kind kind) {
    return static_cast<int>(kind);
}

// Whether `kind` is one of the cases; with no default, a new case must be added here.
constexpr bool isLeftoverKind(Leftover::Kind kind) {
    using Kind = Leftover::Kind;
    switch (kind) {
        case Kind::support:
        case Kind::container:
        case Kind::groupContainer:
        case Kind::cache:
        case Kind::preferences:
        case Kind::savedState:
        case Kind::webData:
        case Kind::logs:
        case Kind::launchItem:
        case Kind::helper:
        case Kind::prefPane:
        case Kind::scripts:
        case Kind::command:
        case Kind::menuEntry:
        case Kind::icon:
            return true;
    }
    return false;
}
static_assert(listsEveryCase(Leftover::allKinds, isLeftoverKind));

// The user title of a kind ("Data and support files", ...), localised.
std::string_view title(Leftover::Kind kind);

// The kind's identifier in code and figures, its case's name ("support", "menuEntry", ...).
std::string_view codeName(Leftover::Kind kind);

// The name of the symbol image the screens draw for a kind ("folder.fill", ...).
std::string_view symbol(Leftover::Kind kind);

// One installed application, as the uninstaller lists it. A value without equality; its
// identity is `url`. Every path is absolute, without a trailing slash.
struct InstalledApp {
    using Date = std::chrono::system_clock::time_point;

    // What sort of application it is: where its facts come from and how it is removed. A bundle
    // and an AppImage go to the Trash; a Flatpak is uninstalled by flatpak, from the user's
    // installation or the system's.
    enum class Kind : std::uint8_t { bundle, appImage, userFlatpak, systemFlatpak };

    Kind kind = Kind::bundle;
    // The bundle, the AppImage file, or a Flatpak's app/<id> folder in its installation; links in
    // its path resolved when found via one.
    std::string url{};
    std::optional<std::string> link{};      // the application folder's link it was found through
    std::string name{};                     // display name, less ".app"
    std::optional<std::string> bundleID{};  // a Flatpak's id; an AppImage's entry id or name
    std::optional<std::string> version{};
    std::optional<std::string> teamID{};
    std::set<std::string> groups{};  // application-group identifiers, lowercased
    bool isAppStore = false;
    bool needsAdmin = false;  // moving the bundle or its link needs an administrator
    std::int64_t size = 0;    // allocated bytes of the bundle
    std::optional<Date> lastUsed{};
    std::vector<Leftover> leftovers{};  // empty until the listing fills it
    // The bundle's and the link's device and inode when the listing read them: a move to the
    // Trash takes only these very items, whatever was put at their paths since.
    std::optional<FileIdentity> identity{};
    std::optional<FileIdentity> linkIdentity{};
    // The icon its desktop entry names: an icon name, or the path of an icon file; absent for a
    // bundle, which carries its own.
    std::optional<std::string> icon{};

    const std::string& id() const { return url; }
    bool isFlatpak() const { return kind == Kind::userFlatpak || kind == Kind::systemFlatpak; }

    // `size` plus every leftover's size, saturating instead of overflowing.
    std::int64_t total() const;

    // Larger total first: the order of the catalogue's result and of the sort by size.
    static bool largerTotalFirst(const InstalledApp& a, const InstalledApp& b);
};

}  // namespace velmora

// Hashing covers all six fields in declaration order, as equality does.
template <>
struct std::hash<velmora::Leftover> {
    std::size_t operator()(const velmora::Leftover& leftover) const noexcept;
};
