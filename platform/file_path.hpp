#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/file_descriptor.hpp"

namespace velmora {

// Absolute paths as text; the lexical standard form and the last component are in
// standardized_path.hpp. Only `resolvedPath` and `openFolderWithoutLinks` touch the disk.

// Begins with "/", has no empty, "." or ".." component and no trailing slash ("/" itself is
// normalised).
bool isNormalisedAbsolutePath(std::string_view path);

// `folder` + "/" + `name`, without a doubled slash when `folder` already ends in one (as "/"
// does); an empty folder gives "/" + `name`.
std::string joinPath(std::string_view folder, std::string_view name);
// The same in place: appends "/" (unless `path` ends in one) and `name` to `path`.
void appendPathComponent(std::string& path, std::string_view name);

// "/a/b" → "/a", "/a" → "/", "/" → "/". The path must be normalised.
std::string parentPath(std::string_view path);

// The path with every link in it resolved and standardized (`realpath`); nothing when some
// component is missing or unreadable.
std::optional<std::string> resolvedPath(const std::string& path);

// Opens the folder at a normalised absolute path one component at a time from "/", refusing a
// link anywhere on the way (each step is `openat` with O_NOFOLLOW). Not open when the path is not
// normalised, a component is a link or not a folder, or cannot be opened.
FileDescriptor openFolderWithoutLinks(std::string_view path);

}  // namespace velmora
