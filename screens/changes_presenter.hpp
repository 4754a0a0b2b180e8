#pragma once

#include <QColor>
#include <QString>

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/history/change_entry.hpp"
#include "engine/tree/file_node.hpp"

namespace velmora {

// The colour of a growth, orange; the rest (a shrink, or nothing) is the kit's success green.
QColor grewColor();

// The list shows at most this many folders.
inline constexpr std::size_t shownChanges = 200;
// Bars are scaled to this width for the largest change, and never drawn shorter than the minimum.
inline constexpr double changeBarSlot = 80;
inline constexpr double changeBarMinimum = 4;

// The largest absolute change of all entries (not only those shown); 1 when there are none.
std::int64_t changeReference(std::span<const ChangeEntry> changes);
double changeBarWidth(std::int64_t delta, std::int64_t reference);

struct ChangesHeaderPresentation {
    QString totalText;  // signed: now minus the baseline
    bool grew = true;   // orange unless the total shrank
    QString sinceText;  // "since …"
};

enum class ChangesContent { noBaseline, nothingChanged, list };

struct ChangeRowPresentation {
    QString name;
    QString path;  // the whole relative path, cut at its head when shown
    QString deltaText;
    QString sizesText;  // "old → new"
    bool grew = false;
    double barWidth = 0;
    FileNode* node = nullptr;  // null: the folder is gone, the row is disabled
};

struct ChangesPresentation {
    std::optional<ChangesHeaderPresentation> header;  // only with a baseline date, total and tree
    ChangesContent content = ChangesContent::noBaseline;
    std::vector<ChangeRowPresentation> rows;
};

struct ChangesFacts {
    std::span<const ChangeEntry> changes;
    std::optional<std::chrono::system_clock::time_point> baselineDate;
    std::optional<std::int64_t> baselineTotal;
    FileNode* root = nullptr;
};

// `locale` and `zone` for the baseline's date; empty for the user's.
ChangesPresentation presentChanges(const ChangesFacts& facts, const std::string& locale = {},
                                   const std::string& zone = {});

}  // namespace velmora
