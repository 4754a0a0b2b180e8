#pragma once

// The classifier's rule families and the pieces they share. Internal to the engine: callers use
// `Insight::classify`.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/classifier/insight.hpp"

namespace velmora {

class AppNameCache;
class FileNode;
class PathMapping;

namespace detail {

// One text of an answer, in English, looked up whole. A text that takes a value is one sentence
// with "%1" where the value goes, so a translation puts the value wherever its grammar needs it.
// `text` is the rule table's own wording; where it names a macOS place, program or rule that a
// Linux system does not have, on a row a Linux path reaches, `onLinux` says the Linux truth in
// the same tone, and that is the text shown. The row carries both, so no wording is found by
// matching a sentence.
struct InsightText {
    std::string_view text;
    bool takesValue = false;
    std::string_view onLinux{};

    constexpr std::string_view shown() const { return onLinux.empty() ? text : onLinux; }
};

constexpr InsightText fixedText(std::string_view text, std::string_view onLinux = {}) {
    return {text, false, onLinux};
}

constexpr InsightText textWithValue(std::string_view text, std::string_view onLinux = {}) {
    return {text, true, onLinux};
}

// One row of a rule table.
struct Answer {
    StorageCategory category;
    Insight::Verdict verdict;
    InsightText title;
    InsightText explanation;
    InsightText impact;
    bool coversContents;
};

// Makes the insight of a row, with `value` (a name from the path or a derived application
// name, made displayable) in every text that takes one.
Insight makeInsight(const Answer& answer, std::string_view value = {});
Insight makeInsight(const Answer& answer, std::string_view value, bool coversContents);

// Names of a path below some folder (the home, ~/Library, a volume).
using Names = std::span<const std::string_view>;

// The name at `index`, or empty past the end.
inline std::string_view nameAt(Names names, std::size_t index) {
    return index < names.size() ? names[index] : std::string_view{};
}

// The text after the name's last dot: empty without a dot, for a leading dot alone or a
// trailing dot.
std::string_view extensionOf(std::string_view name);
// The name less its extension ("Pages.app" gives "Pages").
std::string_view withoutExtension(std::string_view name);
// Byte equality with ASCII letters compared regardless of case.
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);

// Rules compare names as text: canonically equivalent spellings are equal. Every name in the
// rules is in canonical form, so a path is brought into that form once, and only when it has a
// non-ASCII name (rare; ASCII is canonical already). The rules below take canonical paths.
class CanonicalPath {
  public:
    explicit CanonicalPath(PathComponents components);
    CanonicalPath(const CanonicalPath&) = delete;
    CanonicalPath& operator=(const CanonicalPath&) = delete;

    PathComponents components() const { return components_; }

  private:
    PathComponents components_;
    std::vector<std::string> owned_;
    std::vector<std::string_view> views_;
};

// What the rules read of a path beyond its first and last few names, found by going down the
// path one name at a time. A walk extends its parent's facts by one name per level, so no rule
// looks at every name of a deep path again; a single path folds them from the top.
struct PathFacts {
    // Indices are 32 bits and the flags bytes: a walk keeps one of these per level of a chain
    // that may be 100,000 deep.
    using Index = std::uint32_t;
    static constexpr Index none = UINT32_MAX;

    Index length = 0;  // components seen
    Index firstPythonEnvironment = none;
    Index firstBuildFolder = none;
    Index lastMailDownloads = none;
    Index lastCaches = none;
    Index lastTmp = none;
    // The outermost package on the path (the last component counts too), and its category,
    // which the caller sets once the package is classified.
    Index packageIndex = none;
    StorageCategory packageCategory = StorageCategory::other;
    bool trash = false;     // a ".Trash" or ".Trashes" component
    bool excluded = false;  // see `isExcludedPath`
    bool nodeModules = false;
    bool mobileSoftwareUpdate = false;
    bool developerCache = false;  // one of the developer caches' runs of names
    bool xcodeBuildData = false;  // decided at the last "DerivedData"
    bool buildFolder = false;     // decided at the first ".build" or "target"

    // Adds the last component of `path`, which is one longer than the path these facts describe;
    // `node` is its tree node (null above the scanned root). True when that node is the outermost
    // package, whose category the caller then sets.
    bool extend(PathComponents path, const FileNode* node);

    // A tail `names` of the path holds the component last seen at index `last`.
    bool holds(Names names, Index last) const {
        return last != none && last >= length - names.size();
    }
};

// The facts of a whole path, "/" first, whose last component is `node`; a package's category
// is found through `names`.
PathFacts foldFacts(PathComponents components, const FileNode& node, AppNameCache& names);

// Whether the path lies below /System/Volumes/Data, whose three names the rules do not read.
bool isUnderDataVolume(PathComponents components);

// The path the rules read: a path under /System/Volumes/Data without those three names (the
// startup disk's user data really lives there); the path itself otherwise. `storage` holds a
// shortened path.
PathComponents withoutDataVolume(PathComponents components, std::vector<std::string_view>& storage);

// The rules' answer for a canonical path in their layout, with the facts of that same path.
Insight classifyWithFacts(PathComponents components, const PathFacts& facts, const FileNode& node,
                          AppNameCache& names);

// The answer for a place with real path `real`, whose path in the rules' layout is `components`
// (canonical, see `withoutDataVolume`) with its `facts`: the mapping's trash folders are the
// Trash, and a folder above a place the mapping moves never covers its contents.
Insight classifyPlace(PathComponents real, PathComponents components, const PathFacts& facts,
                      const FileNode& node, const PathMapping& mapping, AppNameCache& names);

// The developer rules' part of `PathFacts::extend`.
void extendDeveloperFacts(PathFacts& facts, PathComponents path, const FileNode* node);

// The shared tests of `Insight` on canonical paths.
bool isExcludedPath(PathComponents components);
bool isAtOrUnder(std::span<const std::string_view> folder, PathComponents components);
bool containsRun(std::span<const std::string_view> run, PathComponents components);

// Home, Library and Applications rules.
Insight homeItem(Names rest, const FileNode& node, std::string_view extension, AppNameCache& names,
                 const PathFacts& facts);
Insight libraryItem(Names rest, AppNameCache& names, const PathFacts& facts);
Insight developerFolderItem(Names rest);
Insight applicationsFolder();
Insight applicationsItem(std::string_view name, const FileNode& node);
Insight applicationSupportFolder();
Insight appleAppDataItem(std::string_view app);

// Developer, volume and system rules.
std::optional<Insight> developerArtifact(const PathFacts& facts);
Insight volumeItem(Names rest, std::string_view volumeName);
Insight systemItem(PathComponents components, const FileNode& node, const PathFacts& facts);
Insight systemDownloadItem(PathComponents components);

}  // namespace detail
}  // namespace velmora
