/*
 * Answers path and file-system questions without reporting errors: a failed call comes back as an
 * empty list or as missing. Callers therefore cannot tell an absent item from one they may not
 * reach.
 */
#include "catalogue/catalogue_paths.hpp"

#include "platform/standardized_path.hpp"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>

namespace velmora::detail {

// For example, "a.tar.gz" gives "gz", while ".profile" and "name." both give an empty text.
std::string_view pathExtension(std::string_view path) {
    const std::string_view name = lastPathComponent(path);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) {
        return {};
    }
    return name.substr(dot + 1);
}

std::vector<std::string> folderEntries(const std::string& folder, bool skipHidden) {
    std::vector<std::string> names;
    // Closes the folder on every return; the deleter is not run for a null pointer.
    std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir(folder.c_str()), ::closedir);
    if (!directory) {
        return names;
    }
    while (const dirent* entry = ::readdir(directory.get())) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == ".." || (skipHidden && name.front() == '.')) {
            continue;
        }
        // Copies the name, because the next readdir may overwrite the entry.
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

// A link whose target is gone does not exist here, though itemTypeOf still reports symbolicLink
// for it.
bool itemExists(const std::string& path) {
    return resolvedTypeOf(path) != ItemType::missing;
}

}  // namespace velmora::detail
