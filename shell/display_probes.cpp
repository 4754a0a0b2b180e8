/*
 * Tests displays by really connecting to them, and looks for Qt's Wayland plugin on disk. The two
 * connection tests are handed out as functions and run afresh at each call, while the plugin
 * search runs once, when the probes are made, and its answer stays fixed in the struct.
 */
#include "shell/display_probes.hpp"

#include <cstdlib>
#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <xcb/xcb.h>
#include <QCoreApplication>
#include <QDir>
#include <QStringList>

#include "platform/file_descriptor.hpp"

namespace velmora {

namespace {

bool x11Reachable(const std::string& display) {
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    // xcb_connect reports failure through the connection's error state, not a null pointer, and
    // even a failed connection has to be released with xcb_disconnect.
    const bool reachable = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return reachable;
}

// The socket is the name itself when absolute, else the name in XDG_RUNTIME_DIR, as the
// Wayland client library finds it.
bool waylandReachable(const std::string& display) {
    std::string path = display;
    if (!display.starts_with('/')) {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        // An empty value counts as unset: joined with "wayland-0" it would give "/wayland-0", a
        // socket in the root folder.
        if (runtime == nullptr || *runtime == '\0') {
            return false;
        }
        path = std::string(runtime) + '/' + display;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The terminating zero must fit too: with a 108-byte sun_path, 107 characters pass and 108 are
    // refused, which keeps the copy below in bounds.
    if (path.size() >= sizeof(address.sun_path)) {
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    return static_cast<bool>(socket) &&
           ::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) ==
               0;
}

bool waylandPluginInstalled() {
    for (const QString& folder : QCoreApplication::libraryPaths()) {
        const QDir platforms(folder + QStringLiteral("/platforms"));
        // One match in one folder is enough, and a folder that does not exist lists nothing.
        if (!platforms.entryList({QStringLiteral("libqwayland-*.so")}, QDir::Files).isEmpty()) {
            return true;
        }
    }
    return false;
}

}  // namespace

DisplayProbes systemDisplayProbes() {
    return {x11Reachable, waylandReachable, waylandPluginInstalled()};
}

}  // namespace velmora
