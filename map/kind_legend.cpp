/*
 * Draws one pill per file kind and turns a click on a pill into a new kind filter on the map.
 * Signals from the map lead to `rebuild`, which refills `chips_`; nothing else is stored, and each
 * rectangle is worked out from `chips_` when asked for. Layout heights, size hints, painting and
 * the fade all go through `rectsFor`, so they agree as long as they use the same width. Rectangles
 * and chips are matched by index alone, so their order must stay the same.
 */
#include "map/kind_legend.hpp"

#include <QLinearGradient>
#include <QSizePolicy>

#include <QPainter>
#include <limits>

#include "kit/display_text.hpp"
#include "kit/flow_layout.hpp"
#include "kit/size_text.hpp"
#include "kit/text_style.hpp"
#include "kit/theme.hpp"
#include "map/map_text.hpp"
#include "model/map_state.hpp"
#include "model/node_tint.hpp"

namespace velmora {
namespace {

constexpr double chipSpacing = 8;
constexpr double lineSpacing = 8;
constexpr double paddingX = 11;
constexpr double paddingY = 6;
constexpr double dotSize = 10;
constexpr double innerSpacing = 6;
constexpr double trailingRoom = 24;
constexpr double fadeLength = 28;

// Measuring and painting both take the title from here, so the room kept for it fits the string
// that is drawn.
QString kindTitle(FileKind kind) {
    return QString::fromUtf8(title(kind));
}

// Adds up the same steps by which `paintContent` moves its x; a change to one needs the same
// change in the other. A title 40 wide and a byte text 50 wide give 11 + 10 + 6 + 40 + 6 + 50 + 11
// = 134.
double chipWidth(const LegendChip& chip, const QFontMetricsF& metrics) {
    return paddingX + dotSize + innerSpacing + metrics.horizontalAdvance(kindTitle(chip.kind)) +
           innerSpacing + metrics.horizontalAdvance(bytesText(chip.bytes)) + paddingX;
}

}  // namespace

KindLegend::KindLegend(MapState& map, QWidget* parent) : ScrollingRow(parent), map_(map) {
    setObjectName(QStringLiteral("kindLegend"));
    // As tall as its rows need at the width it gets; the map below takes what is left.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The layout's version rises when the focus's contents change in place (items moved to
    // the Trash), so the chips and their sizes follow what is left. A new tree comes with a new
    // focus.
    refresh_.followRebuild(&map_, &MapState::focusChanged, &MapState::kindFilterChanged,
                           &MapState::layoutVersionChanged);
    // The signals only report later changes, so the first set of chips is fetched here.
    refresh();
}

void KindLegend::refresh() {
    refresh_.rebuildNow();
}

void KindLegend::rebuild() {
    chips_ = legendChips(map_.focus(), map_.kindFilter());
    setVisible(!chips_.empty());
    // Other chips can need another number of rows, so the layout has to ask for the height again.
    updateGeometry();
    // Must follow the new `chips_`: narrower content can leave the old scroll offset past its end.
    clampOffset();
}

// `FlowLayout::rows` decides which chips share a row and how far down it lies; only x is built up
// here. Widths 100 and 60 on one row put the second chip at x = 108, after the gap of 8.
std::vector<QRectF> KindLegend::chipRects(const std::vector<double>& widths, double height,
                                          double width) {
    std::vector<QSizeF> sizes;
    sizes.reserve(widths.size());
    for (const double w : widths) {
        sizes.emplace_back(w, height);
    }
    // Sized up front because the rows hand back indices: each rectangle is written to its chip's
    // own place, which keeps the result parallel to `widths`.
    std::vector<QRectF> rects(widths.size());
    for (const FlowLayout::Row& row : FlowLayout::rows(sizes, chipSpacing, lineSpacing, width)) {
        double x = 0;
        for (const int index : row.indices) {
            const auto i = static_cast<std::size_t>(index);
            rects[i] = QRectF(x, 1 + row.y, widths[i], height);
            x += widths[i] + chipSpacing;
        }
    }
    return rects;
}

// The font must be the one `paintContent` draws with, or the texts would not fit their boxes. A
// font 16 high gives chips of 16 + 2 * 6 = 28.
std::vector<QRectF> KindLegend::rectsFor(double width) const {
    const QFontMetricsF metrics(textFont(TextStyle::callout));
    std::vector<double> widths;
    widths.reserve(chips_.size());
    for (const LegendChip& chip : chips_) {
        widths.push_back(chipWidth(chip, metrics));
    }
    return chipRects(widths, metrics.height() + 2 * paddingY, width);
}

std::vector<QRectF> KindLegend::itemRects() const {
    return rectsFor(width());
}

double KindLegend::contentWidth() const {
    // The rightmost edge is searched over all rows, since the last chip may sit on a short row.
    // With a width of 200, a chip 230 wide makes the content 230 + 24 = 254, while chips that all
    // fit add nothing.
    double right = 0;
    for (const QRectF& rect : itemRects()) {
        right = std::max(right, rect.right());
    }
    // Room to scroll the last chip clear of the fade, only where a chip overflows the row.
    return right > width() ? right + trailingRoom : right;
}

// Lays the chips out for the asked width, not the current one, so a layout can try widths before
// it settles. One row of chips 28 high ends at 29 and gives 30; rounding up keeps a fractional
// font height from being cut.
int KindLegend::heightForWidth(int width) const {
    double bottom = 0;
    for (const QRectF& rect : rectsFor(width)) {
        bottom = std::max(bottom, rect.bottom());
    }
    // 1 below the last row as above the first.
    return static_cast<int>(std::ceil(bottom + 1));
}

QSize KindLegend::sizeHint() const {
    // All chips on one row.
    double right = 0;
    // An infinite width never forces a wrap, so the largest right edge is the length of the single
    // row.
    for (const QRectF& rect : rectsFor(std::numeric_limits<double>::infinity())) {
        right = std::max(right, rect.right());
    }
    const QFontMetricsF metrics(textFont(TextStyle::callout));
    return {static_cast<int>(std::ceil(right)),
            static_cast<int>(std::ceil(metrics.height() + 2 * paddingY + 2))};
}

// A minimum width of 0 lets the window get narrower than the chips, which then wrap.
QSize KindLegend::minimumSizeHint() const {
    return {0, sizeHint().height()};
}

void KindLegend::paintContent(QPainter& painter) {
    const QFont font = textFont(TextStyle::callout);
    const QFontMetricsF metrics(font);
    const std::vector<QRectF> rects = itemRects();
    const QPalette& colors = palette();
    painter.setFont(font);
    for (std::size_t i = 0; i < chips_.size(); ++i) {
        const LegendChip& chip = chips_[i];
        const QRectF rect = rects[i];
        const Tint tint = kindTint(chip.kind);
        const QColor a = Theme::hsb(tint.hue, tint.saturation, tint.brightness);
        // The lower end of the dot's gradient is a little more saturated and darker. The limits
        // keep both values in range: a brightness of 0.05 ends at 0, not at -0.07.
        const QColor b = Theme::hsb(tint.hue, std::min(1.0, tint.saturation + 0.024),
                                    std::max(0.0, tint.brightness - 0.12));
        // Applies to all that is drawn for this chip, its fill, dot and texts alike, so a dimmed
        // chip fades as a whole.
        painter.setOpacity(chip.opacity);
        const double radius = rect.height() / 2;
        painter.setPen(Qt::NoPen);
        painter.setBrush(chip.isSelected ? Theme::withOpacity(a, 0.22)
                                         : Theme::primary(colors, 0.05));
        painter.drawRoundedRect(rect, radius, radius);
        if (chip.isSelected) {
            // Stroked inside the edge.
            const QRectF inner = rect.adjusted(0.6, 0.6, -0.6, -0.6);
            // The pen is centred on a path inset by 0.6, half its width of 1.2, so the outer edge
            // of the stroke meets the edge of the chip.
            painter.setPen(QPen(a, 1.2));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(inner, inner.height() / 2, inner.height() / 2);
        }
        double x = rect.left() + paddingX;
        // The gradient's ends are in the painter's coordinates, not the dot's, so it is made anew
        // for each chip at that chip's height.
        QLinearGradient dotFill(0, rect.center().y() - dotSize / 2, 0,
                                rect.center().y() + dotSize / 2);
        dotFill.setColorAt(0, a);
        dotFill.setColorAt(1, b);
        painter.setPen(Qt::NoPen);
        painter.setBrush(dotFill);
        painter.drawEllipse(QRectF(x, rect.center().y() - dotSize / 2, dotSize, dotSize));
        x += dotSize + innerSpacing;
        const QString name = kindTitle(chip.kind);
        painter.setPen(Theme::primary(colors));
        painter.drawText(QRectF(x, rect.top(), metrics.horizontalAdvance(name), rect.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, name);
        x += metrics.horizontalAdvance(name) + innerSpacing;
        const QString bytes = bytesText(chip.bytes);
        painter.setPen(Theme::secondary(colors));
        painter.drawText(QRectF(x, rect.top(), metrics.horizontalAdvance(bytes), rect.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, bytes);
    }
    // The last chip may have been a dimmed one; its opacity must not carry over to later drawing
    // with this painter.
    painter.setOpacity(1);
}

// In a row 200 wide the fade starts at 172. A chip from 150 to 230 crosses the end and pulls the
// start back to 150; one from 190 leaves it at 172, and one that begins left of the row gives 0.
// In a row narrower than the fade the start is 0, which also keeps the bounds of the clamp in
// order.
double KindLegend::fadeStart(const std::vector<QRectF>& chips, double offset, double width) {
    double start = std::max(0.0, width - fadeLength);
    for (const QRectF& chip : chips) {
        const double left = chip.left() - offset;
        if (left < width && chip.right() - offset > width) {
            start = std::clamp(left, 0.0, start);
        }
    }
    return start;
}

void KindLegend::maskContent(QPainter& painter) {
    if (maximumOffset() <= 0) {
        return;  // every chip shows whole
    }
    const double start = fadeStart(itemRects(), offset(), width());
    QLinearGradient fade(start, 0, width(), 0);
    fade.setColorAt(0, Qt::black);
    fade.setColorAt(1, Qt::transparent);
    // This mode multiplies what is already painted by the alpha of the fill, so only the
    // gradient's alpha counts and its black never shows. The content must therefore be painted
    // first.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.fillRect(QRectF(start, 0, width() - start, height()), fade);
}

// Only the map is changed here. Its `kindFilterChanged` signal leads back to `rebuild`, which
// marks and dims the chips.
void KindLegend::itemClicked(std::size_t index) {
    if (index < chips_.size()) {
        map_.setKindFilter(filterAfterClick(chips_[index].kind, map_.kindFilter()));
    }
}

}  // namespace velmora
