#pragma once

#include <QWidget>

#include "widget/disk_entry.hpp"

namespace velmora {

// The two sizes of the desktop widget.
enum class DiskWidgetFamily { small, medium };

// The logical size of each family, in points.
QSize diskWidgetSize(DiskWidgetFamily family);

// Paints one entry in a family: the dark rounded background, the gauge of the first volume and,
// in the medium size, up to three rows with bars. All content is white. Paints nothing but the
// background for an entry without volumes.
void paintDiskWidget(QPainter& painter, const QRectF& frame, DiskWidgetFamily family,
                     const DiskEntry& entry);

// A widget that shows one entry; it only paints.
class DiskWidgetView : public QWidget {
    Q_OBJECT

  public:
    explicit DiskWidgetView(DiskWidgetFamily family, QWidget* parent = nullptr);

    void setEntry(DiskEntry entry);
    const DiskEntry& entry() const { return entry_; }
    DiskWidgetFamily family() const { return family_; }

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    DiskWidgetFamily family_;
    DiskEntry entry_;
};

}  // namespace velmora
