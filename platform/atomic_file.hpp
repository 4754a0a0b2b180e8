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

// A store the program keeps (preferences, history, the login item's entry) may be a symbolic
// link to a file elsewhere, as dotfile managers install them. Such a link is followed to a
// regular file of this process's user and the store lives there: read there, and replaced
// atomically in that file's own folder, so the link itself stays. A link to anything else (a
// missing file, another account's file, not a regular file) makes the store unreadable and
// unwritable rather than replaced.

// Where the store at `path` is kept: `path` itself when it is no link (or does not exist yet),
// else the file its links lead to. Nothing when a link leads to no usable file.
std::optional<std::string> storeTarget(const std::string& path);

// The store's contents, as `readSmallFile` reads them, from `storeTarget(path)`.
std::optional<std::string> readStoreFile(const std::string& path, std::size_t maxBytes);

// Replaces the store's contents at `storeTarget(path)` as `writeFileAtomically` does. False when
// there is no usable target or the write fails.
bool writeStoreFile(const std::string& path, std::string_view contents);

}  // namespace velmora
