/*
 * Shows the focused folder as an orbit and decides, for each paint, what can be copied from kept
 * pictures and what is drawn afresh. layout() is the root of the cached state: it recomputes when
 * the map's layout version or the widget's size changes and drops the label texts, background and
 * sprites with it. While the orbit opens, the whole frame is painted directly; once open,
 * background and bodies come from the caches, and a ticker repaints just the areas the moons
 * sweep. Tree, palette and reveal changes clear the caches they make stale.
 */
#include "map/orbit_view.hpp"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHideEvent>
#include <QLocale>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

#include "kit/display_text.hpp"
#include "kit/motion.hpp"
#include "kit/size_text.hpp"
#include "kit/symbol_table.hpp"
#include "kit/text_style.hpp"
#include "kit/theme.hpp"
#include "map/geometry/orbit_drawing.hpp"
#include "map/map_text.hpp"
#include "model/map_state.hpp"

namespace velmora {
namespace {

constexpr int frameMilliseconds = 34;  // at most 30 frames a second

}  // namespace

OrbitView::OrbitView(MapParts parts, Clock clock, QWidget* parent)
    : MapView(parts, parent),
      clock_(std::move(clock)),
      layout_(OrbitLayout::empty()),
      ticker_(*this, frameMilliseconds, [this] { nextFrame(); }) {
    followMap({&MapState::hoveredChanged, &MapState::selectedChanged},
              {&MapState::colorModeChanged, &MapState::focusChanged});
    // Remembered from the start because the change signal arrives when the map already holds the
    // new filter, and the fade needs the old one.
    shownFilter_ = map().kindFilter();
    connect(&map(), &MapState::kindFilterChanged, this, [this] {
        // The planets fade to the new filter's strength in a quarter of a second.
        previousFilter_ = shownFilter_;
        shownFilter_ = this->map().kindFilter();
        animateSpring(this, "filterFade", Spring{0.25, 1.0}, 0.0, 1.0,
                      [this](const QVariant& value) {
                          filterFade_ = value.toDouble();
                          update();
                      });
    });
}

// Const but not passive: a call may replace the layout and empty every cache that depends on it.
// The sprites are indexed by planet and the moon pictures keyed by node, so none of them may
// outlive the layout they were made for. Without a focus the layout is empty.
const OrbitLayout& OrbitView::layout() const {
    const std::string key = mapLayoutKey(map().layoutVersion(), width(), height());
    if (key != key_) {
        key_ = key;
        const FileNode* focus = map().focus();
        layout_ = focus != nullptr ? OrbitLayout::compute(*focus, width(), height())
                                   : OrbitLayout::empty();
        labels_ = measureOrbitLabels(layout_);
        background_ = QImage();
        sprites_.clear();
        moonSprites_.clear();
    }
    return layout_;
}

// Taken from the clock, not counted in frames, so late or skipped frames do not slow the moons,
// and targetAt looks for them where the clock puts them now, even if the last paint is older.
double OrbitView::spinNow() const {
    return orbitSpin(secondsSinceReferenceDate(clock_()));
}

// Drops the pictures but keeps the layout and label texts. The next still paint finds `sprites_`
// at the wrong size and sets up its slots again.
void OrbitView::invalidateLayers() {
    background_ = QImage();
    sprites_.clear();
    moonSprites_.clear();
}

void OrbitView::treeChanged() {
    // The layout and the sprites point into the tree.
    key_.clear();
    // Both this and the key must be reset before updateTimer, which calls layout() and may compute
    // the new one straight away. With the old key left in place, layout() could take the empty
    // layout for a current one.
    layout_ = OrbitLayout::empty();
    labels_.clear();
    invalidateLayers();
    update();
    updateTimer();
}

void OrbitView::focusIdentityChanged() {
    replayReveal(0.9, 0.82);
}

void OrbitView::revealChanged() {
    // The pictures are made for an open orbit. Dropping them while it opens makes the first still
    // frame paint them anew.
    if (reveal() < 1) {
        invalidateLayers();
    }
    update();
    updateTimer();
}

// A snapshot for one paint. It borrows `layout_` and the map state instead of copying them, so it
// must not be kept beyond the paint it was made for.
OrbitLayer OrbitView::layer() const {
    OrbitLayer layer;
    layer.layout = &layout();
    layer.reveal = reveal();
    layer.spin = spinNow();
    layer.hovered = map().hovered();
    layer.selected = map().selected();
    layer.filter = map().kindFilter();
    layer.previousFilter = previousFilter_;
    layer.filterProgress = filterFade_;
    layer.dark = Theme::isDarkAppearance(palette());
    const MapState& m = map();
    layer.tint = [&m](const OrbitPlanet& planet) { return m.tint(*planet.node, 1, planet.index); };
    layer.primary = Theme::primary(palette());
    layer.secondary = Theme::secondary(palette());
    if (const std::optional<QRectF> note = noteRect()) {
        layer.note = {note->x(), note->y(), note->width(), note->height()};
    }
    return layer;
}

QString OrbitView::noteText() const {
    const OrbitLayout& l = layout();
    if (l.hiddenCount < 1) {
        return {};
    }
    return uiPlural(l.hiddenCount, "+ %1 smaller item \u00B7 %2", "+ %1 smaller items \u00B7 %2",
                    {bytesText(l.hiddenBytes)});
}

// Where paintOverlays writes the note, so that planet labels avoid it. Font and margins must match
// those used there. In a 600 × 400 view the room ends at (590, 390), so a text of 120 × 15 starts
// at (470, 375).
std::optional<QRectF> OrbitView::noteRect() const {
    const QString text = noteText();
    if (text.isEmpty()) {
        return std::nullopt;
    }
    const QFontMetricsF metrics(textFont(TextStyle::caption, QFont::Medium));
    const QRectF room = QRectF(rect()).adjusted(10, 10, -10, -10);
    const double width = std::min(metrics.horizontalAdvance(text), room.width());
    return QRectF(room.right() - width, room.bottom() - metrics.height(), width, metrics.height());
}

// Planets and moons both count as items; the sun stands for the focus itself and is reported as
// the center, without a node.
MapView::Target OrbitView::targetAt(QPointF point) const {
    const auto hit = layout().hitTest({point.x(), point.y()}, spinNow());
    switch (hit.kind) {
        case OrbitLayout::Hit::Kind::planet:
        case OrbitLayout::Hit::Kind::moon:
            return {Target::Kind::item, hit.node()};
        case OrbitLayout::Hit::Kind::sun:
            return {Target::Kind::center, nullptr};
        case OrbitLayout::Hit::Kind::none:
            break;
    }
    return {};
}

void OrbitView::paintOverlays(QPainter& painter) const {
    const OrbitLayout& l = layout();
    const FileNode* focus = map().focus();
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (focus != nullptr && l.sunRadius > 0) {
        // The sun label: the focus's name and size, and an up arrow when it can go up.
        const double r = l.sunRadius;
        // The text gets 1.8 radii less a margin of 0.12 on either side, that is 1.56 radii: 78
        // points for a sun of radius 50. The lower limit of 1 keeps the width positive for a tiny
        // sun.
        const double side = 1.8 * r;
        const double inner = std::max(1.0, side - 2 * 0.12 * r);
        const QString name = nodeName(*focus);
        const QString size = nodeSizeText(*focus);
        // Both sizes follow the sun but have a floor: at a radius of 50 the name would be 8.5 and
        // is raised to 11, the figure 7.5 and is raised to 10.
        const double namePoints = std::max(0.17 * r, 11.0);
        const double sizePoints = std::max(0.15 * r, 10.0);
        // The fonts follow the desktop's size, the sun does not: where a word of the name or the
        // figure is wider than the sun, both shrink together, no smaller than 60 % of the
        // design's size, rather than cut a word or the figure.
        const double shrink = shrinkToFit(
            {widestWordWidth(name, scaledFont(namePoints, QFont::Bold)),
             QFontMetricsF(scaledFont(sizePoints, QFont::DemiBold)).horizontalAdvance(size)},
            inner, leastLabelScale(0.6, QGuiApplication::font()));
        const QFont nameFont = scaledFont(namePoints * shrink, QFont::Bold);
        const QFont sizeFont = scaledFont(sizePoints * shrink, QFont::DemiBold);
        const double arrow = std::max(0.11 * r, 9.0);
        const bool canGoUp = focus->parent() != nullptr;
        const double spacing = 0.04 * r;
        // Called without a painter just for the height, which must be known before the stack of
        // name, size and arrow can be centred. The later call with the painter has to use the same
        // font and width.
        const double nameHeight = drawWrappedText(nullptr, name, nameFont, {}, inner, 2);
        const double sizeHeight = QFontMetricsF(sizeFont).height();
        double height = nameHeight + spacing + sizeHeight;
        if (canGoUp) {
            // The gap and the extra 2 points are added to `y` again below; the two sums must agree
            // or the stack sits off centre. For a radius of 100 this adds 4 + 2 + 13.2 = 19.2.
            height += spacing + 2 + arrow * 1.2;
        }
        const QPointF c(l.center.x, l.center.y);
        double y = c.y() - height / 2;
        const QColor ink = QColor::fromRgbF(0, 0, 0, 0.72);
        painter.setPen(ink);
        drawWrappedText(&painter, name, nameFont, QPointF(c.x(), y), inner, 2);
        y += nameHeight + spacing;
        // A figure still wider than the sun shrinks further on its own rather than be cut.
        const QFont sizeShown = fittedFont(sizeFont, size, inner, 0.6);
        painter.setFont(sizeShown);
        painter.drawText(QRectF(c.x() - inner / 2, y, inner, sizeHeight),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                         QFontMetricsF(sizeShown).elidedText(size, Qt::ElideRight, inner));
        y += sizeHeight + spacing + 2;
        if (canGoUp) {
            drawSymbol(painter, QRectF(c.x() - arrow, y, 2 * arrow, arrow * 1.2), "arrow.uturn.up",
                       arrow, ink);
        }
    }
    if (l.hiddenCount >= 1) {
        const QString text = noteText();
        const QFont font = textFont(TextStyle::caption, QFont::Medium);
        painter.setFont(font);
        painter.setPen(Theme::secondary(palette()));
        painter.drawText(QRectF(rect()).adjusted(10, 10, -10, -10),
                         Qt::AlignRight | Qt::AlignBottom | Qt::TextSingleLine, text);
    }
    painter.restore();
}

void OrbitView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const qreal ratio = painter.device()->devicePixelRatioF();
    // Comes first because it calls layout(), which may empty the caches and renew `labels_`.
    // Checking the pictures before that could show those of the previous layout.
    const OrbitLayer current = layer();
    const bool still = reveal() >= 1;
    if (still) {
        // Painted again when the widget's size or the screen's pixel ratio no longer matches, as
        // after a move to another screen.
        if (background_.isNull() || background_.devicePixelRatio() != ratio ||
            background_.size() != size() * ratio) {
            background_ = makeLayer(size(), ratio);
            QPainter p(&background_);
            current.drawBackground(p, size());
        }
        painter.drawImage(QPointF(0, 0), background_);
    } else {
        current.drawBackground(painter, size());
    }
    const OrbitLayout& l = layout();
    // The sprite lookup below indexes by planet without a check, so there must be one entry per
    // planet before drawPlanets runs.
    if (still && (spritesRatio_ != ratio || sprites_.size() != l.planets.size())) {
        sprites_.assign(l.planets.size(), {});
        moonSprites_.clear();
        spritesRatio_ = ratio;
    }
    const auto sprite = [&](const OrbitPlanet& planet, double scale) -> QImage {
        if (!still) {
            return {};
        }
        // Each planet has two slots, one at normal scale and one enlarged, so moving the pointer
        // on and off a planet does not paint its body again each time.
        auto& slot = sprites_[static_cast<std::size_t>(planet.index)][scale > 1 ? 1 : 0];
        if (slot.isNull()) {
            slot = current.makeSprite(planet, scale, ratio);
        }
        return slot;
    };
    const auto moonSprite = [&](const OrbitPlanet& planet, std::size_t moon,
                                double radius) -> QImage {
        if (!still) {
            return {};
        }
        // Keyed by the moon and whether it is drawn larger (hovered).
        const FileNode* node = planet.moons[moon].node;
        const bool large = radius > planet.moons[moon].radius;
        // Looking up a new key inserts a null picture, which the next check fills.
        QImage& slot = moonSprites_[{node, large}];
        if (slot.isNull() || slot.devicePixelRatio() != ratio) {
            slot = current.makeMoonSprite(planet, radius, ratio);
        }
        return slot;
    };
    current.drawPlanets(painter, size(), sprite, moonSprite, labels_);
    // Skipped when the repainted part touches neither the sun nor the bottom strip, as for many
    // moon frames. Where it does touch them, the background and planets have just covered the
    // text, so it has to be painted again.
    if (event->region().intersects(overlayArea())) {
        paintOverlays(painter);
    }
}

