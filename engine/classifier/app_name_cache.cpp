/*
 * Derives a readable application name from a reverse-domain folder name and remembers it.
 * `containerAppName` looks in the map, calls `Insight::deriveAppName` on a miss and stores what
 * comes back. The derivation strips group and team prefixes, then asks the lookup for an installed
 * application, and picks a word from the name itself if there is none.
 */
#include "engine/classifier/app_name_cache.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/classifier/insight.hpp"
#include "engine/classifier/name_set.hpp"
#include "platform/application_lookup.hpp"
#include "platform/unicode_text.hpp"
#include "platform/xdg_folders.hpp"

namespace velmora {
namespace {

// Words of reverse-domain names that say nothing about the application.
bool isGenericNamePart(std::string_view part) {
    static const NameSet generic = {
        "com",   "org", "net",     "io",     "app",   "apps",   "client", "mac",
        "macos", "osx", "desktop", "helper", "apple", "groups", "group",
    };
    return generic.contains(lowercased(part));
}

bool isTeamIdentifier(std::string_view part) {
    return part.size() == 10 && std::all_of(part.begin(), part.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
           });
}

}  // namespace

AppNameCache::AppNameCache(std::shared_ptr<const ApplicationLookup> lookup)
    : lookup_(std::move(lookup)) {}

std::string AppNameCache::containerAppName(std::string_view name) {
    {
        std::lock_guard lock(mutex_);
        if (const auto found = names_.find(std::string(name)); found != names_.end()) {
            return found->second;
        }
    }
    // Derived without the lock: the lookup reads files and may be slow.
    std::string derived = Insight::deriveAppName(name, *lookup_);
    std::lock_guard lock(mutex_);
    names_.insert_or_assign(std::string(name), derived);
    return derived;
}

std::unique_ptr<AppNameCache> AppNameCache::forCurrentUser() {
    return std::make_unique<AppNameCache>(std::make_shared<DesktopEntryLookup>(
        DesktopEntryLookup::fromDataFolders(dataHome(), dataDirs())));
}

std::string Insight::deriveAppName(std::string_view name, const ApplicationLookup& lookup) {
    if (name.starts_with("group.")) {
        name.remove_prefix(6);
    }
    // Tested after `group.` is gone, so `group.ABCDE12345.com.example` loses both prefixes and
    // becomes `com.example`.
    if (const auto dot = name.find('.');
        dot != std::string_view::npos && isTeamIdentifier(name.substr(0, dot))) {
        name.remove_prefix(dot + 1);
    }
    if (name.find('.') == std::string_view::npos) {
        return std::string(name);
    }
    if (auto installed = lookup.applicationName(name)) {
        return std::move(*installed);
    }
    std::vector<std::string_view> parts;
    for (std::size_t start = 0; start <= name.size();) {
        const auto dot = std::min(name.find('.', start), name.size());
        if (dot > start) {
            parts.push_back(name.substr(start, dot - start));
        }
        start = dot + 1;
    }
    // A name made only of dots ends here and is returned as it is; `back()` and `begin() + 1`
    // below need at least one part.
    if (parts.empty()) {
        return std::string(name);
    }
    std::string_view chosen = parts.back();
    // The first part is passed over even when it is telling. `com.apple.Safari` also skips `apple`
    // and gives `Safari`; `com.app.helper` has no telling part, so the last one stays and gives
    // `Helper`.
    const auto telling = std::find_if(parts.begin() + 1, parts.end(), [](std::string_view part) {
        return !isGenericNamePart(part);
    });
    if (telling != parts.end()) {
        chosen = *telling;
    }
    return uppercasedFirstCharacter(chosen);
}

bool Insight::isAppleIdentifier(std::string_view name) {
    const std::string lower = lowercased(name);
    // The closing dots keep `com.applesauce.x` out. The last test finds the identifier behind a
    // team prefix.
    return lower.starts_with("com.apple.") || lower.starts_with("group.com.apple.") ||
           lower.find(".com.apple.") != std::string::npos;
}

}  // namespace velmora
