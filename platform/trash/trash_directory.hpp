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

// The trash directory for an item with the attributes `item` in the folder `resolvedFolder`
// (absolute, without links), created as needed. Nothing, with `error` set, when there is no
// usable one on the item's device.
// The owner's home trash, created as needed (see `Trash`).
std::optional<TrashDirectory> homeTrashDirectory(const TrashOwner& owner, int& error);

std::optional<TrashDirectory> trashDirectoryFor(const TrashOwner& owner, const struct stat& item,
                                                const std::string& resolvedFolder, int& error);

}  // namespace velmora::detail
