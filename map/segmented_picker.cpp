/*
 * Lays out, paints and operates a row of segments with one chosen. segmentRects() is the shared
 * geometry: painting, the focus ring and clicks use it, and its widths come from segmentWidth(),
 * which also feeds the size hint, so the picker asks for the room it then fills. Keyboard and
 * mouse choices go through choose(), which calls back; setCurrent() changes the same index
 * silently.
 */
#include "map/segmented_picker.hpp"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "kit/focus_ring.hpp"
#include "kit/symbol_table.hpp"
#include "kit/text_style.hpp"
#include "kit/theme.hpp"

namespace velmora {
namespace {

constexpr double inset = 2;
constexpr double paddingX = 10;
constexpr double symbolGap = 5;

// A segment without a symbol keeps its title when compact, since it would otherwise be blank.
QString shownTitle(const SegmentedPicker::Segment& segment, bool compact) {
    return compact && !segment.symbol.empty() ? QString() : segment.title;
}

QFont segmentFont() {
    return textFont(TextStyle::body, QFont::Medium);
}

}  // namespace

// With a fixed size policy a layout goes by sizeHint(), so whatever changes the hint must call
// updateGeometry(), as setCompact() does.
SegmentedPicker::SegmentedPicker(std::vector<Segment> segments, QWidget* parent)
    : QWidget(parent), segments_(std::move(segments)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

// The index is not checked against the segments; one outside them, such as -1, leaves no segment
// raised and no focus ring.
void SegmentedPicker::setCurrent(int index) {
    if (index != current_) {
        current_ = index;
        update();
    }
}

void SegmentedPicker::setCompact(bool compact) {
    if (compact != compact_) {
        compact_ = compact;
        updateGeometry();
        update();
    }
}

// The symbol takes a square as high as the font. With a title 30 wide and a font height of 16, the
// width is 30 + 20 + 16 + 5 = 71, or 36 when compact.
double SegmentedPicker::segmentWidth(const Segment& segment, bool compact) const {
    const QFontMetricsF metrics(segmentFont());
    const QString title = shownTitle(segment, compact);
    double width = metrics.horizontalAdvance(title) + 2 * paddingX;
    if (!segment.symbol.empty()) {
        width += metrics.height() + (title.isEmpty() ? 0 : symbolGap);
    }
    return width;
}

std::vector<QRectF> SegmentedPicker::segmentRects() const {
    std::vector<QRectF> rects;
    double natural = 0;
    for (const Segment& segment : segments_) {
        // The natural widths are summed first because the share of spare room depends on their
        // total. Two segments totalling 196 in a picker 220 wide get (220 - 4 - 196) / 2 = 10 more
        // each; in a picker too narrow the share is 0 and the last segments run past the right
        // edge.
        natural += segmentWidth(segment, compact_);
    }
    // Extra width, when the picker is stretched, is shared out evenly.
    const double extra = segments_.empty()
                             ? 0
                             : std::max(0.0, (width() - 2 * inset - natural) /
                                                 static_cast<double>(segments_.size()));
    double x = inset;
    for (const Segment& segment : segments_) {
        const double w = segmentWidth(segment, compact_) + extra;
        rects.emplace_back(x, inset, w, height() - 2 * inset);
        x += w;
    }
    return rects;
}

int SegmentedPicker::naturalWidth(bool compact) const {
    double width = 2 * inset;
    for (const Segment& segment : segments_) {
        width += segmentWidth(segment, compact);
    }
    // Rounded up, so that a fraction of a point does not cut into the last segment.
    return static_cast<int>(std::ceil(width));
}

QSize SegmentedPicker::sizeHint() const {
    const double height = QFontMetricsF(segmentFont()).height() + 10 + 2 * inset;
    return {naturalWidth(compact_), static_cast<int>(std::ceil(height))};
}

void SegmentedPicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colors = palette();
    // Half a point in from the edge keeps the antialiased border of the track inside the widget.
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = 7;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::primary(colors, 0.07));
    painter.drawRoundedRect(track, radius, radius);
    const std::vector<QRectF> rects = segmentRects();
    const QFont font = segmentFont();
    const QFontMetricsF metrics(font);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const bool chosen = static_cast<int>(i) == current_;
        if (chosen) {
            painter.setPen(QPen(Theme::primary(colors, 0.10), 0.5));
            painter.setBrush(Theme::isDarkAppearance(colors) ? Theme::primary(colors, 0.18)
                                                             : Theme::controlBackground(colors));
            // The radius shrinks by the inset, 7 - 2 = 5, so the raised segment's corners run
            // parallel to the track's.
            painter.drawRoundedRect(rects[i], radius - inset, radius - inset);
        }
        const QColor ink = chosen ? Theme::primary(colors) : Theme::secondary(colors);
        const Segment& segment = segments_[i];
        const QString title = shownTitle(segment, compact_);
        // This is the width from segmentWidth() without the padding; symbol and title are centred
        // as one block, also when the segment was stretched.
        double contentWidth = metrics.horizontalAdvance(title);
        if (!segment.symbol.empty()) {
            contentWidth += metrics.height() + (title.isEmpty() ? 0 : symbolGap);
        }
        double x = rects[i].center().x() - contentWidth / 2;
        if (!segment.symbol.empty()) {
            const double size = metrics.height();
            drawSymbol(painter, QRectF(x, rects[i].center().y() - size / 2, size, size),
                       segment.symbol, size, ink);
            x += size + symbolGap;
        }
        painter.setFont(font);
        painter.setPen(ink);
        painter.drawText(QRectF(x, rects[i].top(), contentWidth, rects[i].height()),
                         Qt::AlignLeft | Qt::AlignVCenter, title);
    }
    if (hasFocus() && current_ >= 0 && static_cast<std::size_t>(current_) < rects.size()) {
        paintFocusRing(painter, rects[static_cast<std::size_t>(current_)].adjusted(-1, -1, 1, 1),
                       radius - inset + 1, colors);
    }
}

// At the first or last segment an arrow key changes nothing and calls nobody, but is still
// accepted and so does not reach the parent. Other keys go to the base class.
void SegmentedPicker::keyPressEvent(QKeyEvent* event) {
    const int count = static_cast<int>(segments_.size());
    if (event->key() == Qt::Key_Left && current_ > 0) {
        choose(current_ - 1);
    } else if (event->key() == Qt::Key_Right && current_ + 1 < count) {
        choose(current_ + 1);
    } else if (event->key() != Qt::Key_Left && event->key() != Qt::Key_Right) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void SegmentedPicker::choose(int index) {
    // Set before the callback runs, so a callback that reads current() sees the new choice.
    current_ = index;
    update();
    if (choose_) {
        choose_(current_);
    }
}

void SegmentedPicker::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const std::vector<QRectF> rects = segmentRects();
    for (std::size_t i = 0; i < rects.size(); ++i) {
        // A click on the segment already chosen does not call back.
        if (rects[i].contains(event->position()) && static_cast<int>(i) != current_) {
            choose(static_cast<int>(i));
            return;
        }
    }
}

}  // namespace velmora
