/*
 * Turns Qt's top-level widgets into PresenceWindow values, either on request or when a main window
 * is about to close or becomes active. No event reaches the presence until watch() installs the
 * application-wide filter; listing, closing and timers work without it. The filter only observes:
 * it passes events on to the base class, so it never stops a close.
 */
#include "shell/presence/qt_presence_host.hpp"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace velmora {
namespace {

PresenceWindow presenceWindow(const QWidget* window) {
    // Qt still reports a minimised window as visible, so that case is taken out: a minimised
    // window yields visible false and minimised true.
    const bool minimised = window->isMinimized();
    return {window, isMainWindow(window), window->isVisible() && !minimised, minimised};
}

}  // namespace

bool isMainWindow(const QWidget* window) {
    return window != nullptr && window->isWindow() &&
           window->objectName().startsWith(QStringLiteral("main"));
}

QtPresenceHost::QtPresenceHost(Actions actions, QObject* parent)
    : QObject(parent), actions_(std::move(actions)) {}

QtPresenceHost::~QtPresenceHost() {
    // Without watch() there is no filter to remove, and qApp is null once the application object
    // is gone.
    if (presence_ != nullptr && qApp != nullptr) {
        qApp->removeEventFilter(this);
    }
}

void QtPresenceHost::watch(MenuBarPresence& presence) {
    // Kept as a bare pointer, so the presence must outlive the delivery of window events.
    presence_ = &presence;
    qApp->installEventFilter(this);
}

std::vector<PresenceWindow> QtPresenceHost::windows() const {
    std::vector<PresenceWindow> windows;
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isWindow()) {
            windows.push_back(presenceWindow(widget));
        }
    }
    return windows;
}

void QtPresenceHost::closeMainWindows() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (isMainWindow(widget)) {
            widget->close();
        }
    }
}

void QtPresenceHost::runLater(std::chrono::milliseconds delay, std::function<void()> work) {
    // With this host as the timer's context, work still pending when the host is destroyed is
    // dropped.
    QTimer::singleShot(delay, this, std::move(work));
}

bool QtPresenceHost::eventFilter(QObject* watched, QEvent* event) {
    // This filter sees every event of the application, so the two event types are told apart
    // before anything looks at the object.
    const QEvent::Type type = event->type();
    if ((type != QEvent::Close && type != QEvent::WindowActivate) || presence_ == nullptr ||
        !watched->isWidgetType()) {
        return QObject::eventFilter(watched, event);
    }
    const auto* widget = static_cast<const QWidget*>(watched);
    if (isMainWindow(widget)) {
        if (type == QEvent::Close) {
            // The filter runs before the window handles its close event, so the snapshot can still
            // say visible, and the window may yet refuse to close.
            presence_->windowWillClose(presenceWindow(widget));
        } else {
            presence_->windowDidBecomeKey(presenceWindow(widget));
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace velmora
