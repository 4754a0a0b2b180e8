#include "kit/tile_icon.hpp"

#include <cmath>

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>

#include "kit/clear_image.hpp"
#include "kit/surface_style.hpp"
#include "kit/symbol_table.hpp"
#include "kit/theme.hpp"

namespace velmora {

TileIcon::TileIcon(std::string symbol, QColor tint, double size, QWidget* parent)
    : QWidget(parent), symbol_(std::move(symbol)), tint_(tint), size_(size) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TileIcon::setSymbol(std::string symbol) {
    symbol_ = std::move(symbol);
    update();
}

void TileIcon::setTint(QColor tint) {
    tint_ = tint;
    update();
}

namespace {

// The tile's shadow (3 points of spread, 1 down) and its gradient square.
void paintTileSurface(QPainter& painter, const QRectF& square, const QColor& tint) {
    const QPainterPath path = surfacePath(square, SurfaceShape::roundedRect(square.width() * 0.28));
    paintSoftShadow(painter, path, Theme::withOpacity(tint, 0.35), 3, QPointF(0, 1));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(square.topLeft(), square.bottomLeft());
    gradient.setColorAt(0, Theme::withOpacity(tint, 0.95));
    gradient.setColorAt(1, tint);
    painter.fillPath(path, gradient);
    painter.restore();
}

// How far the shadow reaches outside the square.
constexpr double shadowReach = 5;
// Positions are kept to a quarter of a device pixel: finer than the smoothing of any edge.
constexpr double phaseSteps = 4;

}  // namespace

void TileIcon::paint(QPainter& painter, QPointF topLeft, std::string_view symbol,
                     const QColor& tint, double size) {
    const QRectF square(topLeft, QSizeF(size, size));
    const qreal ratio = painter.device() != nullptr ? painter.device()->devicePixelRatio() : 1;
    if (painter.transform().type() > QTransform::TxTranslate) {
        paintTileSurface(painter, square, tint);
    } else {
        // Every row of a long list draws the same few tiles: the surface (its shadow's strokes
        // most of all) is drawn once per tint, size, pixel ratio and position within a device
        // pixel, then copied.
        const QPointF corner =
            (topLeft - QPointF(shadowReach, shadowReach) + painter.transform().map(QPointF())) *
            ratio;
        const QPointF whole(std::floor(corner.x()), std::floor(corner.y()));
        const QPointF phase(std::round((corner.x() - whole.x()) * phaseSteps) / phaseSteps,
                            std::round((corner.y() - whole.y()) * phaseSteps) / phaseSteps);
        const QString key = QStringLiteral("velmora-tile-%1-%2-%3-%4-%5")
                                .arg(size)
                                .arg(tint.rgba())
                                .arg(ratio)
                                .arg(phase.x())
                                .arg(phase.y());
        QPixmap surface;
        if (!QPixmapCache::find(key, &surface)) {
            const int side = static_cast<int>(std::ceil((size + 2 * shadowReach) * ratio)) + 1;
            QImage image = clearImage(QSize(side, side), ratio);
            {
                QPainter small(&image);
                small.translate(phase / ratio);
                paintTileSurface(
                    small, QRectF(QPointF(shadowReach, shadowReach), QSizeF(size, size)), tint);
            }
            surface = QPixmap::fromImage(image);
            QPixmapCache::insert(key, surface);
        }
        painter.drawPixmap(whole / ratio - painter.transform().map(QPointF()), surface);
    }
    drawSymbol(painter, square, symbol, size * 0.48 * 1.25, Qt::white);
}

QSize TileIcon::sizeHint() const {
    const int side = static_cast<int>(std::ceil(size_)) + 2 * shadowRoom;
    return {side, side};
}

void TileIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPointF topLeft((width() - size_) / 2, (height() - size_) / 2);
    paint(painter, topLeft, symbol_, tint_, size_);
}

}  // namespace velmora
