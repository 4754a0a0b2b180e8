/*
 * Builds the text of a trash record without touching the disk. trashInfoText formats the deletion
 * time as local time and joins it, under a fixed header, with the path that percentEncodedPath has
 * escaped byte by byte.
 */
#include "platform/trash/trash_info.hpp"

#include <cstring>

namespace velmora {
namespace {

bool keepsAsIs(unsigned char byte) {
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
        (byte >= '0' && byte <= '9')) {
        return true;
    }
    // strchr also finds the terminating NUL of its string, so without the first test a zero byte
    // would be kept unescaped.
    return byte != '\0' && std::strchr("-_.!~*'()/", byte) != nullptr;
}

}  // namespace

std::string percentEncodedPath(std::string_view path) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(path.size());
    for (const char character : path) {
        const auto byte = static_cast<unsigned char>(character);
        if (keepsAsIs(byte)) {
            encoded += character;
        } else {
            encoded += '%';
            // High four bits first: a space, 0x20, becomes "%20".
            encoded += hex[byte >> 4];
            encoded += hex[byte & 0x0F];
        }
    }
    return encoded;
}

std::string trashInfoText(std::string_view originalPath, std::time_t deletionTime) {
    std::tm local{};
    ::localtime_r(&deletionTime, &local);
    char date[32] = {};
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    std::string text = "[Trash Info]\nPath=";
    text += percentEncodedPath(originalPath);
    text += "\nDeletionDate=";
    text += date;
    text += '\n';
    return text;
}

}  // namespace velmora
