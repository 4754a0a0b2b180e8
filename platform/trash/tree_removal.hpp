#pragma once

#include <string>

#include "platform/trash/exact_file_identity.hpp"

namespace velmora {

enum class RemovalResult {
    removed,      // the entry is gone, with everything it held
    notSameFile,  // the entry is missing or is no longer the expected file: nothing was touched
    failed,       // something could not be deleted; what could be is gone
};

// Deletes the entry `name` of the folder `folderFd` for good, provided it is still the file
// `expected` names: a link itself (never its target), a file, or a folder with everything in it.
// Uses only `unlinkat` relative to opened folders, re-checks each folder's identity as it enters
// it, never follows a link, never enters a mount point (another file system or a bind mount)
// and never recurses.
RemovalResult removeForGood(int folderFd, const std::string& name,
                            const ExactFileIdentity& expected);

}  // namespace velmora
