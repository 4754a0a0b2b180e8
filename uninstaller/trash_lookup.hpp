#pragma once

#include <string>

#include "platform/file_identity.hpp"
#include "platform/trash/trash.hpp"

namespace velmora {

// Whether the file with `identity` (device and inode: a rename into the Trash keeps both) lies
// directly in the files/ folder of one of the owner's trashes that could have taken it: the home
// trash, and the `.Trash/<uid>` and `.Trash-<uid>` trashes at the top of the volume that held
// `originalPath`. A trash folder reached through a link is not looked into. False when none
// holds it: the file was moved elsewhere or deleted.
bool trashHoldsIdentity(const TrashOwner& owner, const FileIdentity& identity,
                        const std::string& originalPath);

}  // namespace velmora
