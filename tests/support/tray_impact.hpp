#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "engine/classifier/insight.hpp"
#include "engine/tree/file_node.hpp"
#include "platform/saturating_math.hpp"

namespace velmora::testing {

// Per verdict, how many entries of a tray and their bytes.
struct TrayImpact {
    std::int64_t count = 0;
    std::int64_t bytes = 0;
    bool operator==(const TrayImpact&) const = default;
};

// The entries counted under the verdict `classify` gives each of them now: what a screen's chips
// and warning must add up to, worked out apart from the screen. A verdict that no entry has is
// absent.
inline std::map<Insight::Verdict, TrayImpact> impactByVerdict(
    const std::vector<FileNode*>& entries,
    const std::function<Insight(const FileNode& node)>& classify) {
    std::map<Insight::Verdict, TrayImpact> impact;
    for (const FileNode* entry : entries) {
        TrayImpact& slot = impact[classify(*entry).verdict];
        slot.count += 1;
        slot.bytes = saturatingAdd(slot.bytes, entry->size());
    }
    return impact;
}

}  // namespace velmora::testing
