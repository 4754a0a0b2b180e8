/*
 * Tells whether an X11 window is fully covered by remembering the last visibility notice the
 * server sent for it. The first question about a window asks the server for such notices and
 * stores an entry that reads not covered. From then on the event filter updates the entry as
 * notices arrive and drops it when the window is destroyed, while later questions just read it.
 * Off the xcb platform the answer is false and no filter is installed.
 */
#include "kit/window_coverage.hpp"

#include <cstdlib>
#include <unordered_map>

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QWindow>

namespace velmora {
namespace {

// Sees X11's visibility notices before Qt, which does not keep them, and only looks.
class VisibilityNotices final : public QAbstractNativeEventFilter {
  public:
    static VisibilityNotices* instance() {
        static VisibilityNotices* notices = [] {
            // Made on the first call, so the application object must exist by then. Installing
            // does not pass ownership, and the filter is never deleted here, so it stays valid
            // while events arrive.
            auto* made = new VisibilityNotices;
            QCoreApplication::instance()->installNativeEventFilter(made);
            return made;
        }();
        return notices;
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message,
                           qintptr* /*result*/) override {
        if (eventType != "xcb_generic_event_t") {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit marks events that a client sent with SendEvent; without it the bare type
        // code remains.
        const auto type = static_cast<std::uint8_t>(event->response_type & 0x7F);
        if (type == XCB_VISIBILITY_NOTIFY) {
            const auto* notice = static_cast<const xcb_visibility_notify_event_t*>(message);
            if (const auto it = obscured_.find(notice->window); it != obscured_.end()) {
                it->second = notice->state == XCB_VISIBILITY_FULLY_OBSCURED;
            }
        } else if (type == XCB_DESTROY_NOTIFY) {
            // X may give a destroyed window's id to a new one; with the entry gone, that window is
            // set up afresh.
            obscured_.erase(static_cast<const xcb_destroy_notify_event_t*>(message)->window);
        }
        return false;
    }

    bool obscured(xcb_connection_t* connection, xcb_window_t window) {
        const auto [it, first] = obscured_.try_emplace(window, false);
        if (first) {
            // Adds the visibility notices to what the window already receives.
            const xcb_get_window_attributes_cookie_t asked =
                xcb_get_window_attributes(connection, window);
            xcb_get_window_attributes_reply_t* attributes =
                xcb_get_window_attributes_reply(connection, asked, nullptr);
            if (attributes != nullptr) {
                // Changing the event mask replaces this client's whole mask for the window, so the
                // present one is read and extended; visibility alone would end the events Qt had
                // selected.
                const std::uint32_t mask =
                    attributes->your_event_mask | XCB_EVENT_MASK_VISIBILITY_CHANGE;
                xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
                // xcb buffers requests; the flush sends this one now instead of with some later
                // traffic.
                xcb_flush(connection);
                std::free(attributes);  // the reply is xcb's own allocation
            }
        }
        return it->second;
    }

  private:
    std::unordered_map<xcb_window_t, bool> obscured_;
};

}  // namespace

bool isWindowObscured(QWindow& window) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        return false;
    }
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return false;
    }
    // winId creates the native window if there is none yet.
    return VisibilityNotices::instance()->obscured(x11->connection(),
                                                   static_cast<xcb_window_t>(window.winId()));
}

}  // namespace velmora
