/*
 * Copies the tray's node pointers into a hash set, so later tray changes need a new TrayCoverage.
 */
#include "screens/tray_coverage.hpp"

#include "model/cleanup_tray.hpp"

namespace velmora {

TrayCoverage::TrayCoverage(std::span<FileNode* const> tray) : entries_(tray.begin(), tray.end()) {}

bool TrayCoverage::covers(const FileNode& node) const {
    return CleanupTray::coveringEntry(entries_, node) != nullptr;
}

}  // namespace velmora
