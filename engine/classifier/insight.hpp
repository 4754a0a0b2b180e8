#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/classifier/name_set.hpp"
#include "engine/classifier/storage_category.hpp"
#include "platform/enum_cases.hpp"
#include "platform/localized.hpp"

namespace velmora {

class AppNameCache;
class ApplicationLookup;
class FileNode;
class PathMapping;

// A path as the rules read it: "/" first, then one name per folder or file, so /Users/ann/Movies
// is "/", "Users", "ann", "Movies". Index 1 is the first name under the root. Real paths become
// this form through `splitPath` and `PathMapping::map`.
using PathComponents = std::span<const std::string_view>;

// What an item of a scanned tree is, in plain language, and how safe deleting it is. A value:
// callers keep it as long as they like.
struct Insight {
    // How safe deleting an item is, from safe (lowest) to system (highest).
    enum class Verdict : std::uint8_t {
        safe = 0,      // recreated or not needed
        review = 1,    // check first
        personal = 2,  // the user's own files
        system = 3,    // do not delete
    };

    // Which rule answered, for the rules that code after the classifier tells apart; every other
    // rule answers `other`.
    enum class Rule : std::uint8_t {
        other = 0,
        userFolderFiles,  // files in a user folder (~/Movies): the explanation names the folder
    };

    StorageCategory category = StorageCategory::other;
    Verdict verdict = Verdict::review;
    // The texts stay untranslated until they are shown (`shownText`).
    SourceText title{};        // short name, such as "Xcode build data"
    SourceText explanation{};  // one or two sentences on what the item is
    SourceText impact{};       // what deleting it would do, or how to free the space instead
    // The verdict and category also hold for everything inside the item: a walk may stop here.
    bool coversContents = false;
    Rule rule = Rule::other;

    // Removing the item from inside the program is refused: verdict system or category trash.
    bool isProtected() const {
        return verdict == Verdict::system || category == StorageCategory::trash;
    }

    // Answers of different rules differ even where their texts agree.
    bool operator==(const Insight&) const = default;

    // The entry: explains the item at `components` (the rules' layout, see `PathComponents`),
    // whose tree node is `node` (its name, parents, package flag and children are consulted).
    // Never fails. Application names are derived through `names`. Any thread; reads the tree
    // without changing it.
    static Insight classify(PathComponents components, const FileNode& node, AppNameCache& names);

    // Classifies a node by its real path: the node's path is built from the tree, mapped by
    // `mapping`, then classified. A folder above a place the mapping moves never covers its
    // contents.
    static Insight classify(const FileNode& node, const PathMapping& mapping, AppNameCache& names);
    // The same for a walker that already holds the node's real path components (see
    // `nodeComponents`), so no path is rebuilt per node.
    static Insight classifyRealPath(PathComponents realComponents, const FileNode& node,
                                    const PathMapping& mapping, AppNameCache& names);

    // The answer for an item inside a package (the outermost package among the node's ancestors
    // decides); nothing when no ancestor is a package.
    static std::optional<Insight> insidePackage(PathComponents components, const FileNode& node,
                                                AppNameCache& names);

    // Shared tests of the rules.

    // The path is, or lies in, a place cleanup must never touch: credentials, Time Machine,
    // backup and disk-image bundles, unfinished snapshots.
    static bool isExcludedPath(PathComponents components);
    // A folder with a child folder that looks like build data of Xcode (a module or symbol cache,
    // or a name ending in "-" and 28 lowercase ASCII letters). Only direct children count.
    static bool isDerivedDataFolder(const FileNode& node);
    // `folder` is names below the root ({"Library", "Caches"} for /Library/Caches); true for the
    // folder itself and everything in it.
    static bool isAtOrUnder(std::span<const std::string_view> folder, PathComponents components);
    // The names of `run` occur as consecutive components somewhere in the path.
    static bool containsRun(std::span<const std::string_view> run, PathComponents components);

    // Application names of containers and support folders.

    // The application name behind a container or support-folder name such as
    // "ABCDE12345.com.acme.player": the installed application's name when `lookup` knows the
    // identifier, else a word taken from the identifier ("Acme"). Never empty for a non-empty
    // name.
    static std::string deriveAppName(std::string_view name, const ApplicationLookup& lookup);
    // The name belongs to Apple: begins with "com.apple." or "group.com.apple." or contains
    // ".com.apple.", ignoring case.
    static bool isAppleIdentifier(std::string_view name);

    // Name tables, built once on first use (thread-safe) and never changed. Membership is exact.
    static const NameSet& installerExtensions();
    static const std::unordered_map<std::string_view, StorageCategory>& userFolders();
    static const NameSet& librarySettingsFolders();
    static const NameSet& credentialFolders();
    static const NameSet& appleAppDataNames();
    static const NameSet& rootSystemFolders();
};

// The real path components of a node, "/" first, from the scanned root's path and the names
// below it; `components` is cleared first and its views point into the tree, which must outlive
// them. A detached node without a root path gives its name alone.
void nodeComponents(const FileNode& node, std::vector<std::string_view>& components);

inline constexpr std::array<Insight::Verdict, 4> allVerdicts = {
    Insight::Verdict::safe,
    Insight::Verdict::review,
    Insight::Verdict::personal,
    Insight::Verdict::system,
};

constexpr int rawValue(Insight::Verdict verdict) {
    return static_cast<int>(verdict);
}

// Whether `verdict` is one of the cases; with no default, a new case must be added here, and
// then to `allVerdicts`, which sizes the per-verdict totals.
constexpr bool isVerdict(Insight::Verdict verdict) {
    switch (verdict) {
        case Insight::Verdict::safe:
        case Insight::Verdict::review:
        case Insight::Verdict::personal:
        case Insight::Verdict::system:
            return true;
    }
    return false;
}
static_assert(listsEveryCase(allVerdicts, isVerdict));

// The verdict with raw value `raw`, or nothing outside 0...3.
std::optional<Insight::Verdict> verdictFromRaw(std::int64_t raw);

// The verdict's identifier in code and figures: "safe", "review", "personal", "system".
std::string_view verdictName(Insight::Verdict verdict);

}  // namespace velmora
