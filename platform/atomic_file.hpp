#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// Replaces `path` with `contents` so that a reader sees either the old file or the new one:
// a temporary file beside it, fsync, rename, then fsync of the folder. Creates missing parent
// folders (mode 0700). False when any step fails; the old file is then untouched.
bool writeFileAtomically(const std::string& path, std::string_view contents);

// Creates `folder` and every missing folder above it (mode 0700), from the top. False when one
// cannot be made; an existing folder is fine.
bool makeFolders(const std::string& folder);

// The whole file, or nothing when it is missing, unreadable, not a regular file or larger than
// `maxBytes`. Links are not followed in the last component.
std::optional<std::string> readSmallFile(const std::string& path, std::size_t maxBytes);

}  // namespace velmora
