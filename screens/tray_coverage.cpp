#include "screens/tray_coverage.hpp"

namespace velmora {

TrayCoverage::TrayCoverage(std::span<FileNode* const> tray) : entries_(tray.begin(), tray.end()) {}

bool TrayCoverage::covers(const FileNode& node) const {
    if (entries_.empty()) {
        return false;
    }
    for (const FileNode* at = &node; at != nullptr; at = at->parent()) {
        if (entries_.contains(at)) {
            return true;
        }
    }
    return false;
}

}  // namespace velmora
