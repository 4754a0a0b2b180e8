#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// What the elevated trash helper answers on its standard output: one record per item it moved,
// the word "moved", the requested path and the path the item now has in a trash's files/ folder,
// each ended by a NUL byte (paths may hold any other byte). A helper that answers nothing (an
// older one) still answers by its exit status alone, and a record of a kind this program does not
// know ends the reading, so a later helper can say more without misleading this one.
struct TrashReplyEntry {
    std::string requested;
    std::string landed;

    bool operator==(const TrashReplyEntry&) const = default;
};

// Appends the record of one moved item.
void appendTrashReply(std::string& reply, std::string_view requested, std::string_view landed);

// The records of a reply, up to the first one that is unknown or cut short.
std::vector<TrashReplyEntry> parseTrashReply(std::string_view reply);

}  // namespace velmora
