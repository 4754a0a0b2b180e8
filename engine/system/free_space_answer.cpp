/*
 * Builds one answer about the startup disk's free space and hands it out as a bare value, a
 * sentence and, through the optional callback, as a whole.
 */
#include "engine/system/free_space_answer.hpp"

#include <ostream>

#include "platform/localized.hpp"
#include "platform/markup_text.hpp"
#include "platform/unicode_text.hpp"

namespace velmora {

FreeSpaceAnswer freeSpaceAnswer(const std::optional<VolumeInfo>& startupVolume,
                                const ByteFormatter& formatter) {
    if (!startupVolume) {
        return {"", std::string(localized("Velmora couldn't read the startup disk."))};
    }
    std::string free = formatter.string(startupVolume->available);
    std::string dialog =
        fillPlaceholders(localized("%1 free of %2 on %3."),
                         {free, formatter.string(startupVolume->total), startupVolume->name});
    // `free` is moved only here, after the sentence has taken its copy.
    return {std::move(free), std::move(dialog)};
}

UserNotification freeSpaceNotification(const FreeSpaceAnswer& answer) {
    UserNotification notification;
    notification.identifier = "free-space";
    notification.title = std::string(localized("Free Disk Space"));
    // The sentence contains the volume's name, which may hold characters that markup would
    // interpret. Escaping comes last, on the text as it will be shown.
    notification.body = escapedForMarkup(displayText(answer.dialog));
    notification.playsDefaultSound = false;
    return notification;
}

int runFreeSpaceCommand(std::ostream& out, std::ostream& err, const MountSystem& system,
                        const std::function<void(const FreeSpaceAnswer&)>& show) {
    const FreeSpaceAnswer answer = freeSpaceAnswer(VolumeInfo::startupVolume(system));
    // Flushed, as is the sentence below, so that both are written out before `show` runs.
    out << answer.value << '\n' << std::flush;
    err << answer.dialog << '\n' << std::flush;
    if (show) {
        show(answer);
    }
    return 0;
}

}  // namespace velmora
