/*
 * Turns the model's segments into cached pictures and puts each paint together from them. A change
 * in the model, the palette or the reveal marks the pictures stale and asks for a repaint; the
 * drawing itself waits for `paintEvent`, where `ensureLayers` remakes what is out of date. The
 * paint then takes one of four routes: kept pictures scaled during a resize, a cross-fade after a
 * filter change, the plain rings, or a separately built hover frame. Each route ends with the
 * centre disc, whose content is painted live.
 */
#include "map/sunburst_view.hpp"

#include <QHideEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

#include "kit/motion.hpp"
#include "kit/theme.hpp"
#include "map/center_disc.hpp"
#include "map/cross_fade.hpp"
#include "map/map_host.hpp"

namespace velmora {

SunburstView::SunburstView(MapHost& model, QWidget* parent) : MapView(model, parent) {
    followModel({&MapHost::hoveredChanged, &MapHost::selectedChanged, &MapHost::focusChanged},
                {&MapHost::segmentsChanged, &MapHost::colorModeChanged});
    connect(&model, &MapHost::kindFilterChanged, this, [this] {
        // The fade must come first: `fadeFilter` copies the rings as they are on screen and gives
        // up once the layers are marked invalid.
        fadeFilter();
        invalidateLayers();
        update();
    });
    // Starts from the subject already in the disc, so that a later signal naming the same node
    // starts no fade.
    discSubject_ = model.hovered() != nullptr ? model.hovered() : model.focus();
    connect(&model, &MapHost::hoveredChanged, this, [this] { fadeDiscOnNewSubject(); });
    connect(&model, &MapHost::focusChanged, this, [this] { fadeDiscOnNewSubject(); });
    settle_.setSingleShot(true);
    settle_.setInterval(settleDelay);
    connect(&settle_, &QTimer::timeout, this, &SunburstView::settleResize);
}

SunburstGeometry SunburstView::geometry() const {
    // The largest square that fits, centred: the geometry of the whole area is the same.
    return SunburstGeometry::forSize(width(), height());
}

void SunburstView::invalidateLayers() {
    layers_.valid = false;
}

// Gathers the state for a single paint. The segments are a view into the model's own list and the
// tint function holds the model by reference, so the result must not be kept past the paint that
// asked for it.
SunburstLayer SunburstView::layer() const {
    SunburstLayer layer;
    layer.segments = model().segments();
    layer.geo = geometry();
    layer.reveal = reveal();
    layer.hovered = model().hovered();
    layer.selected = model().selected();
    layer.filter = model().kindFilter();
    const MapHost& m = model();
    layer.tint = [&m](const SunburstSegment& s) { return m.tint(*s.node, s.depth, s.branch); };
    layer.primary = Theme::primary(palette());
    return layer;
}

// `plain` already holds the tracks and both segment layers, so the labels are all that is added.
// It reads the layers as they stand, so callers need them built first.
QImage SunburstView::ringsPicture() const {
    QImage picture = makeLayer(size(), layers_.pixelRatio);
    QPainter painter(&picture);
    painter.drawImage(QPointF(0, 0), layers_.plain.image());
    painter.drawImage(QPointF(0, 0), layers_.labels.image());
    return picture;
}

void SunburstView::fadeFilter() {
    // Without valid pictures at the present size there is nothing on screen to fade from, and the
    // new filter shows at once.
    if (!layers_.valid || layers_.size != size() || !isVisible() || !animationsEnabled()) {
        return;
    }
    filterFrom_ = ringsPicture();
    // Left empty until the next paint, which fills it after `ensureLayers` has redrawn the rings
    // with the new filter.
    filterTo_ = QImage();
    animateSpring(this, "filterFade", Spring{0.25, 1.0}, 0.0, 1.0, [this](const QVariant& value) {
        filterFade_ = value.toDouble();
        // An empty `filterFrom_` is what sends `paintEvent` back to its usual routes.
        if (filterFade_ >= 1) {
            filterFrom_ = QImage();
            filterTo_ = QImage();
            fadeScratch_ = QImage();
        }
        update();
    });
}

// Tests the point against the geometry of the current size, not against pixels. It therefore also
// holds while scaled pictures are shown, as `paintScaled` puts the rings where this geometry has
// them.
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

// Works in two stages. A new size, pixel ratio or cleared `tracks` remakes what depends on size
// and palette, then clears `valid` so that the second stage follows. With `valid` merely cleared,
// the second stage alone redraws the segments and labels, reusing the shade, tracks and disc.
void SunburstView::ensureLayers(const SunburstLayer& layer, qreal pixelRatio) {
    bool fresh = false;  // made transparent just now
    if (layers_.size != size() || layers_.pixelRatio != pixelRatio || layers_.tracks.isNull()) {
        fresh = true;
        // The hover's pictures (dimmed, frame) are made when something is first hovered: a
        // resize should not pay for them.
        layers_.dimmed.clear();
        layers_.frame.clear();
        for (LayerImage* image : {&layers_.faded, &layers_.matching, &layers_.labels,
                                  &layers_.plain, &layers_.shade, &layers_.tracks}) {
            image->reset(size(), pixelRatio);
        }
        SunburstLayer::paintShade(layers_.shade.image(), layer.geo);
        SunburstLayer::paintTracks(layers_.tracks.image(), layer.geo, layer.primary);
        // The square around the disc, from a whole device pixel so that it is copied unshifted.
        const double side = std::max(layer.geo.centerDiscSide(), 0.0) + 4;
        // Rounds down in device pixels and converts back: a left edge at 148.3 with a ratio of 2
        // becomes floor(296.6) / 2 = 148.
        layers_.discOrigin =
            QPointF(std::floor((layer.geo.center.x - side / 2) * pixelRatio) / pixelRatio,
                    std::floor((layer.geo.center.y - side / 2) * pixelRatio) / pixelRatio);
        // Rounded up so the square is not cut short: a side of 104.2 gives a picture 105 wide. The
        // 4 added above leaves room for the shift caused by rounding the origin.
        layers_.disc = makeLayer(QSize(1, 1) * static_cast<int>(std::ceil(side)), pixelRatio);
        {
            QPainter painter(&layers_.disc);
            // The disc is painted in the view's coordinates; this shift brings it into the small
            // picture.
            painter.translate(-layers_.discOrigin);
            paintCenterDiscSurface(painter, layer.geo, palette());
        }
        layers_.size = size();
        layers_.pixelRatio = pixelRatio;
        layers_.valid = false;
    }
    if (layers_.valid) {
        return;
    }
    ++layerBuilds_;
    // Pictures reset above are already transparent. Kept ones still hold the last build, which
    // would show through the new one.
    if (!fresh) {
        for (LayerImage* image :
             {&layers_.faded, &layers_.matching, &layers_.labels, &layers_.plain}) {
            image->image().fill(Qt::transparent);
        }
    }
    {
        QPainter painter(&layers_.faded.image());
        layer.drawFaded(painter, layers_.shade.image());
    }
    {
        QPainter painter(&layers_.matching.image());
        layer.drawMatching(painter, layers_.shade.image());
    }
    {
        QPainter painter(&layers_.labels.image());
        painter.setRenderHint(QPainter::TextAntialiasing);
        layer.drawLabels(painter);
    }
    {
        QPainter painter(&layers_.plain.image());
        // Replaces the old pixels outright with the tracks; the segments are then blended over
        // them.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPointF(0, 0), layers_.tracks.image());
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.drawImage(QPointF(0, 0), layers_.faded.image());
        painter.drawImage(QPointF(0, 0), layers_.matching.image());
    }
    layers_.valid = true;
    // `dimmed` is composed from the layers just redrawn, so it is stale too. It is remade at the
    // next paint with something hovered.
    layers_.dimmedValid = false;
}

// The subject is the hovered node, or the focus when nothing is hovered. Moving the pointer off
// the rings while the focus itself was hovered therefore changes nothing and starts no fade.
void SunburstView::fadeDiscOnNewSubject() {
    const MapHost& m = model();
    const void* subject = m.hovered() != nullptr ? m.hovered() : m.focus();
    if (subject == discSubject_) {
        return;
    }
    // Recorded even when no animation follows, so a change made while hidden is not faded in
    // later.
    discSubject_ = subject;
    if (!animationsEnabled() || !isVisible()) {
        discFade_ = 1;
        return;
    }
    // A quick spring, so the disc keeps up with a pointer running over the rings.
    animateSpring(this, "discContent", Spring{0.18, 0.85}, 0.0, 1.0, [this](const QVariant& value) {
        // Keeps the value a valid opacity should the spring run past its end.
        discFade_ = std::clamp(value.toDouble(), 0.0, 1.0);
        update();
    });
}

void SunburstView::paintDisc(QPainter& painter, const SunburstLayer& layer) {
    painter.drawImage(layers_.discOrigin, layers_.disc);
    painter.save();
    painter.setOpacity(discFade_);
    paintCenterDiscContent(painter, model(), layer.geo, palette());
    painter.restore();
}

void SunburstView::settleResize() {
    settle_.stop();
    // Makes `canScaleLayers` refuse once, so the next paint builds the pictures at full size and
    // clears the flag.
    settleDue_ = true;
    update();
}

void SunburstView::resizeEvent(QResizeEvent* event) {
    MapView::resizeEvent(event);
    // The settling waits for the size to hold still.
    if (settle_.isActive()) {
        // Starting a running timer counts the delay from zero again. The first start is left to
        // `paintEvent`, when it shows a scaled picture.
        settle_.start();
    }
}

// Scaling is for a change of size alone. Stale layers, a new pixel ratio or cleared tracks need a
// real build, even in the middle of a drag.
bool SunburstView::canScaleLayers(qreal pixelRatio) const {
    return !settleDue_ && layers_.valid && !layers_.tracks.isNull() &&
           layers_.pixelRatio == pixelRatio && layers_.size != size() && !layers_.size.isEmpty();
}

void SunburstView::paintScaled(QPainter& painter, const SunburstLayer& layer) {
    // The rings' radii all follow the outer one, so scaling about the centre by the ratio of the
    // outer radii puts every ring where the new geometry (and its hit test) has it.
    const auto kept = SunburstGeometry::forSize(layers_.size.width(), layers_.size.height());
    // With outer radii of 160 kept and 200 now, the scale is 1.25: a point 40 right of the kept
    // centre lands 50 right of the new one.
    const double scale = layer.geo.outerRadius / kept.outerRadius;
    const auto scaled = [&](const auto& draw) {
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.translate(layer.geo.center.x, layer.geo.center.y);
        painter.scale(scale, scale);
        painter.translate(-kept.center.x, -kept.center.y);
        draw();
        painter.restore();
    };
    scaled([&] { painter.drawImage(QPointF(0, 0), layers_.plain.image()); });
    // Drawn unscaled, since `layer` already has the new geometry, and between the two scaled
    // passes so that the labels stay on top. The other rings are not dimmed here.
    layer.drawHoverAndSelection(painter);
    scaled([&] {
        painter.drawImage(QPointF(0, 0), layers_.labels.image());
        painter.drawImage(layers_.discOrigin, layers_.disc);
    });
    painter.save();
    painter.setOpacity(discFade_);
    // The content is painted at the new size rather than stretched. `paintDisc` would not do, as
    // it places the disc's surface unscaled.
    paintCenterDiscContent(painter, model(), layer.geo, palette());
    painter.restore();
}

void SunburstView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const qreal ratio = painter.device()->devicePixelRatioF();
    const SunburstLayer current = layer();
    // Making every picture at each step of a drag would make each step wait for all of them.
    if (canScaleLayers(ratio)) {
        // A repaint for another reason, such as hover, must not put off the settling; a further
        // resize alone restarts the delay.
        if (!settle_.isActive()) {
            settle_.start();
        }
        paintScaled(painter, current);
        return;
    }
    settleDue_ = false;
    ensureLayers(current, ratio);
    if (!filterFrom_.isNull()) {
        // Hover frames wait for the quarter of a second the filter takes to fade.
        if (filterTo_.isNull() || filterTo_.size() != filterFrom_.size()) {
            filterTo_ = ringsPicture();
        }
        // If the size changed before the second picture was taken, the two cannot be blended, and
        // the paint goes on as if no fade were running.
        if (filterTo_.size() == filterFrom_.size()) {
            drawCrossFade(painter, filterFrom_, filterTo_, filterFade_, fadeScratch_);
            current.drawHoverAndSelection(painter);
            paintDisc(painter, current);
            return;
        }
    }
    if (current.hovered == nullptr) {
        painter.drawImage(QPointF(0, 0), layers_.plain.image());
        current.drawHoverAndSelection(painter);
        painter.drawImage(QPointF(0, 0), layers_.labels.image());
        paintDisc(painter, current);
        return;
    }
    // Empty before the first hover, and again after `ensureLayers` has cleared both for a new
    // size, ratio or palette.
    if (layers_.dimmed.isNull()) {
        layers_.dimmed.reset(size(), ratio);
        layers_.frame.reset(size(), ratio);
        layers_.dimmedValid = false;
    }
    if (!layers_.dimmedValid) {
        QPainter p(&layers_.dimmed.image());
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QPointF(0, 0), layers_.tracks.image());
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.drawImage(QPointF(0, 0), layers_.faded.image());
        // Applies to the matching segments alone; the tracks and the faded segments above keep the
        // strength they have.
        p.setOpacity(0.55);
        p.drawImage(QPointF(0, 0), layers_.matching.image());
        layers_.dimmedValid = true;
    }
    {
        // The frame is put together apart from the window, so the lifted segment's resting place
        // can be cleared to nothing.
        QPainter p(&layers_.frame.image());
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QPointF(0, 0), layers_.dimmed.image());
        if (const auto resting = current.hoveredRestingPath()) {
            p.setRenderHint(QPainter::Antialiasing);
            // Clear erases to transparent whatever the colour given, so the window's background
            // shows where the segment lay.
            p.setCompositionMode(QPainter::CompositionMode_Clear);
            p.fillPath(*resting, Qt::black);
        }
        // Clear would otherwise stay in force and the lifted segment and labels would erase too.
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        current.drawHoverAndSelection(p);
        p.drawImage(QPointF(0, 0), layers_.labels.image());
    }
    painter.drawImage(QPointF(0, 0), layers_.frame.image());
    paintDisc(painter, current);
}

void SunburstView::showEvent(QShowEvent* event) {
    MapView::showEvent(event);
    // `shown_` stays set through a hide by the window system, so coming back from one replays
    // nothing.
    if (!shown_) {
        shown_ = true;
        if (opened_) {
            replayRevealAfterPaint(0.8, 0.9);
        } else {
            opened_ = true;
            replayReveal(0.8, 0.9);
        }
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

// Clearing `tracks` is what makes `ensureLayers` run its first stage at an unchanged size; marking
// the layers invalid would redraw the segments but keep the old tracks and disc.
void SunburstView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) {
        // The tracks and the disc follow the palette too.
        layers_.tracks.clear();
        invalidateLayers();
    }
    MapView::changeEvent(event);
}

// How far the rings are open is drawn into the pictures, so each step of the reveal needs them
// built again.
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

// The square around the circle of the inner radius: a centre of (200, 150) and a radius of 40 give
// a square from (160, 110), 80 on a side.
QRectF SunburstView::centerArea() const {
    const SunburstGeometry geo = geometry();
    const double r = geo.innerRadius;
    return {geo.center.x - r, geo.center.y - r, 2 * r, 2 * r};
}

}  // namespace velmora
