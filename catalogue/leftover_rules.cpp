#include "catalogue/leftover_rules.hpp"

#include "catalogue/name_text.hpp"
#include "platform/unicode_text.hpp"

namespace velmora::detail {
namespace {

constexpr std::string_view bundleIDSeparators = "._-";
constexpr std::string_view plistSuffix = ".plist";

// "group." + id itself, or followed by "." and more.
bool namesGroupOf(std::string_view lowered, const std::optional<std::string>& id) {
    if (!id) {
        return false;
    }
    const std::string group = "group." + *id;
    return lowered == group || hasPrefixThenSeparator(lowered, group, ".");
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

bool bundleIDMatch(std::string_view lowered, const std::optional<std::string>& id) {
    return id && (lowered == *id || hasPrefixThenSeparator(lowered, *id, bundleIDSeparators));
}

bool nameOrBundleIDMatch(std::string_view lowered, const AppFacts& facts) {
    return facts.names.contains(lowered) || bundleIDMatch(lowered, facts.id);
}

bool groupContainerMatch(std::string_view lowered, const AppFacts& facts) {
    if (facts.app.groups.contains(std::string(lowered)) || namesGroupOf(lowered, facts.id)) {
        return true;
    }
    if (!facts.loweredTeamID || !hasPrefixThenSeparator(lowered, *facts.loweredTeamID, ".")) {
        return false;
    }
    const std::string_view rest = lowered.substr(facts.loweredTeamID->size() + 1);
    return bundleIDMatch(rest, facts.id) || namesGroupOf(rest, facts.id);
}

bool scriptsMatch(std::string_view lowered, const AppFacts& facts) {
    return bundleIDMatch(lowered, facts.id) || groupContainerMatch(lowered, facts);
}

bool preferencesMatch(const EntryName& entry, const std::optional<std::string>& id) {
    const std::optional<std::string> stem = loweredPlistStem(entry);
    return stem && bundleIDMatch(*stem, id);
}

bool byHostPreferencesMatch(const EntryName& entry, const std::optional<std::string>& id) {
    // The system puts the host's hardware identifier between the domain and ".plist".
    const std::optional<std::string> stem = loweredPlistStem(entry);
    return stem && bundleIDMatch(deletingPathExtension(*stem), id);
}

bool extensionMatch(const EntryName& entry, const std::optional<std::string>& id,
                    std::string_view extension) {
    return hasCharacterSuffix(entry.canonical, extension) &&
           bundleIDMatch(lowercased(deletingPathExtension(entry.canonical)), id);
}

bool webStorageMatch(const EntryName& entry, const std::optional<std::string>& id) {
    return bundleIDMatch(entry.lowered, id) || extensionMatch(entry, id, ".binarycookies");
}

bool prefPaneMatch(const EntryName& entry, const LowercaseNames& names) {
    return hasCharacterSuffix(entry.canonical, ".prefPane") &&
           names.contains(lowercased(deletingPathExtension(entry.canonical)));
}

bool hasPrefixThenNumber(std::string_view lowered, std::string_view prefix) {
    return hasCharacterPrefix(lowered, prefix) &&
           isNumberCharacter(characterAt(lowered, prefix.size()));
}

}  // namespace velmora::detail
