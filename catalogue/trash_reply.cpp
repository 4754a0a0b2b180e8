/*
 * Writes and reads back a flat run of NUL-ended fields, three to a record. The reader shortens its
 * own view of the reply as it goes, so each take starts where the last ended, and paths are copied
 * out only once their record is whole.
 */
#include "catalogue/trash_reply.hpp"

#include <optional>

namespace velmora {
namespace {

constexpr std::string_view movedRecord = "moved";

// The next NUL-ended field of `rest`, taken off it; nothing when no NUL ends one.
std::optional<std::string_view> takeField(std::string_view& rest) {
    const std::size_t end = rest.find('\0');
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view field = rest.substr(0, end);
    // The NUL goes too: "moved\0/a\0" yields "moved" and leaves "/a\0".
    rest.remove_prefix(end + 1);
    return field;
}

}  // namespace

void appendTrashReply(std::string& reply, std::string_view requested, std::string_view landed) {
    for (const std::string_view field : {movedRecord, requested, landed}) {
        reply += field;
        reply += '\0';
    }
}

std::vector<TrashReplyEntry> parseTrashReply(std::string_view reply) {
    std::vector<TrashReplyEntry> entries;
    while (true) {
        const std::optional<std::string_view> kind = takeField(reply);
        // An empty optional equals no word, so the reply's end stops the loop here as well.
        if (kind != movedRecord) {
            break;
        }
        const std::optional<std::string_view> requested = takeField(reply);
        const std::optional<std::string_view> landed = takeField(reply);
        if (!requested || !landed) {
            break;
        }
        entries.push_back({std::string(*requested), std::string(*landed)});
    }
    return entries;
}

}  // namespace velmora