// Must cover everything paintOverlays draws, or text there would be wiped by a partial repaint. It
// is kept as two separate pieces, so a moon between the sun and the strip does not count as
// touching them.
QRegion OrbitView::overlayArea() const {
    const OrbitLayout& l = layout();
    QRegion area(QRect(0, height() - 40, width(), 40));  // the count of smaller items
    area +=
        QRectF(l.center.x - l.sunRadius, l.center.y - l.sunRadius, 2 * l.sunRadius, 2 * l.sunRadius)
            .toAlignedRect();
    return area;
}

void OrbitView::nextFrame() {
    // During the opening the planets, the ring and the sun all change, so the whole widget is
    // repainted.
    if (reveal() < 1) {
        update();
        return;
    }
    // Once the orbit is open only the moons move: the rest of the picture stays as it is.
    QRegion moving;
    for (const MapRect& sweep : orbit::moonSweeps(layout())) {
        moving += QRectF(sweep.x, sweep.y, sweep.width, sweep.height).toAlignedRect();
    }
    update(moving);
}

// Brings the ticker in line with the current state, so it can be called after any change. A hidden
// view counts as still, and so does an orbit without moons: its opening is repainted by
// revealChanged alone.
void OrbitView::updateTimer() {
    bool moving = false;
    if (isVisible()) {
        // Moons turn for ever once they show; nothing else moves after the opening.
        const auto& planets = layout().planets;
        const bool hasMoons = std::any_of(planets.begin(), planets.end(),
                                          [](const OrbitPlanet& p) { return !p.moons.empty(); });
        moving = hasMoons && reveal() > 0.6;
    }
    // Slow moons need fewer frames: each frame moves them by about half a point.
    const int interval = reveal() < 1 ? frameMilliseconds : orbit::moonFrameMilliseconds(layout());
    ticker_.setInterval(interval);
    // Wanted only: while the window is covered or minimised the ticker itself stays still.
    if (moving && !ticker_.isWanted()) {
        ticker_.start();
    } else if (!moving && ticker_.isWanted()) {
        ticker_.stop();
    }
}

