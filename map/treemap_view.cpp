/*
 * Lays out the focused folder as nested tiles, paints them into one base picture and draws hover
 * and selection outlines over it. The layout is cached by layout version and size, the picture by
 * size and pixel ratio, and both are remade on demand. When the tree changes, `treeChanged` puts
 * the last valid picture aside, and `focusIdentityChanged` uses it up for the transition, so it
 * has to run second. A filter change cross-fades from a copy of the old base instead.
 */
#include "map/treemap_view.hpp"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "kit/motion.hpp"
#include "kit/text_style.hpp"
#include "kit/theme.hpp"
#include "map/cross_fade.hpp"
#include "map/geometry/map_geometry.hpp"
#include "map/map_text.hpp"
#include "model/map_state.hpp"

namespace velmora {
namespace {

QRectF toQt(const MapRect& r) {
    return {r.x, r.y, r.width, r.height};
}

QPainterPath roundedPath(const QRectF& rect, double radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

}  // namespace

TreemapView::TreemapView(MapParts parts, QWidget* parent) : MapView(parts, parent) {
    followMap({&MapState::hoveredChanged, &MapState::selectedChanged},
              {&MapState::colorModeChanged});
    connect(&map(), &MapState::kindFilterChanged, this, [this] {
        // Has to precede the invalidation, because `fadeFilter` takes its copy only while the base
        // is still valid.
        fadeFilter();
        invalidateLayers();
        update();
    });
}

// Lays out again only when the key differs, so painting and hit testing share the same tiles. The
// reference stays good until the next layout or `treeChanged`, both of which empty the list.
const std::vector<TreemapTile>& TreemapView::tiles() const {
    const std::string key = mapLayoutKey(map().layoutVersion(), width(), height());
    if (key != cache_.key) {
        cache_.key = key;
        cache_.tiles.clear();
        // Without a focus the list stays empty, and that result is cached under the key like any
        // other.
        if (const FileNode* focus = map().focus()) {
            layoutTiles(focus->children(), focus->size(), 1, 0, true, cache_.tiles,
                        {0, 0, static_cast<double>(width()), static_cast<double>(height())});
        }
    }
    return cache_.tiles;
}

// Drops the picture but not the layout: a new colour or filter leaves the tiles where they are.
void TreemapView::invalidateLayers() {
    baseValid_ = false;
}

void TreemapView::treeChanged() {
    // A base already marked stale is not taken, so several changes before one paint keep the
    // picture that was last on screen.
    if (baseValid_) {
        previous_ = base_;
    }
    // The tiles point into the tree: a new layout version lays out again.
    cache_.key.clear();
    cache_.tiles.clear();
    invalidateLayers();
    update();
}

void TreemapView::focusIdentityChanged() {
    // With no earlier picture, as before the first paint, the new base simply appears.
    if (previous_.isNull()) {
        return;
    }
    // Moved out rather than copied, so one picture serves one transition.
    outgoing_ = std::exchange(previous_, QImage());
    // Set before the spring's first step, so that a paint in between already shows the old
    // picture.
    transition_ = 0;
    animateSpring(this, "focusTransition", Spring{0.4, 1.0}, 0.0, 1.0,
                  [this](const QVariant& value) {
                      transition_ = value.toDouble();
                      if (transition_ >= 1) {
                          outgoing_ = QImage();
                      }
                      update();
                  });
}

void TreemapView::fadeFilter() {
    if (!baseValid_ || !isVisible() || !animationsEnabled()) {
        return;
    }
    // The copy keeps its pixels, as `ensureBase` assigns a new picture to `base_` instead of
    // painting over this one.
    filterFrom_ = base_;
    animateSpring(this, "filterFade", Spring{0.25, 1.0}, 0.0, 1.0, [this](const QVariant& value) {
        filterFade_ = value.toDouble();
        if (filterFade_ >= 1) {
            // Empties the old picture to end the fade; `paintEvent` then draws the base alone.
            filterFrom_ = QImage();
            fadeScratch_ = QImage();
        }
        update();
    });
}

MapView::Target TreemapView::targetAt(QPointF point) const {
    if (const auto tile = hitTile(tiles(), {point.x(), point.y()})) {
        return {Target::Kind::item, tile->node};
    }
    return {};
}

// Tiles are painted in list order, so a later tile covers an earlier one where they overlap. Hover
// and selection are left out, which lets the picture survive both.
void TreemapView::paintTiles(QPainter& painter) const {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const MapState& m = map();
    const auto filter = m.kindFilter();
    const QFont headerName = scaledFont(11, QFont::Bold);
    const QFont headerSize = scaledFont(11, QFont::Normal);
    const QFont leafName = scaledFont(11, QFont::DemiBold);
    const QFont leafSize = scaledFont(10, QFont::Normal);
    const QFontMetricsF headerNameMetrics(headerName);
    const QFontMetricsF headerSizeMetrics(headerSize);
    const QFontMetricsF leafNameMetrics(leafName);
    const QFontMetricsF leafSizeMetrics(leafSize);
    for (const TreemapTile& tile : tiles()) {
        const FileNode& node = *tile.node;
        const Tint t = m.tint(node, tile.depth, tile.branch);
        // A folder matches as soon as it holds any bytes of the kind, so the folders around a
        // match stay at full strength. A node with zero bytes of it is faded.
        const bool matches = !filter || node.bytesOfKind(*filter) > 0;
        const double alpha = matches ? 1.0 : treemap::fadedOpacity;
        const double radius = treemap::cornerRadius(tile.depth);
        const QRectF r = toQt(tile.rect);
        QLinearGradient fill(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
        fill.setColorAt(0, Theme::hsb(t.hue, t.saturation, t.brightness, alpha));
        // The lower edge is slightly richer and darker, held within range: saturation 0.5 becomes
        // 0.52, and a brightness of 0.05 stops at 0 instead of going negative.
        fill.setColorAt(1, Theme::hsb(t.hue, std::min(t.saturation + 0.02, 1.0),
                                      std::max(t.brightness - 0.1, 0.0), alpha));
        painter.fillPath(roundedPath(r, radius), fill);
        if (tile.hasHeader) {
            painter.fillPath(roundedPath(toQt(treemap::wellRect(tile.rect)), radius - 2),
                             QColor::fromRgbF(0, 0, 0, alpha * treemap::wellOpacity));
        }
        // Faded tiles keep their fill and well but carry no text.
        if (!matches) {
            continue;
        }
        const QColor ink = prefersDarkText(t) ? QColor::fromRgbF(0, 0, 0, 0.75) : QColor(Qt::white);
        if (tile.hasHeader) {
            const QRectF box = toQt(treemap::headerTextRect(tile.rect));
            if (box.width() <= 0) {
                continue;
            }
            const QString size = nodeSizeText(node);
            const double sizeWidth = headerSizeMetrics.horizontalAdvance(size);
            const double gapWidth = headerNameMetrics.horizontalAdvance(QStringLiteral("  "));
            // The size is given its full width first and the name is shortened to what remains: in
            // a box 120 wide, a size of 40 and a gap of 6 leave 74 for the name.
            const QString name = headerNameMetrics.elidedText(
                nodeName(node), Qt::ElideRight, std::max(0.0, box.width() - sizeWidth - gapWidth));
            const double nameWidth = headerNameMetrics.horizontalAdvance(name);
            painter.setPen(ink);
            painter.setFont(headerName);
            painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
            // Starts after the name as drawn, so a short name pulls the size in beside it: a name
            // of 50 and a gap of 6 put it 56 from the left.
            const QRectF sizeBox = box.adjusted(nameWidth + gapWidth, 0, 0, 0);
            if (sizeBox.width() > 0) {
                painter.setFont(headerSize);
                painter.drawText(
                    sizeBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                    headerSizeMetrics.elidedText(size, Qt::ElideRight, sizeBox.width()));
            }
        } else if (treemap::leafShowsText(tile.rect)) {
            const QRectF nameBox = toQt(treemap::leafNameRect(tile.rect));
            const QRectF sizeBox = toQt(treemap::leafSizeRect(tile.rect));
            painter.setPen(ink);
            painter.setFont(leafName);
            painter.drawText(
                nameBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                leafNameMetrics.elidedText(nodeName(node), Qt::ElideRight, nameBox.width()));
            QColor sizeInk = ink;
            // Scales the ink's own alpha rather than replacing it: white goes to 0.85, the dark
            // ink from 0.75 to about 0.64.
            sizeInk.setAlphaF(ink.alphaF() * 0.85);
            painter.setPen(sizeInk);
            painter.setFont(leafSize);
            painter.drawText(
                sizeBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                leafSizeMetrics.elidedText(nodeSizeText(node), Qt::ElideRight, sizeBox.width()));
        }
    }
}

void TreemapView::ensureBase(qreal pixelRatio) {
    // The picture's size counts device pixels, so a view of 400 by 300 at a ratio of 2 is compared
    // with 800 by 600.
    if (baseValid_ && base_.size() == size() * pixelRatio &&
        base_.devicePixelRatio() == pixelRatio) {
        return;
    }
    base_ = makeLayer(size(), pixelRatio);
    QPainter painter(&base_);
    // Rounds the corners of the whole map, whatever tiles lie there.
    painter.setClipPath(roundedPath(rect(), 10));
    paintTiles(painter);
    baseValid_ = true;
}

void TreemapView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const qreal ratio = painter.device()->devicePixelRatioF();
    // Comes before the choice of what to draw, since the transition and the cross-fade both need
    // the new base as their target.
    ensureBase(ratio);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF middle = QRectF(rect()).center();
    const auto drawScaled = [&](const QImage& image, double scale, double opacity) {
        painter.save();
        painter.setOpacity(opacity);
        // Moves the middle to the origin and back around the scaling, so the picture shrinks
        // evenly toward its centre.
        painter.translate(middle);
        painter.scale(scale, scale);
        painter.translate(-middle);
        painter.drawImage(QPointF(0, 0), image);
        painter.restore();
    };
    if (!outgoing_.isNull() && transition_ < 1) {
        const double p = std::clamp(transition_, 0.0, 1.0);
        // The old picture shrinks to 0.97 as it fades while the new one grows from 0.97. Halfway,
        // both are at 0.985 and half opacity.
        drawScaled(outgoing_, 1 - 0.03 * p, 1 - p);
        drawScaled(base_, 0.97 + 0.03 * p, p);
        // Outlines wait for the transition to end, as they would not line up with scaled tiles.
        return;
    }
    // After a resize the kept picture no longer fits the base, and the base is drawn without a
    // fade.
    if (!filterFrom_.isNull() && filterFrom_.size() == base_.size()) {
        drawCrossFade(painter, filterFrom_, base_, filterFade_, fadeScratch_);
    } else {
        painter.drawImage(QPointF(0, 0), base_);
    }
    // Keeps outlines of tiles at the edge within the same rounded corners as the base.
    painter.setClipPath(roundedPath(rect(), 10));
    const FileNode* hovered = map().hovered();
    const FileNode* selected = map().selected();
    if (hovered == nullptr && selected == nullptr) {
        return;
    }
    for (const TreemapTile& tile : tiles()) {
        if (tile.node != hovered && tile.node != selected) {
            continue;
        }
        const QPainterPath outline =
            roundedPath(toQt(tile.rect), treemap::cornerRadius(tile.depth));
        // Two separate tests, since one tile can be both; the selection is then stroked over the
        // white hover line.
        if (tile.node == hovered) {
            painter.strokePath(outline, QPen(Qt::white, 2));
        }
        if (tile.node == selected) {
            QPen pen(Theme::primary(palette(), 0.85), 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
            pen.setMiterLimit(10);
            painter.strokePath(outline, pen);
        }
    }
}

void TreemapView::changeEvent(QEvent* event) {
    // Only the base needs dropping: the outline's colour is read from the palette at each paint.
    if (event->type() == QEvent::PaletteChange) {
        invalidateLayers();
    }
    MapView::changeEvent(event);
}

}  // namespace velmora
