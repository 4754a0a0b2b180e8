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
// cannot be made, or when the first one to make would go into a folder of another account (see
// `isOwnFolder`); an existing folder is fine.
bool makeFolders(const std::string& folder);

// Whether files this process writes on its own may go into `folder`: the folder, or the nearest
// one above it that exists, followed through links, is a folder of this process's user. A link
// from the user's own folders into another account's folder (even one the user's group may
// write) makes it false, so nothing of ours is ever created there.
bool isOwnFolder(const std::string& folder);

// A store the program keeps (preferences, history, the login item's entry, the notification
// picture's copy) may be a symbolic link to a file elsewhere, as dotfile managers install them.
// Such a link is followed to a regular file of this process's user and the store lives there:
// read there, and replaced atomically in that file's own folder, so the link itself stays. A link
// to anything else (a missing file, another account's file, not a regular file) makes the store
// unreadable and unwritable rather than replaced. A store whose folder is not the user's own
// (`isOwnFolder`) is neither read nor written either.

// Where the store at `path` is kept: `path` itself when it is no link (or does not exist yet),
// else the file its links lead to. Nothing when a link leads to no usable file or the file's
// folder is not the user's own.
std::optional<std::string> storeTarget(const std::string& path);

// What reading a store found.
struct StoreRead {
    enum class State {
        missing,     // nothing there: a new store starts
        read,        // `text` holds the whole file
        tooLarge,    // a regular file larger than asked for
        unreadable,  // something there that cannot be read: not a regular file, a read error
        refused,     // no usable target (`storeTarget`): neither read nor written
    };
    State state = State::missing;
    std::string text;
};

// Whether a read follows a link in the path's last component. Files of our own are read where
// they are; files the desktop installs (menu entries) are often links into other packages.
enum class LastLink { refuse, follow };

// The one bounded read of a small file: the whole of a regular file of at most `maxBytes`,
// opened without blocking (a FIFO or a device is refused, never waited on) and read to its end
// through interruptions. `missing` only when nothing is at `path`.
StoreRead readBoundedFile(const std::string& path, std::size_t maxBytes,
                          LastLink links = LastLink::refuse);

// The whole file, or nothing when `readBoundedFile` could not read it.
std::optional<std::string> readSmallFile(const std::string& path, std::size_t maxBytes,
                                         LastLink links = LastLink::refuse);

// Reads the store at `storeTarget(path)` as `readSmallFile` does (never blocking, at most
// `maxBytes`), telling apart why nothing could be read.
StoreRead readStore(const std::string& path, std::size_t maxBytes);

// The store's contents, or nothing when `readStore` could not read them.
std::optional<std::string> readStoreFile(const std::string& path, std::size_t maxBytes);

// Replaces the store's contents at `storeTarget(path)` as `writeFileAtomically` does. False when
// there is no usable target or the write fails.
bool writeStoreFile(const std::string& path, std::string_view contents);

// Keeps a store that could not be read under a name of its own beside it, `<name>.unreadable`
// (then `<name>.unreadable-2`, …; an earlier one is never replaced), so that writing a new
// store loses nothing the user had. The store's own name is then free (or, for a store reached
// through a link, about to be replaced by the next write). True when it was kept or nothing is
// there; false when it could not be kept, and then nothing may be written over it.
bool setStoreAside(const std::string& path);

}  // namespace velmora
