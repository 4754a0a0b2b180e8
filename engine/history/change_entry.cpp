#include "engine/history/change_entry.hpp"

#include <algorithm>
#include <map>
#include <optional>

#include "platform/saturating_math.hpp"

namespace velmora {
namespace {

std::int64_t magnitude(std::int64_t value) {
    return saturatingMagnitude(value);
}

// A record holding as many folders as a record keeps may have been cut to its largest ones: a
// folder it lacks held at most its smallest size. Nothing for a record with room left, which
// lacks a folder only because the folder was not there or was too small to record.
std::optional<std::int64_t> largestLeftOut(const ScanRecord& record) {
    if (record.sizes.size() < recordedFoldersMaximum) {
        return std::nullopt;
    }
    return std::min_element(record.sizes.begin(), record.sizes.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->second;
}

}  // namespace

std::int64_t ChangeEntry::delta() const {
    return saturatingSubtract(newBytes, oldBytes);
}

std::string_view ChangeEntry::name() const {
    std::string_view rest = path;
    while (!rest.empty() && rest.back() == '/') {
        rest.remove_suffix(1);
    }
    if (rest.empty()) {
        return path;
    }
    const auto slash = rest.rfind('/');
    return slash == std::string_view::npos ? rest : rest.substr(slash + 1);
}

std::vector<ChangeEntry> computeChanges(const ScanRecord& older, const ScanRecord& newer,
                                        std::int64_t thresholdBytes) {
    const std::optional<std::int64_t> leftOutAtMost = largestLeftOut(older);
    // Kept entries by path: sorted, so every path below "a/" sits in one run after "a/".
    std::map<std::string, ChangeEntry, std::less<>> kept;
    const auto consider = [&](const std::string& path) {
        if (kept.contains(path)) {
            return;
        }
        const auto oldIt = older.sizes.find(path);
        const auto newIt = newer.sizes.find(path);
        const std::int64_t newBytes = newIt == newer.sizes.end() ? 0 : newIt->second;
        std::int64_t oldBytes = 0;
        if (oldIt != older.sizes.end()) {
            oldBytes = oldIt->second;
        } else if (leftOutAtMost) {
            // The full record may have left this folder out rather than never seen it: count the
            // most it can have held, no more than it holds now, so only a proven change shows.
            oldBytes = std::min(newBytes, *leftOutAtMost);
        }
        ChangeEntry entry{path, oldBytes, newBytes};
        if (magnitude(entry.delta()) >= thresholdBytes) {
            kept.emplace(path, std::move(entry));
        }
    };
    for (const auto& [path, bytes] : older.sizes) {
        consider(path);
    }
    for (const auto& [path, bytes] : newer.sizes) {
        consider(path);
    }

    std::vector<ChangeEntry> result;
    for (const auto& [path, entry] : kept) {
        const std::int64_t delta = entry.delta();
        const bool grew = delta > 0;
        const double share = 0.9 * static_cast<double>(magnitude(delta));
        const std::string below = path + "/";
        bool explained = false;
        for (auto it = kept.lower_bound(below);
             it != kept.end() && it->first.starts_with(below) && !explained; ++it) {
            const std::int64_t deeper = it->second.delta();
            explained = (deeper > 0) == grew && static_cast<double>(magnitude(deeper)) >= share;
        }
        if (!explained) {
            result.push_back(entry);
        }
    }
    std::stable_sort(result.begin(), result.end(), [](const auto& a, const auto& b) {
        return magnitude(a.delta()) > magnitude(b.delta());
    });
    return result;
}

}  // namespace velmora
