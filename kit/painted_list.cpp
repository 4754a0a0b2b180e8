#include "kit/painted_list.hpp"

#include <algorithm>

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include "kit/focus_ring.hpp"
#include "kit/theme.hpp"

namespace velmora {

QRect RowStack::rowRect(int index, int width) const {
    return {0, index * pitch + inset, width, rowHeight};
}

int RowStack::bandAt(int y, int count) const {
    if (y < 0 || pitch <= 0) {
        return -1;
    }
    const int row = y / pitch;
    return row < count ? row : -1;
}

std::pair<int, int> RowStack::rowsMeeting(const QRect& exposed, int count) const {
    if (pitch <= 0) {
        return {0, -1};
    }
    return {std::max(0, exposed.top() / pitch), std::min(count - 1, exposed.bottom() / pitch)};
}

void paintRowHighlight(QPainter& painter, const QRectF& area, const RowState& state,
                       const RowHighlight& look, const QPalette& palette) {
    QColor fill;
    if (state.selected) {
        fill = look.solidSelection ? Theme::accent(palette)
                                   : Theme::withOpacity(Theme::accent(palette), 0.18);
    } else if (state.pressed) {
        fill = Theme::primary(palette, look.pressedOpacity);
    } else if (state.hovered) {
        fill = Theme::primary(palette, look.hoverOpacity);
    }
    if (fill.isValid()) {
        QPainterPath shape;
        shape.addRoundedRect(area, look.radius, look.radius);
        painter.fillPath(shape, fill);
    }
    if (state.focused) {
        paintFocusRing(painter, area.adjusted(-1, 0, 1, 0), look.radius + 1, palette);
    }
}

PaintedList::PaintedList(RowStack stack, QWidget* parent) : QWidget(parent), stack_(stack) {
    setMouseTracking(true);
}

void PaintedList::setRowCount(int count) {
    rowCount_ = count;
    hoveredRow_ = -1;
    setFixedHeight(stack_.height(count));
    updateGeometry();
    update();
}

void PaintedList::hoveredRowChanged(int /*before*/, int /*now*/) {
    update();
}

void PaintedList::setHoveredRow(int row) {
    if (row == hoveredRow_) {
        return;
    }
    const int before = hoveredRow_;
    hoveredRow_ = row;
    hoveredRowChanged(before, row);
}

void PaintedList::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto [first, last] = stack_.rowsMeeting(event->rect(), rowCount_);
    for (int i = first; i <= last; ++i) {
        const QRect rect = rowRect(i);
        // A band's gap may be exposed while its row is not.
        if (rect.intersects(event->rect())) {
            paintRow(painter, rect, i);
        }
    }
}

void PaintedList::mouseMoveEvent(QMouseEvent* event) {
    setHoveredRow(rowAt(event->position().toPoint()));
}

void PaintedList::leaveEvent(QEvent* event) {
    setHoveredRow(-1);
    QWidget::leaveEvent(event);
}

}  // namespace velmora
