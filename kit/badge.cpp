/*
 * Draws a capsule holding a symbol and a title, and sizes widgets to fit it. One static
 * measurement serves both the size hints and the painting, so the two agree, and the static
 * painter can draw a badge without a widget. The verdict and safety badges only choose a style;
 * measuring and painting stay in the base class.
 */
#include "kit/badge.hpp"

#include <cmath>

#include <QFontMetricsF>
#include <QPainter>

#include "kit/symbol_table.hpp"
#include "kit/text_style.hpp"
#include "kit/theme.hpp"

namespace velmora {

namespace {

constexpr double horizontalPadding = 8;
constexpr double verticalPadding = 4;
constexpr double iconGap = 4;

QFont badgeFont() {
    return textFont(TextStyle::caption, QFont::DemiBold);
}

// Needs a font sized in pixels: QFont reports a pixel size of -1 when the size was set in points.
double symbolSize(const QFont& font) {
    return font.pixelSize() * 1.2;
}

}  // namespace

CapsuleBadge::CapsuleBadge(VerdictStyle style, QWidget* parent)
    : QWidget(parent), style_(std::move(style)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSizeF CapsuleBadge::idealSize(const VerdictStyle& style) {
    const QFont font = badgeFont();
    const QFontMetricsF metrics(font);
    const double icon = symbolSize(font);
    const double width =
        horizontalPadding * 2 + icon + iconGap + metrics.horizontalAdvance(style.title);
    // The taller of text and symbol decides: with metrics 15 high and a symbol of 14.4, the height
    // is 4 * 2 + 15 = 23.
    const double height = verticalPadding * 2 + std::max(metrics.height(), icon);
    return {std::ceil(width), std::ceil(height)};
}

void CapsuleBadge::paint(QPainter& painter, QPointF topLeft, const VerdictStyle& style) {
    const QSizeF size = idealSize(style);
    const QRectF rect(topLeft, size);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::withOpacity(style.color, 0.13));
    painter.drawRoundedRect(rect, size.height() / 2, size.height() / 2);

    const QFont font = badgeFont();
    const double icon = symbolSize(font);
    const QRectF iconRect(rect.left() + horizontalPadding, rect.center().y() - icon / 2, icon,
                          icon);
    drawSymbol(painter, iconRect, style.symbol, icon, style.color);
    painter.setFont(font);
    painter.setPen(style.color);
    // What remains between the icon gap and the right padding is the title's advance plus the
    // fraction gained by rounding the width up.
    const QRectF textRect(iconRect.right() + iconGap, rect.top(),
                          rect.right() - horizontalPadding - iconRect.right() - iconGap,
                          rect.height());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, style.title);
    painter.restore();
}

QSize CapsuleBadge::sizeHint() const {
    return idealSize(style_).toSize();
}

QSize CapsuleBadge::minimumSizeHint() const {
    return sizeHint();
}

void CapsuleBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QSizeF size = idealSize(style_);
    // Centres the capsule if the widget is given a size other than its ideal one.
    paint(painter, QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), style_);
}

VerdictBadge::VerdictBadge(Insight::Verdict verdict, QWidget* parent)
    : CapsuleBadge(verdictStyle(verdict), parent) {}

SafetyBadge::SafetyBadge(Suggestion::Safety safety, QWidget* parent)
    : CapsuleBadge(safetyStyle(safety), parent) {}

}  // namespace velmora
