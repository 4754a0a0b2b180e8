#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/classifier/insight.hpp"
#include "engine/tree/file_kind.hpp"
#include "engine/tree/file_node.hpp"

namespace velmora {

// What the item list shows, derived from the model's values each time one of them changes.
struct ItemListSource {
    QString searchText;  // raw: spaces alone count as a search
    std::span<FileNode* const> searchResults;
    bool largestMode = false;  // the list mode is "Largest Files"
    std::span<FileNode* const> largestFiles;
    FileNode* focus = nullptr;
    std::optional<FileKind> kindFilter;
};

inline constexpr std::size_t maximumListedItems = 500;

struct ItemListing {
    std::vector<FileNode*> items;  // at most `maximumListedItems`, in the source's order
    std::int64_t reference = 1;    // the bytes a full share bar stands for, at least 1
    bool isSearch = false;
    bool showsPath = false;        // rows show their folder in place of the share bar
    bool hasColorIndices = false;  // rows are the focus's children in map order, unfiltered
};

// Search results while there is search text, else the largest files in that mode, else the
// focus's children; then the kind filter, then the cut at 500.
ItemListing listItems(const ItemListSource& source);

// Whether the node holds bytes of `kind`: a folder or package by its per-kind total, a file by
// its own kind and a positive size.
bool holdsKind(const FileNode& node, FileKind kind);

// Size over the reference, capped at 1; a reference below 1 counts as 1.
double shareFraction(std::int64_t size, std::int64_t reference);

// The tray button shows fully for an item in the tray, under the pointer or selected.
double trayButtonOpacity(bool inTray, bool highlighted, bool selected);

// The mark a row shows beside its size: only plainly safe and plainly system items get one.
bool hasVerdictMark(Insight::Verdict verdict);

// The mark's help text: the verdict's label, " — " and the insight's title.
QString verdictMarkHelp(const Insight& insight);

}  // namespace velmora
