#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "engine/system/byte_formatter.hpp"
#include "engine/system/volume_info.hpp"
#include "platform/notification_sender.hpp"

namespace velmora {

// What the "Get Free Disk Space" action answers: a value for scripts and a sentence for people.
struct FreeSpaceAnswer {
    std::string value;   // the free-space text; empty when the startup disk cannot be read
    std::string dialog;  // "<free> free of <total> on <name>.", or the failure sentence
    friend bool operator==(const FreeSpaceAnswer&, const FreeSpaceAnswer&) = default;
};

// The answer for the startup volume (nothing when there is none), with the figures exactly as
// the volume lister reports them.
FreeSpaceAnswer freeSpaceAnswer(const std::optional<VolumeInfo>& startupVolume,
                                const ByteFormatter& formatter = byteFormatter());

// The answer as a notification, for the desktop action, where standard output reaches nobody:
// the sentence as its body (made valid text and escaped for markup), replacing an earlier one.
UserNotification freeSpaceNotification(const FreeSpaceAnswer& answer);

// `velmora --free-space`: reads the startup volume afresh, writes the value and a newline to
// `out` and the dialog and a newline to `err`, then hands the answer to `show` when one is
// given. Needs no window, no model and no display. The action never fails, so the exit status
// it returns is always 0.
int runFreeSpaceCommand(std::ostream& out, std::ostream& err, const MountSystem& system = {},
                        const std::function<void(const FreeSpaceAnswer&)>& show = {});

// The command-line argument that runs it, and the one the desktop action adds so the answer also
// shows as a notification.
inline constexpr std::string_view freeSpaceArgument = "--free-space";
inline constexpr std::string_view notifyArgument = "--notify";

}  // namespace velmora
