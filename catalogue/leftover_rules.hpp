#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "catalogue/installed_app.hpp"
#include "catalogue/lowercase_names.hpp"

// The leftover search's match rules over names already put in the forms they compare, so a
// folder's entries are prepared once and matched against every application.
namespace velmora::detail {

// An entry name as the folder gives it (for paths), in canonical form and lowercased (for
// comparing).
struct EntryName {
    std::string raw;
    std::string canonical;
    std::string lowered;

    static EntryName of(std::string_view raw);
};

// How far an identifier reaches: a reverse-domain one also claims the names that extend it with a
// separator ("com.maker.tool.helper"); any other only the names that are exactly it.
enum class IDReach { exact, withExtensions };

// What the rules need of one application, prepared once per search.
struct AppFacts {
    const InstalledApp& app;
    const std::optional<std::string>& id;  // lowercased bundle identifier
    const LowercaseNames& names;
    std::optional<std::string> loweredTeamID;
    IDReach reach = IDReach::withExtensions;
};

bool bundleIDMatch(std::string_view lowered, const std::optional<std::string>& id,
                   IDReach reach = IDReach::withExtensions);
bool nameOrBundleIDMatch(std::string_view lowered, const AppFacts& facts);
bool groupContainerMatch(std::string_view lowered, const AppFacts& facts);
bool scriptsMatch(std::string_view lowered, const AppFacts& facts);
bool preferencesMatch(const EntryName& entry, const std::optional<std::string>& id,
                      IDReach reach = IDReach::withExtensions);
bool byHostPreferencesMatch(const EntryName& entry, const std::optional<std::string>& id,
                            IDReach reach = IDReach::withExtensions);
bool extensionMatch(const EntryName& entry, const std::optional<std::string>& id,
                    std::string_view extension, IDReach reach = IDReach::withExtensions);
bool webStorageMatch(const EntryName& entry, const std::optional<std::string>& id,
                     IDReach reach = IDReach::withExtensions);
bool prefPaneMatch(const EntryName& entry, const LowercaseNames& names);

// Whether `lowered` begins with `prefix` and a number character follows.
bool hasPrefixThenNumber(std::string_view lowered, std::string_view prefix);

}  // namespace velmora::detail
