#include "engine/system/free_space_answer.hpp"

#include <ostream>

#include "platform/localized.hpp"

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
    return {std::move(free), std::move(dialog)};
}

int runFreeSpaceCommand(std::ostream& out, std::ostream& err, const MountSystem& system) {
    const FreeSpaceAnswer answer = freeSpaceAnswer(VolumeInfo::startupVolume(system));
    out << answer.value << '\n' << std::flush;
    err << answer.dialog << '\n' << std::flush;
    return 0;
}

}  // namespace velmora
