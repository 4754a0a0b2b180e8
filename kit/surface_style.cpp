/*
 * Draws rounded surfaces, soft shadows and cards, and gives containers and push buttons their
 * look. Each shape goes through `surfacePath`, so fills, borders and shadows share one geometry. A
 * card with shadow room goes to `paintCard`, which stretches nine pieces of a cached picture when
 * size and pixel alignment allow and otherwise draws the card afresh; the cached picture itself
 * comes from that same direct drawing, so both routes look alike. Shadow blur, offset,
 * `cardShadowRoom` and the reaches in `paintCard` depend on each other and have to change
 * together.
 */
#include "kit/surface_style.hpp"

#include <algorithm>
#include <cmath>

#include <QBoxLayout>
#include <QEvent>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QPushButton>

#include "kit/clear_image.hpp"
#include "kit/filled_button.hpp"
#include "kit/focus_ring.hpp"
#include "kit/theme.hpp"

namespace velmora {

QPainterPath surfacePath(const QRectF& rect, SurfaceShape shape) {
    QPainterPath path;
    switch (shape.kind) {
        case SurfaceShape::Kind::roundedRect: {
            // The radius is held to half the shorter side, so the corners never overlap: a radius
            // of 16 on a 100 by 20 rectangle becomes 10.
            const double r = std::min({shape.radius, rect.width() / 2, rect.height() / 2});
            path.addRoundedRect(rect, r, r);
            break;
        }
        case SurfaceShape::Kind::capsule: {
            const double r = std::min(rect.width(), rect.height()) / 2;
            path.addRoundedRect(rect, r, r);
            break;
        }
        case SurfaceShape::Kind::circle: {
            const double side = std::min(rect.width(), rect.height());
            path.addEllipse(
                QRectF(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side));
            break;
        }
    }
    return path;
}

// Strokes run from the widest to the narrowest, all centred on the path, so the strength adds up
// towards the edge. With a blur of 14 there are 14 strokes; the one at i = 7 is 14 wide, reaches 7
// to each side and has 2 * 0.25 / 14, about 3.6 %, of the colour's alpha. The outermost has t = 1
// and thus no alpha, which lets the shadow fade out without a visible rim.
void paintSoftShadow(QPainter& painter, const QPainterPath& path, const QColor& color, double blur,
                     QPointF offset) {
    if (color.alphaF() <= 0) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(offset);
    // Concentric strokes of falling strength approximate a Gaussian fall-off without an image.
    const int steps = std::max(1, static_cast<int>(std::ceil(blur)));
    const double total = color.alphaF();
    painter.setBrush(Qt::NoBrush);
    for (int i = steps; i >= 1; --i) {
        const double t = static_cast<double>(i) / steps;
        QColor c = color;
        c.setAlphaF(static_cast<float>(total * (1 - t) * (1 - t) * 2.0 / steps));
        painter.setPen(QPen(c, 2.0 * i * blur / steps, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(path);
    }
    QColor core = color;
    // The inside gets a flat fill, since strokes along the edge do not cover the middle of a large
    // shape.
    core.setAlphaF(static_cast<float>(total * 0.6));
    painter.fillPath(path, core);
    painter.restore();
}

void paintGlassBackground(QPainter& painter, const QRectF& rect, SurfaceShape shape,
                          const QPalette& palette) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = surfacePath(rect, shape);
    painter.fillPath(path, Theme::withOpacity(Theme::windowBackground(palette), 0.82));
    // A 1-wide pen reaches half a point to each side of its path, so the half-point inset keeps
    // the whole line inside `rect`.
    const QPainterPath edge = surfacePath(rect.adjusted(0.5, 0.5, -0.5, -0.5), shape);
    painter.strokePath(edge, QPen(Theme::primary(palette, 0.08), 1));
    painter.restore();
}

namespace {

// Draws shadow, fill and border in that order at full cost. It serves both as the fallback of
// `paintCard` and as the source of its cached picture, so a change here shows in both.
void paintCardDirectly(QPainter& painter, const QRectF& rect, double cornerRadius,
                       const QPalette& palette) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const SurfaceShape shape = SurfaceShape::roundedRect(cornerRadius);
    const QPainterPath path = surfacePath(rect, shape);
    // The shadow only shows outside the card: the card's own fill covers the rest.
    QPainterPath outside;
    // The margin of 40 only has to exceed the shadow's furthest reach, 14 of blur plus 6 of
    // offset. Taking the card's path out of it leaves a frame to clip to.
    outside.addRect(rect.adjusted(-40, -40, 40, 40));
    painter.save();
    painter.setClipPath(outside.subtracted(path));
    paintSoftShadow(painter, path, QColor(0, 0, 0, 18), 14, QPointF(0, 6));
    // Drops the clip again; with it still set, the fill and the border would be cut away.
    painter.restore();
    painter.fillPath(path, Theme::controlBackground(palette));
    // The border's radius shrinks by the same half point as its rectangle, which keeps its curve
    // concentric with the card's corner.
    const QPainterPath border = surfacePath(rect.adjusted(0.5, 0.5, -0.5, -0.5),
                                            SurfaceShape::roundedRect(cornerRadius - 0.5));
    painter.strokePath(border, QPen(Theme::primary(palette, 0.07), 1));
    painter.restore();
}

// Tells whether a length or position in points falls on a device pixel edge, with a small
// tolerance for floating point: 10.5 passes at ratio 2 (21 pixels) but not at ratio 1.
bool onWholeDevicePixels(double value, qreal ratio) {
    return std::abs(value * ratio - std::round(value * ratio)) < 1e-6;
}

}  // namespace

void paintCard(QPainter& painter, const QRectF& rect, double cornerRadius,
               const QPalette& palette) {
    // The look stops changing along an edge this far from the card's corners: past the corner's
    // curve and the shadow's spread (and, downward, its offset).
    const double reachX = std::ceil(cornerRadius) + 15;
    // The numbers are the shadow's 14 of blur plus 1, and downward 6 more for its offset. A radius
    // of 12 gives reaches of 27 and 33.
    const double reachY = std::ceil(cornerRadius) + 21;
    const qreal ratio = painter.device() != nullptr ? painter.device()->devicePixelRatio() : 1;
    const QMarginsF room = cardShadowRoom();
    const QRectF whole = rect.marginsAdded(room);
    // The pieces need a card at least as large as the smallest one, or the middle would get a
    // negative size. They also need a painter that at most translates and edges on whole device
    // pixels, since resampling would blur the corners and the hairline.
    if (rect.width() < 2 * reachX + 1 || rect.height() < 2 * reachY + 1 ||
        painter.transform().type() > QTransform::TxTranslate ||
        !onWholeDevicePixels(whole.left() + painter.transform().dx(), ratio) ||
        !onWholeDevicePixels(whole.top() + painter.transform().dy(), ratio) ||
        !onWholeDevicePixels(whole.width(), ratio) || !onWholeDevicePixels(whole.height(), ratio)) {
        paintCardDirectly(painter, rect, cornerRadius, palette);
        return;
    }
    // The card drawn once at its smallest, room included, then laid out as nine pieces: the
    // corners as they are, the edges and the middle stretched along the card. The shadow's
    // fourteen strokes cost milliseconds a card; the pieces cost next to nothing.
    const QSizeF smallest(2 * reachX + 1, 2 * reachY + 1);
    // The key holds what the picture varies with: radius, both colours and pixel ratio. The card's
    // size is left out on purpose, as one picture serves all sizes. Anything new that changes the
    // look has to join the key, or stale pictures would be reused.
    const QString key = QStringLiteral("velmora-card-%1-%2-%3-%4")
                            .arg(cornerRadius)
                            .arg(Theme::controlBackground(palette).rgba())
                            .arg(Theme::primary(palette, 0.07).rgba())
                            .arg(ratio);
    QPixmap patch;
    // The cache may drop entries at any time, so a miss is normal and just draws the picture
    // again; `patch` is valid after either branch.
    if (!QPixmapCache::find(key, &patch)) {
        // With a radius of 12 the smallest card is 55 by 67; the room adds 28 each way, so the
        // picture is 83 by 95 points, or 166 by 190 pixels at ratio 2.
        const QSizeF side = smallest.grownBy(room);
        QImage image = clearImage((side * ratio).toSize(), ratio);
        {
            // The inner block ends this painter before the image is converted; an image should not
            // be read while a painter is active on it.
            QPainter small(&image);
            paintCardDirectly(small, QRectF(QPointF(room.left(), room.top()), smallest),
                              cornerRadius, palette);
        }
        patch = QPixmap::fromImage(image);
        QPixmapCache::insert(key, patch);
    }
    // Device pixels of the piece: the corners end `reach` into the card, the middle is one
    // device pixel wide and high.
    const double leftEnd = (room.left() + reachX) * ratio;
    const double topEnd = (room.top() + reachY) * ratio;
    const double sourceXs[] = {0, leftEnd, leftEnd + 1, static_cast<double>(patch.width())};
    const double sourceYs[] = {0, topEnd, topEnd + 1, static_cast<double>(patch.height())};
    // Targets are in points, sources in device pixels, hence the division by `ratio`. The outer
    // pieces keep their size, 41 and 41.5 points wide in that example, and the middle takes up
    // whatever is left.
    const double targetXs[] = {whole.left(), whole.left() + leftEnd / ratio,
                               whole.right() - (patch.width() - leftEnd - 1) / ratio,
                               whole.right()};
    const double targetYs[] = {whole.top(), whole.top() + topEnd / ratio,
                               whole.bottom() - (patch.height() - topEnd - 1) / ratio,
                               whole.bottom()};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const QRectF target(QPointF(targetXs[column], targetYs[row]),
                                QPointF(targetXs[column + 1], targetYs[row + 1]));
            const QRectF source(QPointF(sourceXs[column], sourceYs[row]),
                                QPointF(sourceXs[column + 1], sourceYs[row + 1]));
            painter.drawPixmap(target, patch, source);
        }
    }
}

