/*
 * Draws the middle of the sunburst: a translucent disc, and on it a centred stack of symbol, name,
 * size and sometimes a footer. The stack describes the hovered node, or the focused one when
 * nothing is hovered. Its sizes derive from the inner radius; the name and size are shrunk to fit,
 * the stack's height is measured, and the parts are then drawn downward with one running y. The
 * surface has to be painted before the content, or it would cover it.
 */
#include "map/center_disc.hpp"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <vector>

#include "kit/display_text.hpp"
#include "kit/item_symbol.hpp"
#include "kit/percent_text.hpp"
#include "kit/surface_style.hpp"
#include "kit/symbol_table.hpp"
#include "kit/text_style.hpp"
#include "kit/theme.hpp"
#include "map/geometry/sunburst_geometry.hpp"
#include "map/map_text.hpp"
#include "model/map_state.hpp"

namespace velmora {

void paintCenterDiscSurface(QPainter& painter, const SunburstGeometry& geo,
                            const QPalette& palette) {
    const double side = geo.centerDiscSide();
    // Negated so that NaN is turned away along with zero and negative sides.
    if (!(side > 0)) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The window colour at 0.75 under the kit's glass surface, with its faint rim.
    const QRectF disc(geo.center.x - side / 2, geo.center.y - side / 2, side, side);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::withOpacity(Theme::windowBackground(palette), 0.75));
    painter.drawEllipse(disc);
    paintGlassBackground(painter, disc, SurfaceShape::circle(), palette);
    painter.restore();
}

void paintCenterDiscContent(QPainter& painter, const MapState& map, const SunburstGeometry& geo,
                            const QPalette& palette) {
    const double R = geo.innerRadius;
    const QPointF c(geo.center.x, geo.center.y);
    const double side = geo.centerDiscSide();
    if (!(side > 0)) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const FileNode* focus = map.focus();
    const FileNode* node = map.hovered() != nullptr ? map.hovered() : focus;
    if (node == nullptr) {
        painter.restore();
        return;
    }
    const double padding = 0.2 * R;
    const double spacing = 0.04 * R;
    // The floor of 1 leaves a positive width to fit text into when the padding takes up the whole
    // side.
    const double width = std::max(1.0, side - 2 * padding);

    const double symbolSize = 0.2 * R;
    const QString name = nodeName(*node);
    const QString size = nodeSizeText(*node);
    // The floors hold on small discs: at R = 50 the name's 0.11 × R would be 5.5, so 11 is used;
    // at R = 200 it is 22.
    const double namePoints = std::max(11.0, 0.11 * R);
    const double sizePoints = std::max(14.0, 0.18 * R);
    // The fonts follow the desktop's size, the disc does not: where a word of the name or the
    // size is wider than the disc, both shrink together, no smaller than 60 % of the design's
    // size, rather than cut a word or spill over the rings.
    const double shrink =
        shrinkToFit({widestWordWidth(name, scaledFont(namePoints, QFont::DemiBold)),
                     QFontMetricsF(scaledFont(sizePoints, QFont::Bold)).horizontalAdvance(size)},
                    width, leastLabelScale(0.6, QGuiApplication::font()));
    const QFont nameFont = scaledFont(namePoints * shrink, QFont::DemiBold);
    QFont sizeFont = scaledFont(sizePoints * shrink, QFont::Bold);
    sizeFont.setStyleHint(QFont::SansSerif);

    enum class Footer { none, back, share };
    Footer footer = Footer::none;
    QString footerText;
    QFont footerFont;
    // Only a focus with a parent has somewhere to go back to, so the topmost node shows no hint.
    if (map.hovered() == nullptr && focus != nullptr && focus->parent() != nullptr) {
        footer = Footer::back;
        footerText = uiText("Click to go back");
        footerFont = scaledFont(std::max(9.0, 0.075 * R));
    } else if (focus != nullptr && focus != node && focus->size() >= 1) {
        // Reached when the hovered node is not the focus itself. A focus size of at least 1 keeps
        // the division below defined; a node of size 30 in a focus of 120 gives 0.25.
        footer = Footer::share;
        footerText =
            percentText(static_cast<double>(node->size()) / static_cast<double>(focus->size()), 1);
        footerFont = scaledFont(std::max(10.0, 0.09 * R));
    }

    // Measure the stack, then centre it in the disc.
    const QFontMetricsF sizeMetrics(sizeFont);
    // Without a painter this call only measures. Name, font, width and line limit must equal those
    // of the drawing call below, or the stack is centred by a wrong height.
    const double nameHeight = drawWrappedText(nullptr, name, nameFont, {}, width, 2);
    // Each term matches a step of y further down; a part added or resized there must change here
    // too. At R = 100 the symbol takes 24 and each spacing 4.
    double height = symbolSize * 1.2 + spacing + nameHeight + spacing + sizeMetrics.height();
    const QFontMetricsF footerMetrics(footerFont);
    if (footer != Footer::none) {
        height += spacing + footerMetrics.height();
    }
    double y = c.y() - height / 2;
    const QColor primary = Theme::primary(palette);
    const Tint tint = map.nodeTint(*node);
    drawSymbol(painter, QRectF(c.x() - width / 2, y, width, symbolSize * 1.2), itemSymbol(*node),
               symbolSize, Theme::hsb(tint.hue, tint.saturation, tint.brightness));
    y += symbolSize * 1.2 + spacing;
    painter.setPen(primary);
    drawWrappedText(&painter, name, nameFont, QPointF(c.x(), y), width, 2);
    y += nameHeight + spacing;
    painter.setFont(sizeFont);
    // Twice the usable width, centred on the disc, so a size still too wide when the shrinking
    // reaches its limit stays centred and has room.
    painter.drawText(QRectF(c.x() - width, y, 2 * width, sizeMetrics.height()),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, size);
    y += sizeMetrics.height() + spacing;
    if (footer != Footer::none) {
        painter.setPen(Theme::secondary(palette));
        painter.setFont(footerFont);
        const QString& text = footerText;
        if (footer == Footer::back) {
            // Qt reports a pixel size of -1 for a font set in points; the symbol then takes 0.8 of
            // the line height.
            const double glyph =
                footerFont.pixelSize() > 0 ? footerFont.pixelSize() : footerMetrics.height() * 0.8;
            const double textWidth = footerMetrics.horizontalAdvance(text);
            // Symbol, a gap of 3 and text are centred as one unit: a glyph of 10 and a text of 87
            // make 100, so the symbol starts 50 left of the centre.
            const double total = glyph + 3 + textWidth;
            const double left = c.x() - total / 2;
            drawSymbol(painter, QRectF(left, y, glyph, footerMetrics.height()), "arrow.uturn.up",
                       glyph, Theme::secondary(palette));
            // The box is 2 wider than the measured text, so rounding does not clip its last
            // letter.
            painter.drawText(QRectF(left + glyph + 3, y, textWidth + 2, footerMetrics.height()),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
        } else {
            painter.drawText(QRectF(c.x() - width, y, 2 * width, footerMetrics.height()),
                             Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, text);
        }
    }
    painter.restore();
}

}  // namespace velmora
