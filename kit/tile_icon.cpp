#include "kit/tile_icon.hpp"

#include <cmath>

#include <QLinearGradient>
#include <QPainter>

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

void TileIcon::paint(QPainter& painter, QPointF topLeft, std::string_view symbol,
                     const QColor& tint, double size) {
    const QRectF square(topLeft, QSizeF(size, size));
    const QPainterPath path = surfacePath(square, SurfaceShape::roundedRect(size * 0.28));
    paintSoftShadow(painter, path, Theme::withOpacity(tint, 0.35), 3, QPointF(0, 1));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(square.topLeft(), square.bottomLeft());
    gradient.setColorAt(0, Theme::withOpacity(tint, 0.95));
    gradient.setColorAt(1, tint);
    painter.fillPath(path, gradient);
    painter.restore();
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
