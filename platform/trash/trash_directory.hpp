#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

#include "platform/file_descriptor.hpp"
#include "platform/trash/trash.hpp"

namespace velmora::detail {

// One trash directory, opened for a move into it.
struct TrashDirectory {
    std::string path;  // without links
    FileDescriptor files;
    FileDescriptor info;
    std::string volumeTop;  // a volume trash's mount top (origins are recorded relative to it)
};

// The device the owner's home trash is on, or will be on once made: that of its nearest existing
// folder. Items on it go to the home trash; others to their volume's.
std::optional<dev_t> homeTrashDevice(const TrashOwner& owner);

// The owner's home trash, created as needed (see `Trash`). Nothing, with `error` set, when it
// cannot be made or is not the owner's.
std::optional<TrashDirectory> homeTrashDirectory(const TrashOwner& owner, int& error);

// The trash of the volume mounted at `volumeTop` (absolute, without links) for an item with the
// attributes `item` on it: `.Trash/<uid>` when `.Trash` is a real folder with the sticky bit, else
// `.Trash-<uid>`, created as needed. Nothing, with `error` set, when the item is on another device
// or neither can be used.
std::optional<TrashDirectory> volumeTrashDirectory(const TrashOwner& owner, const struct stat& item,
                                                   const std::string& volumeTop, int& error);

}  // namespace velmora::detail
