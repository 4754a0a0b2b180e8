/*
 * Compares standardized paths to decide whether one folder holds another and whether a scan
 * reaches above the home.
 */
#include "model/scan_gate.hpp"

#include <string>

#include "platform/standardized_path.hpp"

namespace velmora {

namespace {

bool isAtOrInsideStandardized(const std::string& path, const std::string& folder) {
    if (folder == "/") {
        return path.starts_with('/');
    }
    // Requiring the slash keeps "/mnt/data2" out of "/mnt/data".
    return path == folder || (path.starts_with(folder) && path[folder.size()] == '/');
}

}  // namespace

bool isAtOrInside(std::string_view path, std::string_view folder) {
    return isAtOrInsideStandardized(standardizedPath(path), standardizedPath(folder));
}

bool needsFullDiskAccess(std::string_view target, std::string_view home) {
    const std::string standardTarget = standardizedPath(target);
    if (standardTarget == "/") {
        return true;
    }
    const std::string standardHome = standardizedPath(home);
    // The home is the path tested here: for "/home/ann", the target "/home" needs access and
    // "/home/ann/x" does not.
    return standardTarget != standardHome && isAtOrInsideStandardized(standardHome, standardTarget);
}

}  // namespace velmora
