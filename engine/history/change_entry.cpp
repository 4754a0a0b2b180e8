#include "engine/history/change_entry.hpp"

#include <algorithm>
#include <map>

#include "platform/saturating_math.hpp"

namespace velmora {
namespace {

std::int64_t magnitude(std::int64_t value) {
    return saturatingMagnitude(value);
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
    // Kept entries by path: sorted, so every path below "a/" sits in one run after "a/".
    std::map<std::string, ChangeEntry, std::less<>> kept;
    const auto consider = [&](const std::string& path) {
        if (kept.contains(path)) {
            return;
        }
        const auto oldIt = older.sizes.find(path);
        const auto newIt = newer.sizes.find(path);
        ChangeEntry entry{path, oldIt == older.sizes.end() ? 0 : oldIt->second,
                          newIt == newer.sizes.end() ? 0 : newIt->second};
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
