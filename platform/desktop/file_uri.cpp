/*
 * Turns absolute paths into text that other programs accept: single URIs, lists of them, and the
 * path of the enclosing folder. All of it is byte work on the given text, without a look at the
 * file system.
 */
#include "platform/desktop/file_uri.hpp"

namespace velmora {
namespace {

bool isKeptAsIs(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
           byte == '~' || byte == '/';
}

}  // namespace

std::string fileUri(std::string_view absolutePath) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    // Three bytes for each input byte is the worst case, so the loop does not have to reallocate.
    uri.reserve(uri.size() + absolutePath.size() * 3);
    for (const char c : absolutePath) {
        const auto byte = static_cast<unsigned char>(c);
        if (isKeptAsIs(byte)) {
            uri.push_back(c);
        } else {
            uri.push_back('%');
            uri.push_back(hex[byte >> 4U]);
            uri.push_back(hex[byte & 0xFU]);
        }
    }
    return uri;
}

std::string uriList(std::span<const std::string> absolutePaths) {
    std::string list;
    for (const std::string& path : absolutePaths) {
        list += fileUri(path);
        list += "\r\n";
    }
    return list;
}

std::string parentFolder(std::string_view absolutePath) {
    while (absolutePath.size() > 1 && absolutePath.back() == '/') {
        absolutePath.remove_suffix(1);
    }
    const std::size_t slash = absolutePath.rfind('/');
    // "/a//" was cut to "/a" above; its slash is at 0, so the root is the answer.
    if (slash == std::string_view::npos || slash == 0) {
        return "/";
    }
    return std::string(absolutePath.substr(0, slash));
}

}  // namespace velmora
