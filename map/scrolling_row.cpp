#include "map/scrolling_row.hpp"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace velmora {

ScrollingRow::ScrollingRow(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
}

double ScrollingRow::maximumOffset() const {
    return std::max(0.0, contentWidth() - width());
}

void ScrollingRow::scrollToEnd() {
    offset_ = maximumOffset();
    update();
}

void ScrollingRow::clampOffset() {
    offset_ = std::clamp(offset_, 0.0, maximumOffset());
    update();
}

void ScrollingRow::paintEvent(QPaintEvent*) {
    const qreal ratio = devicePixelRatioF();
    // Drawn into a picture first, so the mask fades the content and not what lies behind.
    QImage content(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    content.setDevicePixelRatio(ratio);
    content.fill(Qt::transparent);
    {
        QPainter painter(&content);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(-offset_, 0);
        paintContent(painter);
        painter.resetTransform();
        maskContent(painter);
    }
    QPainter painter(this);
    painter.drawImage(0, 0, content);
}

void ScrollingRow::wheelEvent(QWheelEvent* event) {
    const QPoint pixels = event->pixelDelta();
    const QPoint angle = event->angleDelta();
    double delta = 0;
    if (!pixels.isNull()) {
        delta = std::abs(pixels.x()) > std::abs(pixels.y()) ? pixels.x() : pixels.y();
    } else {
        delta = (std::abs(angle.x()) > std::abs(angle.y()) ? angle.x() : angle.y()) / 2.0;
    }
    const double before = offset_;
    offset_ = std::clamp(offset_ - delta, 0.0, maximumOffset());
    if (offset_ != before) {
        update();
        event->accept();
    } else {
        event->ignore();
    }
}

void ScrollingRow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const QPointF point = event->position() + QPointF(offset_, 0);
    const std::vector<QRectF> rects = itemRects();
    for (std::size_t i = 0; i < rects.size(); ++i) {
        if (rects[i].contains(point)) {
            itemClicked(i);
            break;
        }
    }
    event->accept();
}

void ScrollingRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    clampOffset();
}

}  // namespace velmora
