/*
 * Sends a whole byte string to a descriptor that may take it in parts.
 */
#include "platform/file_descriptor.hpp"

#include <cerrno>

namespace velmora {

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // With 4 of 10 bytes written, 6 remain.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace velmora
