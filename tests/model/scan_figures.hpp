#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "model/app_model.hpp"

namespace velmora::testing {

// What every screen shows of a scan: the overview's rows, the map's folders (every folder's size
// by path), the root's size that the sidebar and the changes' header show, and the tray's total.
struct Figures {
    std::vector<std::pair<StorageCategory, std::int64_t>> overview;
    std::map<std::string, std::int64_t> folders;
    std::int64_t root = 0;
    std::int64_t accounted = 0;
    std::int64_t trayTotal = 0;
    std::optional<std::int64_t> sinceBaseline;
    std::int64_t files = 0;  // with the root's size, what the window's subtitle shows
    bool operator==(const Figures&) const = default;
};

inline void PrintTo(const Figures& figures, std::ostream* out) {
    *out << "root " << figures.root << ", files " << figures.files << ", accounted "
         << figures.accounted << ", tray " << figures.trayTotal << "; overview";
    for (const auto& [category, bytes] : figures.overview) {
        *out << " " << rawValue(category) << ":" << bytes;
    }
    *out << "; folders";
    for (const auto& [path, bytes] : figures.folders) {
        *out << " " << path << ":" << bytes;
    }
}

inline Figures figuresOf(const AppModel& model) {
    Figures figures;
    for (const CategoryUsage& row : model.overview()) {
        figures.overview.emplace_back(row.category, row.bytes);
    }
    std::vector<std::pair<std::string, const FileNode*>> stack{{"", model.root()}};
    while (!stack.empty()) {
        auto [path, node] = stack.back();
        stack.pop_back();
        figures.folders[path] = node->size();
        for (const FileNode* child : node->children()) {
            if (child->isDirectory()) {
                stack.emplace_back(path + "/" + std::string(child->name()), child);
            }
        }
    }
    figures.root = model.root()->size();
    figures.files = model.progress().files;
    figures.accounted = model.accountedBytes();
    for (const FileNode* entry : model.tray()) {
        figures.trayTotal += entry->size();
    }
    if (model.baselineTotal()) {
        figures.sinceBaseline = figures.root - *model.baselineTotal();
    }
    return figures;
}

}  // namespace velmora::testing
