#include "map/sunburst_view.hpp"

#include <QHideEvent>
#include <QPaintEvent>
#include <QPainter>

#include "kit/theme.hpp"
#include "map/center_disc.hpp"
#include "model/app_model.hpp"

namespace velmora {

SunburstView::SunburstView(AppModel& model, QWidget* parent) : MapView(model, parent) {
    const auto redraw = [this] { update(); };
    const auto relayer = [this] {
        invalidateLayers();
        update();
    };
    connect(&model, &AppModel::hoveredChanged, this, redraw);
    connect(&model, &AppModel::selectedChanged, this, redraw);
    connect(&model, &AppModel::focusChanged, this, redraw);
    connect(&model, &AppModel::segmentsChanged, this, relayer);
    connect(&model, &AppModel::kindFilterChanged, this, relayer);
    connect(&model, &AppModel::colorModeChanged, this, relayer);
}

SunburstGeometry SunburstView::geometry() const {
    // The largest square that fits, centred: the geometry of the whole area is the same.
    return SunburstGeometry::forSize(width(), height());
}

void SunburstView::invalidateLayers() {
    layers_.valid = false;
}

SunburstLayer SunburstView::layer() const {
    SunburstLayer layer;
    layer.segments = model().segments();
    layer.geo = geometry();
    layer.reveal = reveal();
    layer.hovered = model().hovered();
    layer.selected = model().selected();
    layer.filter = model().kindFilter();
    const AppModel& m = model();
    layer.tint = [&m](const SunburstSegment& s) { return m.tint(*s.node, s.depth, s.branch); };
    layer.primary = Theme::primary(palette());
    return layer;
}

MapView::Target SunburstView::targetAt(QPointF point) const {
    const auto hit = geometry().hitTest({point.x(), point.y()}, model().segments());
    switch (hit.kind) {
        case SunburstGeometry::Hit::Kind::segment:
            return {Target::Kind::item, hit.segment.node};
        case SunburstGeometry::Hit::Kind::center:
            return {Target::Kind::center, nullptr};
        case SunburstGeometry::Hit::Kind::none:
            break;
    }
    return {};
}

void SunburstView::ensureLayers(const SunburstLayer& layer, qreal pixelRatio) {
    bool fresh = false;  // made transparent just now
    if (layers_.size != size() || layers_.pixelRatio != pixelRatio || layers_.tracks.isNull()) {
        fresh = true;
        layers_ = Layers{};
        layers_.shade = SunburstLayer::makeShade(layer.geo, size(), pixelRatio);
        // The hover's pictures (dimmed, frame) are made when something is first hovered: a
        // resize should not pay for them.
        for (QImage* image : {&layers_.faded, &layers_.matching, &layers_.labels, &layers_.plain,
                              &layers_.tracks, &layers_.disc}) {
            *image = makeLayer(size(), pixelRatio);
        }
        {
            QPainter painter(&layers_.tracks);
            SunburstLayer::drawTracks(painter, layer.geo, layer.primary);
        }
        {
            QPainter painter(&layers_.disc);
            paintCenterDiscSurface(painter, layer.geo, palette());
        }
        layers_.size = size();
        layers_.pixelRatio = pixelRatio;
    }
    if (layers_.valid) {
        return;
    }
    if (!fresh) {
        for (QImage* image : {&layers_.faded, &layers_.matching, &layers_.labels, &layers_.plain}) {
            image->fill(Qt::transparent);
        }
    }
    {
        QPainter painter(&layers_.faded);
        layer.drawFaded(painter, layers_.shade);
    }
    {
        QPainter painter(&layers_.matching);
        layer.drawMatching(painter, layers_.shade);
    }
    {
        QPainter painter(&layers_.labels);
        painter.setRenderHint(QPainter::TextAntialiasing);
        layer.drawLabels(painter);
    }
    {
        QPainter painter(&layers_.plain);
        painter.drawImage(QPointF(0, 0), layers_.tracks);
        painter.drawImage(QPointF(0, 0), layers_.faded);
        painter.drawImage(QPointF(0, 0), layers_.matching);
    }
    layers_.valid = true;
    layers_.dimmedValid = false;
}

void SunburstView::paintDisc(QPainter& painter, const SunburstLayer& layer) {
    // Only the square around the disc: the rest of the picture is transparent.
    const double side = layer.geo.centerDiscSide() + 2;
    const QRectF around(layer.geo.center.x - side / 2, layer.geo.center.y - side / 2, side, side);
    const qreal ratio = layers_.disc.devicePixelRatio();
    painter.drawImage(around, layers_.disc,
                      QRectF(around.topLeft() * ratio, around.size() * ratio));
    paintCenterDiscContent(painter, model(), layer.geo, palette());
}

void SunburstView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const qreal ratio = painter.device()->devicePixelRatioF();
    const SunburstLayer current = layer();
    ensureLayers(current, ratio);
    if (current.hovered == nullptr) {
        painter.drawImage(QPointF(0, 0), layers_.plain);
        current.drawHoverAndSelection(painter);
        painter.drawImage(QPointF(0, 0), layers_.labels);
        paintDisc(painter, current);
        return;
    }
    if (layers_.dimmed.isNull()) {
        layers_.dimmed = makeLayer(size(), ratio);
        layers_.frame = makeLayer(size(), ratio);
        layers_.dimmedValid = false;
    }
    if (!layers_.dimmedValid) {
        layers_.dimmed.fill(Qt::transparent);
        QPainter p(&layers_.dimmed);
        p.drawImage(QPointF(0, 0), layers_.tracks);
        p.drawImage(QPointF(0, 0), layers_.faded);
        p.setOpacity(0.55);
        p.drawImage(QPointF(0, 0), layers_.matching);
        layers_.dimmedValid = true;
    }
    {
        // The frame is put together apart from the window, so the lifted segment's resting place
        // can be cleared to nothing.
        QPainter p(&layers_.frame);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QPointF(0, 0), layers_.dimmed);
        if (const auto resting = current.hoveredRestingPath()) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setCompositionMode(QPainter::CompositionMode_Clear);
            p.fillPath(*resting, Qt::black);
        }
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        current.drawHoverAndSelection(p);
        p.drawImage(QPointF(0, 0), layers_.labels);
    }
    painter.drawImage(QPointF(0, 0), layers_.frame);
    paintDisc(painter, current);
}

void SunburstView::showEvent(QShowEvent* event) {
    MapView::showEvent(event);
    if (!shown_) {
        shown_ = true;
        replayReveal(0.8, 0.9);
    }
}

void SunburstView::hideEvent(QHideEvent* event) {
    MapView::hideEvent(event);
    // Shown again in place of another screen, the rings open again; a window that comes back
    // from the taskbar shows them as they were.
    if (!event->spontaneous()) {
        shown_ = false;
    }
}

void SunburstView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) {
        // The tracks and the disc follow the palette too.
        layers_.tracks = QImage();
        invalidateLayers();
    }
    MapView::changeEvent(event);
}

void SunburstView::revealChanged() {
    invalidateLayers();
    update();
}

void SunburstView::focusIdentityChanged() {
    replayReveal(0.8, 0.9);
}

void SunburstView::treeChanged() {
    invalidateLayers();
    update();
}

}  // namespace velmora