QMarginsF cardShadowRoom() {
    // Follows from a blur of 14 moved down by 6: 14 at the sides, 14 - 6 = 8 above and 14 + 6 = 20
    // below.
    return {14, 8, 14, 20};
}

Card::Card(double cornerRadius, double padding, QWidget* parent, bool shadowRoom)
    : QWidget(parent), cornerRadius_(cornerRadius), padding_(padding), shadowRoom_(shadowRoom) {
    // The widget's own margins carry padding and shadow room together: a padding of 16 with room
    // gives 30, 24, 30 and 36. The layout's margins are then set to zero, or the style's defaults
    // would add to them.
    QMarginsF margins(padding, padding, padding, padding);
    if (shadowRoom_) {
        margins += cardShadowRoom();
    }
    setContentsMargins(margins.toMargins());
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
}

QRectF Card::cardRect() const {
    const QRectF all = QRectF(rect());
    // Takes off the shadow room but not the padding, so the painted card surrounds the padded
    // content.
    return shadowRoom_ ? all.marginsRemoved(cardShadowRoom()) : all;
}

void Card::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (shadowRoom_) {
        paintCard(painter, cardRect(), cornerRadius_, palette());
        return;
    }
    // Without room the shadow would be cut at the widget's edge: leave it out.
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = surfacePath(cardRect(), SurfaceShape::roundedRect(cornerRadius_));
    painter.fillPath(path, Theme::controlBackground(palette()));
    painter.strokePath(surfacePath(cardRect().adjusted(0.5, 0.5, -0.5, -0.5),
                                   SurfaceShape::roundedRect(cornerRadius_ - 0.5)),
                       QPen(Theme::primary(palette(), 0.07), 1));
}