void OrbitView::showEvent(QShowEvent* event) {
    MapView::showEvent(event);
    // `shown_` stays set when the window was merely minimised, so coming back from there does not
    // replay the opening. `opened_` tells the first opening from later ones, which wait for a
    // paint before they start.
    if (!shown_) {
        shown_ = true;
        if (opened_) {
            replayRevealAfterPaint(0.9, 0.82);
        } else {
            opened_ = true;
            replayReveal(0.9, 0.82);
        }
    }
    updateTimer();
}

void OrbitView::hideEvent(QHideEvent* event) {
    MapView::hideEvent(event);
    // Shown again in place of another screen, the orbit opens again; a window that comes back
    // from the taskbar shows it as it was.
    if (!event->spontaneous()) {
        shown_ = false;
    }
    // Stops for either kind of hiding; showEvent starts it again through updateTimer.
    ticker_.stop();
}

void OrbitView::changeEvent(QEvent* event) {
    // The cached pictures have the palette's colours painted into them: the ring, the moons'
    // tracks and the dark background's stars.
    if (event->type() == QEvent::PaletteChange) {
        invalidateLayers();
    }
    MapView::changeEvent(event);
}

// Empty when there is no sun, as in an empty layout, so no point counts as the center.
QRectF OrbitView::centerArea() const {
    const OrbitLayout& l = layout();
    const double r = l.sunRadius;
    return r > 0 ? QRectF(l.center.x - r, l.center.y - r, 2 * r, 2 * r) : QRectF();
}

}  // namespace velmora
