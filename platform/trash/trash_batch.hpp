#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_identity.hpp"
#include "platform/trash/trash.hpp"
#include "platform/trash/trash_directory.hpp"

namespace velmora {

// One move of many items into the Trash, made from one thread: the tray's move of thousands of
// items at once. Each trash directory is walked to, checked and opened once, then kept for the
// items after it while its path still leads to the folders it holds open (looked at before each
// item). Every item is still opened, checked and moved as `Trash::putAt` says; a single move is a
// batch of one.
class TrashBatch {
  public:
    explicit TrashBatch(Trash trash) : trash_(std::move(trash)) {}

    // As `Trash::putBeneath` and `Trash::putAt`.
    TrashResult putBeneath(const ItemAnchor& anchor, std::string_view relative,
                           const ItemExpectation& expected = {});
    TrashResult putAt(int parentFd, const std::string& name, const std::string& originalPath,
                      const ItemExpectation& expected = {});

  private:
    struct KeptDirectory {
        detail::TrashDirectory directory;
        FileIdentity files;
        FileIdentity info;
        dev_t device = 0;  // of the items it takes
    };

    // The kept trash directory for an item with the attributes `item` in `resolvedFolder`,
    // opened first when there is none or its path no longer leads to it.
    const KeptDirectory* directoryFor(const struct stat& item, const std::string& resolvedFolder,
                                      int& error);

    Trash trash_;
    std::optional<std::optional<dev_t>> homeDevice_;  // read once, at the first item
    std::vector<KeptDirectory> kept_;
};

}  // namespace velmora