GlassSurface::GlassSurface(SurfaceShape shape, double padding, QWidget* parent)
    : QWidget(parent), shape_(shape) {
    // Contents margins are whole numbers, so a fractional padding is rounded: 7.5 becomes 8.
    const int p = static_cast<int>(std::lround(padding));
    setContentsMargins(p, p, p, p);
    layout_ = new QHBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
}

void GlassSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintGlassBackground(painter, QRectF(rect()), shape_, palette());
}

namespace {

void applyLarge(QPushButton* button) {
    button->setMinimumHeight(32);
    button->setMinimumWidth(96);
}

// Paints a prominent button itself, filled with its highlight at full strength: the style's
// own button lightens whatever colour it is given.
class FilledPainter : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* button = qobject_cast<QPushButton*>(watched);
        if (button == nullptr) {
            return false;
        }
        switch (event->type()) {
            case QEvent::Paint: {
                QPainter painter(button);
                paintFilledButton(painter, *button);
                // Returning true stops the event here, so the button's own painting does not run
                // over the filled one. Focus events return false below and still reach the button.
                return true;
            }
            case QEvent::FocusIn:
            case QEvent::FocusOut:
                button->update();  // the focus ring
                break;
            default:
                break;
        }
        return false;
    }
};

}  // namespace

void applyGlassButtonStyle(QPushButton* button, bool large) {
    button->setFlat(false);
    // In a dialog, an auto-default button can be pressed by Enter when it has the focus or comes
    // next; switching that off leaves Enter to an explicitly chosen default.
    button->setAutoDefault(false);
    if (large) {
        applyLarge(button);
    }
    ringOnFocus(*button);
}

void applyGlassProminentButtonStyle(QPushButton* button, bool large) {
    button->setFlat(false);
    button->setAutoDefault(false);
    if (large) {
        applyLarge(button);
    }
    // Installing a filter does not transfer ownership, so the button is made its parent and
    // deletes it along with itself.
    button->installEventFilter(new FilledPainter(button));
}

}  // namespace velmora
