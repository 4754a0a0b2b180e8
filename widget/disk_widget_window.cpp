/*
 * Shows the provider's first timeline entry in a child view and keeps it fresh. The constructor
 * runs the first reload, and each reload arms the single-shot timer for the next, so the cycle
 * sustains itself. Input handlers only move or close the window.
 */
#include "widget/disk_widget_window.hpp"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <chrono>

#include "platform/localized.hpp"

namespace velmora {

DiskWidgetWindow::DiskWidgetWindow(DiskWidgetFamily family, DiskProvider provider, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint),
      provider_(std::move(provider)),
      view_(new DiskWidgetView(family, this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(QString::fromUtf8(localized("Disk Space")));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    setFixedSize(diskWidgetSize(family));
    reloadTimer_.setSingleShot(true);
    connect(&reloadTimer_, &QTimer::timeout, this, &DiskWidgetWindow::reload);
    reload();
}

void DiskWidgetWindow::reload() {
    const Date now = std::chrono::system_clock::now();
    DiskTimeline timeline = provider_.timeline();
    // An empty timeline leaves the previous entry on screen.
    if (!timeline.entries.empty()) {
        view_->setEntry(std::move(timeline.entries.front()));
    }
    const auto wait =
        std::chrono::duration_cast<std::chrono::milliseconds>(timeline.reloadAfter - now);
    // A date already past gives a negative wait, raised here to 1000 ms so reloads can't spin; one
    // 5 s ahead waits about 5000 ms. Restarting replaces any pending timeout.
    reloadTimer_.start(std::max<std::chrono::milliseconds>(wait, std::chrono::seconds(1)));
}

void DiskWidgetWindow::mousePressEvent(QMouseEvent* event) {
    // The window system takes over the drag, which needs a native window handle.
    if (event->button() == Qt::LeftButton && windowHandle() != nullptr) {
        windowHandle()->startSystemMove();
        return;
    }
    QWidget::mousePressEvent(event);
}

void DiskWidgetWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // An ignored event leaves the window open, so nothing is announced.
    if (event->isAccepted()) {
        emit closed();
    }
}

void DiskWidgetWindow::contextMenuEvent(QContextMenuEvent* event) {
    // A menu of its own that goes when it closes: no loop of its own runs under the window.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(QString::fromUtf8(localized("Close")), this, &QWidget::close);
    menu->popup(event->globalPos());
}

}  // namespace velmora
