/*
 * Turns a subclass's item rectangles into a scrollable, clickable strip. offset_ is the content
 * coordinate at the widget's left edge, so painting subtracts it and hit testing adds it;
 * scrolling by wheel, key or resize clamps it to 0..maximumOffset(). Rectangles are asked for anew
 * at each use, so keyItem_ can point past a row that got shorter and is checked or clamped before
 * it is used.
 */
#include "map/scrolling_row.hpp"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

#include "kit/clear_image.hpp"
#include "kit/focus_ring.hpp"

namespace velmora {

ScrollingRow::ScrollingRow(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

// Content of 500 in a row of 300 gives 200; content that fits gives 0, which also keeps the bounds
// of the std::clamp calls in order.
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
    QImage content = clearImage(size() * ratio, ratio);
    {
        // The block ends this painter before the picture is drawn onto the widget.
        QPainter painter(&content);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(-offset_, 0);
        paintContent(painter);
        // The mask works in widget coordinates; with the scroll shift still on, it would travel
        // with the content.
        painter.resetTransform();
        maskContent(painter);
    }
    QPainter painter(this);
    painter.drawImage(0, 0, content);
    const std::vector<QRectF> rects = itemRects();
    if (hasFocus() && keyItem_ < rects.size()) {
        // Drawn after the mask, so the ring is not faded; it is cut to the widget because its
        // 2-point margin can reach outside.
        const QRectF ring = rects[keyItem_].translated(-offset_, 0).adjusted(-2, -2, 2, 2);
        paintFocusRing(painter, ring.intersected(QRectF(rect())), ring.height() / 2, palette());
    }
}

void ScrollingRow::keyPressEvent(QKeyEvent* event) {
    const std::size_t count = itemRects().size();
    if (count == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    // The count is at least 1 here, so count - 1 cannot wrap around.
    keyItem_ = std::min(keyItem_, count - 1);
    switch (event->key()) {
        case Qt::Key_Left:
            keyItem_ = keyItem_ > 0 ? keyItem_ - 1 : 0;
            break;
        case Qt::Key_Right:
            keyItem_ = std::min(keyItem_ + 1, count - 1);
            break;
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            itemClicked(keyItem_);
            event->accept();
            return;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
    reveal(keyItem_);
    update();
    event->accept();
}

void ScrollingRow::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // The ring comes back to the item it was on, or the last one when the row got shorter.
    const std::size_t count = itemRects().size();
    keyItem_ = count > 0 ? std::min(keyItem_, count - 1) : 0;
    reveal(keyItem_);
    update();
}

void ScrollingRow::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

// Moves the least distance that leaves 4 points beside the item: in a row of 300 at offset 0, an
// item from 280 to 350 gives 54. It does not repaint, so callers follow it with update().
void ScrollingRow::reveal(std::size_t index) {
    const std::vector<QRectF> rects = itemRects();
    if (index >= rects.size()) {
        return;
    }
    const QRectF item = rects[index];
    if (item.left() - 4 < offset_) {
        offset_ = item.left() - 4;
    } else if (item.right() + 4 > offset_ + width()) {
        offset_ = item.right() + 4 - width();
    }
    offset_ = std::clamp(offset_, 0.0, maximumOffset());
}

// The larger axis wins, so a plain vertical wheel scrolls sideways too. Without pixel deltas the
// angle is halved: 120 moves the row 60 points.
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
        // At either end the event is ignored, so a scrolling parent can take it.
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

// A wider row has a smaller maximum offset, which the old offset may exceed.
void ScrollingRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    clampOffset();
}

}  // namespace velmora
