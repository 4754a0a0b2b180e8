#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/file_descriptor.hpp"

namespace velmora {

// Absolute paths as text; the lexical standard form and the last component are in
// standardized_path.hpp. Only `resolvedPath`, `scannedPlace`, `pathOfOpenFolder`,
// `openFolderWithoutLinks` and `openFolderBeneath` touch the disk.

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

// The path a scan of `path` goes by, so that the rules judge each place where it really lies. A
// place in the home reached another way (through a link to the home, or through the link the
// home's path itself goes through) is named by the home's path, so the rules and records that
// know the home by that path know it too. A path named as a place in the home that leads out of
// it (a link in the home to a folder elsewhere) is named by where it leads: nothing there is the
// home's. Any other path, and any path that does not resolve, is given back as it is. Both paths
// standardized.
std::string scannedPlace(const std::string& path, const std::string& home);

// Where the open folder `fd` is now: its path as the kernel keeps it (no link in it), and only
// while that path still leads to this very folder, so a folder removed or moved away in the
// meantime has none. What `resolvedPath` gives for /proc/self/fd/<fd>, in three calls instead of
// one per component.
std::optional<std::string> pathOfOpenFolder(int fd);

// Opens the folder at a normalised absolute path one component at a time from "/", refusing a
// link anywhere on the way (each step is `openat` with O_NOFOLLOW). Not open when the path is not
// normalised, a component is a link or not a folder, or cannot be opened.
FileDescriptor openFolderWithoutLinks(std::string_view path);

// Whether `relative` is a path below a folder: names joined by single slashes, none empty, "."
// or "..", no leading or trailing slash. The empty path is the folder itself.
bool isNormalisedRelativePath(std::string_view relative);

// Opens the folder `relative` (see `isNormalisedRelativePath`; empty: the folder itself again)
// below the open folder `anchorFd`, following no link on the way and never leaving the anchor:
// `openat2` with RESOLVE_NO_SYMLINKS | RESOLVE_BENEATH, or, where the kernel has no `openat2`,
// one `openat` with O_NOFOLLOW per name. Not open, with errno set, when a name is missing
// (ENOENT), is a link (ELOOP) or is not a folder (ENOTDIR), or the path is not normalised
// (EINVAL).
FileDescriptor openFolderBeneath(int anchorFd, std::string_view relative);

namespace detail {

// The same, one name at a time: what `openFolderBeneath` falls back to.
FileDescriptor openFolderBeneathByName(int anchorFd, std::string_view relative);

}  // namespace detail

}  // namespace velmora
