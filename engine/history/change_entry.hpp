#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/history/scan_record.hpp"

namespace velmora {

// One folder whose size changed between two scan records; identified by `path`.
struct ChangeEntry {
    std::string path;           // relative folder path as in `ScanRecord::sizes`
    std::int64_t oldBytes = 0;  // 0 when the older record lacks the path
    std::int64_t newBytes = 0;  // 0 when the newer record lacks the path

    // newBytes - oldBytes, saturating.
    std::int64_t delta() const;

    // The row title: the last non-empty component of `path`, or `path` itself when it has none.
    std::string_view name() const;

    friend bool operator==(const ChangeEntry&, const ChangeEntry&) = default;
};

// The threshold the model compares records with.
inline constexpr std::int64_t significantChangeBytes = std::int64_t{20} * 1024 * 1024;

// The folders of either record whose size moved by at least `thresholdBytes`, less those
// explained by a deeper listed folder (one below it that moved the same way by at least 90% as
// much), largest move first. A folder `older` lacks counts from 0, save when `older` holds
// `recordedFoldersMaximum` folders: it may have been cut to its largest, so the folder counts from
// the most it can have held there (`older`'s smallest size, at most what it holds now). Pure; the
// arithmetic saturates, so hostile sizes cannot overflow.
std::vector<ChangeEntry> computeChanges(const ScanRecord& older, const ScanRecord& newer,
                                        std::int64_t thresholdBytes);

}  // namespace velmora
