#pragma once

#include <QTimer>
#include <QWidget>

#include "widget/disk_entry.hpp"
#include "widget/disk_widget_view.hpp"

namespace velmora {

// The desktop widget's window: frameless, translucent, a tool window that stays below other
// windows where the window manager allows it. It asks the provider for a timeline when shown and
// again at each timeline's reload date. Dragging moves it; its context menu closes it, and a closed
// widget announces `closed`: as a tool window it never counts as the program's last window, so
// the program ends on that signal rather than lingering without a window.
class DiskWidgetWindow : public QWidget {
    Q_OBJECT

  public:
    DiskWidgetWindow(DiskWidgetFamily family, DiskProvider provider, QWidget* parent = nullptr);

    // Lists the volumes again now and schedules the next reload.
    void reload();
    const DiskWidgetView& view() const { return *view_; }

  signals:
    void closed();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    DiskProvider provider_;
    DiskWidgetView* view_;
    QTimer reloadTimer_;
};

}  // namespace velmora
