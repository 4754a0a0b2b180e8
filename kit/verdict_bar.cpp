/*
 * Draws bytes per verdict as a row of coloured parts and names the part under the pointer. The
 * byte map becomes positions and widths in segments, which both paint and the tooltip branch of
 * event call with the bar's width, so what is hovered matches what is drawn. No layout is kept:
 * setBytes replaces the map, and the next paint or tooltip computes the parts anew.
 */
#include "kit/verdict_bar.hpp"

#include <algorithm>
#include <cmath>

#include <QHelpEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include "kit/display_text.hpp"
#include "kit/size_text.hpp"
#include "kit/theme.hpp"
#include "kit/verdict_style.hpp"

namespace velmora {

namespace {

constexpr double gap = 1.5;

}  // namespace

VerdictBar::VerdictBar(Bytes bytes, double height, QWidget* parent)
    : QWidget(parent), bytes_(std::move(bytes)), height_(height) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(std::max(1, static_cast<int>(std::ceil(height))));
    setMouseTracking(true);
}

void VerdictBar::setBytes(Bytes bytes) {
    bytes_ = std::move(bytes);
    update();
}

std::vector<VerdictBar::Segment> VerdictBar::segments(const Bytes& bytes, double width) {
    // Summed in double: the sum is only a divisor, and no set of int64 values overflows it.
    double total = 0;
    for (const auto& [verdict, count] : bytes) {
        total += static_cast<double>(count);
    }
    // Keeps the divisor positive even when zero or negative counts bring the sum to 0 or less.
    total = std::max(total, 1.0);
    std::vector<Segment> result;
    double x = 0;
    // Walks allVerdicts rather than the map, so the parts follow that list's order and not the
    // map's key order.
    for (const Insight::Verdict verdict : allVerdicts) {
        const auto it = bytes.find(verdict);
        if (it == bytes.end() || it->second <= 0) {
            continue;
        }
        if (!result.empty()) {
            x += gap;
        }
        // At width 240 with counts 300 and 100, the parts are 300 × 234 / 400 = 175.5 and 58.5
        // wide; the second starts at 177 and ends at 235.5. The minimum of 2 keeps a tiny count
        // visible.
        const double w = std::max(static_cast<double>(it->second) * (width - 6) / total, 2.0);
        result.push_back({verdict, it->second, x, w});
        x += w;
    }
    return result;
}

QString VerdictBar::segmentToolTip(const Segment& segment) {
    return uiText("%1 · %2", {verdictStyle(segment.verdict).title, bytesText(segment.bytes)});
}

void VerdictBar::paint(QPainter& painter, const QRectF& rect, const Bytes& bytes,
                       const QPalette& palette) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double h = rect.height();
    QPainterPath capsule;
    capsule.addRoundedRect(rect, h / 2, h / 2);
    painter.fillPath(capsule, Theme::primary(palette, 0.06));
    // The parts are plain rectangles; the clip gives the outer ones the capsule's round ends and
    // cuts whatever minimum widths push past the right edge of a very narrow bar.
    painter.setClipPath(capsule);
    for (const Segment& segment : segments(bytes, rect.width())) {
        const QRectF part(rect.left() + segment.x, rect.top(), segment.width, h);
        // A single colour's standard gradient: a touch lighter at the top than at the bottom.
        const QColor color = verdictStyle(segment.verdict).color;
        QLinearGradient shade(part.topLeft(), part.bottomLeft());
        shade.setColorAt(0, color.lighter(108));
        shade.setColorAt(1, color.darker(104));
        painter.fillRect(part, shade);
    }
    painter.restore();
}

QSize VerdictBar::sizeHint() const {
    return {240, height()};
}

void VerdictBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, QRectF(0, 0, width(), height_), bytes_, palette());
}

bool VerdictBar::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        // The position is relative to the widget, and paintEvent draws from 0, so it compares
        // directly with the segments' x.
        const double x = help->pos().x();
        for (const Segment& segment : segments(bytes_, width())) {
            if (x >= segment.x && x < segment.x + segment.width) {
                QToolTip::showText(help->globalPos(), plainToolTip(segmentToolTip(segment)), this);
                return true;
            }
        }
        // Over a gap or the bare track no part matches: a tooltip still showing is closed, and the
        // ignored event can pass on to the parent widget.
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QWidget::event(event);
}

}  // namespace velmora
