#include "platform/bookmark.hpp"

#include <sys/stat.h>

namespace velmora {
namespace {

// A path that the system calls would read as meant: absolute, and without a NUL byte that
// would cut it short.
bool isUsablePath(std::string_view path) {
    return !path.empty() && path.front() == '/' && path.find('\0') == std::string_view::npos;
}

bool exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

std::optional<std::string> makeBookmark(std::string_view path) {
    std::string bookmark(path);
    if (!isUsablePath(path) || !exists(bookmark)) {
        return std::nullopt;
    }
    return bookmark;
}

std::optional<ResolvedBookmark> resolveBookmark(std::string_view bookmark) {
    std::string path(bookmark);
    if (!isUsablePath(bookmark) || !exists(path)) {
        return std::nullopt;
    }
    return ResolvedBookmark{std::move(path), false};
}

}  // namespace velmora
