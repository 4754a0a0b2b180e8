#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/analyses/category_usage.hpp"
#include "engine/analyses/protected_contents.hpp"
#include "engine/analyses/suggestion.hpp"
#include "engine/history/change_entry.hpp"
#include "engine/history/scan_record.hpp"
#include "engine/system/volume_usage.hpp"
#include "engine/tree/file_node.hpp"

namespace velmora {

class AppNameCache;
class PathMapping;

// What the background analysis of a finished scan hands back to the model. The nodes belong to
// the scanned tree; the caller keeps that tree alive while the analysis runs and after.
struct ScanAnalysis {
    std::vector<FileNode*> largestFiles;
    std::vector<Suggestion> suggestions;
    std::vector<CategoryUsage> overview;
    std::optional<std::int64_t> usedBytes;  // on the scanned target's file system
    std::vector<VolumeUsage::Mounted> systemVolumes;
    ScanRecord record;
    std::vector<ChangeEntry> changes;  // empty without a baseline
    ProtectedContents protectedContents;
};

// What the analysis reads besides the tree.
struct ScanAnalysisContext {
    Date now;
    const PathMapping& mapping;
    AppNameCache& appNames;
    std::vector<VolumeUsage::Mounted> mounted;
    std::string home = {};  // the volume holding it is none of the system volumes
};

// Analyses the tree under `root` scanned at `target`: its history record, largest files,
// suggestions, category overview, the target's used bytes and system volumes, the changes
// since `baseline` and the folders that hold protected items. Reads the tree only; any thread.
ScanAnalysis analyzeScan(FileNode& root, const std::string& target,
                         const std::optional<ScanRecord>& baseline,
                         const ScanAnalysisContext& context);

// The suggestions less what the tray would refuse: an item the program offers to move (an
// actionable suggestion) that the classifier protects leaves its suggestion, and a suggestion left
// without items goes. Suggestions handled elsewhere are kept whole.
std::vector<Suggestion> offerableSuggestions(std::vector<Suggestion> suggestions,
                                             const PathMapping& mapping, AppNameCache& names);

// Whether `path` is `folder` or lies inside it (both absolute and standardized; no link is
// resolved).
bool isWithinFolder(std::string_view path, std::string_view folder);

inline constexpr std::size_t largestFilesLimit = 100;

// The `limit` largest files under `root`, larger first; a package counts as one file and is not
// entered, the root is never one. Among equal sizes the file met first (`SiblingsFirstWalk`: all
// of a folder's children in the tree's order, then its smallest subfolder's) stays ahead. One pass
// with an explicit stack; once the list is full a smaller candidate costs one comparison.
std::vector<FileNode*> largestFiles(const FileNode& root, std::size_t limit = largestFilesLimit);

// The bytes on the scanned volume that the tree does not hold: used minus the tree's total,
// never below 0; 0 when the used bytes are unknown.
std::int64_t hiddenBytes(std::optional<std::int64_t> usedBytes, std::int64_t treeTotal);

}  // namespace velmora
