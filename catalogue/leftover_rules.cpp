/*
 * Holds the name rules by which the leftover search ties a folder entry to an app. Most of them
 * strip what a folder adds to a name, such as a suffix or a team prefix, and pass the rest to
 * `bundleIDMatch`, where the reach decides whether longer names count. Identifiers, names and team
 * must arrive lowercased, because the comparisons do not fold case themselves. An absent
 * identifier matches nothing.
 */
#include "catalogue/leftover_rules.hpp"

#include "catalogue/name_text.hpp"
#include "platform/unicode_text.hpp"

namespace velmora::detail {
namespace {

// Separators for identifiers only; group names and team prefixes accept just ".".
constexpr std::string_view bundleIDSeparators = "._-";
constexpr std::string_view plistSuffix = ".plist";

// "group." + id itself, or followed by "." and more.
bool namesGroupOf(std::string_view lowered, const std::optional<std::string>& id, IDReach reach) {
    if (!id) {
        return false;
    }
    const std::string group = "group." + *id;
    return lowered == group ||
           (reach == IDReach::withExtensions && hasPrefixThenSeparator(lowered, group, "."));
}

// The entry without a ".plist" ending, lowercased; nothing without that ending.
std::optional<std::string> loweredPlistStem(const EntryName& entry) {
    if (!hasCharacterSuffix(entry.canonical, plistSuffix)) {
        return std::nullopt;
    }
    return lowercased(
        std::string_view(entry.canonical).substr(0, entry.canonical.size() - plistSuffix.size()));
}

}  // namespace

EntryName EntryName::of(std::string_view raw) {
    return {std::string(raw), canonicalForm(raw), lowercased(raw)};
}

// With extensions, "com.maker.tool" claims "com.maker.tool-beta" but not "com.maker.toolbox", as a
// separator must follow. With exact reach it claims only itself.
bool bundleIDMatch(std::string_view lowered, const std::optional<std::string>& id, IDReach reach) {
    return id && (lowered == *id || (reach == IDReach::withExtensions &&
                                     hasPrefixThenSeparator(lowered, *id, bundleIDSeparators)));
}

bool nameOrBundleIDMatch(std::string_view lowered, const AppFacts& facts) {
    return facts.names.contains(lowered) || bundleIDMatch(lowered, facts.id, facts.reach);
}

bool groupContainerMatch(std::string_view lowered, const AppFacts& facts) {
    if (facts.app.groups.contains(std::string(lowered)) ||
        namesGroupOf(lowered, facts.id, facts.reach)) {
        return true;
    }
    // The team alone is not enough, since several apps can share one; what follows it must still
    // name this app.
    if (!facts.loweredTeamID || !hasPrefixThenSeparator(lowered, *facts.loweredTeamID, ".")) {
        return false;
    }
    // The 1 skips the "." just matched: "ab12.group.com.maker.tool" with team "ab12" leaves
    // "group.com.maker.tool", which `namesGroupOf` accepts.
    const std::string_view rest = lowered.substr(facts.loweredTeamID->size() + 1);
    return bundleIDMatch(rest, facts.id, facts.reach) || namesGroupOf(rest, facts.id, facts.reach);
}

bool scriptsMatch(std::string_view lowered, const AppFacts& facts) {
    return bundleIDMatch(lowered, facts.id, facts.reach) || groupContainerMatch(lowered, facts);
}

bool preferencesMatch(const EntryName& entry, const std::optional<std::string>& id, IDReach reach) {
    const std::optional<std::string> stem = loweredPlistStem(entry);
    return stem && bundleIDMatch(*stem, id, reach);
}

bool byHostPreferencesMatch(const EntryName& entry, const std::optional<std::string>& id,
                            IDReach reach) {
    // The system puts the host's hardware identifier between the domain and ".plist".
    const std::optional<std::string> stem = loweredPlistStem(entry);
    // Takes off the last dotted part: "com.maker.tool.1234.plist" becomes "com.maker.tool.1234",
    // then "com.maker.tool".
    return stem && bundleIDMatch(deletingPathExtension(*stem), id, reach);
}

bool extensionMatch(const EntryName& entry, const std::optional<std::string>& id,
                    std::string_view extension, IDReach reach) {
    // Tested on the canonical form because an extension may hold capitals, as ".savedState" does,
    // which the lowered form has lost. `extension` includes its dot.
    return hasCharacterSuffix(entry.canonical, extension) &&
           bundleIDMatch(lowercased(deletingPathExtension(entry.canonical)), id, reach);
}

bool webStorageMatch(const EntryName& entry, const std::optional<std::string>& id, IDReach reach) {
    return bundleIDMatch(entry.lowered, id, reach) ||
           extensionMatch(entry, id, ".binarycookies", reach);
}

bool prefPaneMatch(const EntryName& entry, const LowercaseNames& names) {
    // Goes by the app's names alone; a pane named after the identifier passes only if that is
    // among them.
    return hasCharacterSuffix(entry.canonical, ".prefPane") &&
           names.contains(lowercased(deletingPathExtension(entry.canonical)));
}

bool hasPrefixThenNumber(std::string_view lowered, std::string_view prefix) {
    // The prefix test comes first, so the offset lies within the text or at its end. With prefix
    // "tool", "tool2" passes and "toolbox" does not.
    return hasCharacterPrefix(lowered, prefix) &&
           isNumberCharacter(characterAt(lowered, prefix.size()));
}

}  // namespace velmora::detail
