#pragma once

#include <string>

#include "platform/file_descriptor.hpp"

namespace velmora {

// Keeps hold of one file or folder (the item itself, not a link's target) without opening its
// contents, to tell later whether it was deleted outright: moved or renamed it still has a name
// somewhere, deleted it has none. While held, a volume it lies on cannot be unmounted, so hold
// it only while waiting for it to go.
class FileHold {
  public:
    // Holds the item at `path`; holds nothing when it cannot be reached.
    explicit FileHold(const std::string& path);

    bool isHolding() const { return static_cast<bool>(fd_); }

    // True once the held item has no name left anywhere (deleted, the Trash emptied). False
    // while it has one, and when nothing is held.
    bool isDeleted() const;

  private:
    FileDescriptor fd_;
};

}  // namespace velmora
