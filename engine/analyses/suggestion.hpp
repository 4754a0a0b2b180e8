#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/tree/file_node.hpp"

namespace velmora {

class PathMapping;

// One group of items that can usually be cleaned up, such as application caches or old
// downloads. Identified by `id`, unique within one list. The items are nodes of the tree the
// suggestion was computed from and stay valid while that `ScanTree` lives.
struct Suggestion {
    // How safe removing the items is; the screens label these "Safe to remove", "Review first"
    // and "Use the app".
    enum class Safety : std::uint8_t { safe, review, caution };

    std::string_view id;  // the category key, such as "installers"
    // English source texts, resolved through `localized()` where they are shown.
    std::string_view title;
    std::string_view detail;
    std::string_view symbol;  // name of the symbol image
    Safety safety = Safety::review;
    // The program may move the items to the Trash itself; false when they are managed in another
    // program or already in the Trash.
    bool actionable = false;
    // Larger first. The one field that changes after the suggestion is made (removed items leave).
    std::vector<FileNode*> nodes;

    // The sum of the items' sizes.
    std::int64_t totalSize() const;
};

// The cleanup suggestions for the tree under `root`, largest total first; suggestions whose
// items add up to less than 10 MiB are left out. `now` decides the age of files. Paths are read
// the way `mapping` lays them out, so a Linux home's Downloads, Trash and developer folders are
// found. Reads the tree only, without recursion; an excluded place (credentials, backups) gives
// an empty list.
std::vector<Suggestion> findSuggestions(const FileNode& root, FileNode::Date now,
                                        const PathMapping& mapping);

// The category key of a folder whose mapped path, its own name last, is `path`; nothing when
// no rule names one. The first rule that applies decides.
std::optional<std::string_view> suggestionKey(const FileNode& folder,
                                              std::span<const std::string_view> path);

// The suggestion for a category key with these items (kept in the given order); nothing for a
// key outside the table.
std::optional<Suggestion> makeSuggestion(std::string_view key, std::vector<FileNode*> nodes);

}  // namespace velmora
