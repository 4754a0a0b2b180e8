#pragma once

#include <optional>
#include <string>

#include "platform/file_identity.hpp"
#include "platform/trash/trash.hpp"

namespace velmora {

// Where the file with `identity` (device and inode: a rename into the Trash keeps both) lies, when
// it lies directly in the files/ folder of one of the owner's trashes that could have taken it:
// the home trash, and the `.Trash/<uid>` and `.Trash-<uid>` trashes at the top of the volume that
// held `originalPath`. The place has its record's path beside it (in info/; the record may be
// missing, as after a move by hand that wrote none). A trash folder reached through a link is not
// looked into. Nothing when none holds it: the file was moved elsewhere or deleted.
std::optional<TrashedFile> trashPlaceOf(const TrashOwner& owner, const FileIdentity& identity,
                                        const std::string& originalPath);

}  // namespace velmora
