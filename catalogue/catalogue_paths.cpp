#include "catalogue/catalogue_paths.hpp"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>

namespace velmora::detail {

std::string joinPath(std::string_view folder, std::string_view name) {
    std::string result(folder);
    if (result.empty() || result.back() != '/') {
        result += '/';
    }
    result += name;
    return result;
}

std::string_view lastComponent(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view parentPath(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) {
        return {};
    }
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

std::string_view pathExtension(std::string_view path) {
    const std::string_view name = lastComponent(path);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) {
        return {};
    }
    return name.substr(dot + 1);
}

std::vector<std::string> folderEntries(const std::string& folder, bool skipHidden) {
    std::vector<std::string> names;
    std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir(folder.c_str()), ::closedir);
    if (!directory) {
        return names;
    }
    while (const dirent* entry = ::readdir(directory.get())) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == ".." || (skipHidden && name.front() == '.')) {
            continue;
        }
        names.emplace_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

namespace {

ItemType typeFromMode(mode_t mode) {
    if (S_ISDIR(mode)) {
        return ItemType::directory;
    }
    if (S_ISLNK(mode)) {
        return ItemType::symbolicLink;
    }
    return ItemType::other;
}

}  // namespace

ItemType itemTypeOf(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? typeFromMode(info.st_mode) : ItemType::missing;
}

ItemType resolvedTypeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? typeFromMode(info.st_mode) : ItemType::missing;
}

bool itemExists(const std::string& path) {
    return resolvedTypeOf(path) != ItemType::missing;
}

std::optional<std::string> resolvingSymlinks(const std::string& path) {
    std::unique_ptr<char, void (*)(void*)> resolved(::realpath(path.c_str(), nullptr), std::free);
    if (!resolved) {
        return std::nullopt;
    }
    return std::string(resolved.get());
}

}  // namespace velmora::detail
