#include "kit/backdrop_picture.hpp"

#include <QPainter>

#include "kit/backdrop_image.hpp"
#include "kit/theme.hpp"

namespace velmora {
namespace {

// Room for a quarter more in each direction, so a drag that grows the window finds the memory
// ready for several steps at a time.
QSize roomFor(QSize pixels) {
    return pixels + pixels / 4;
}

}  // namespace

void BackdropPicture::draw(QPainter& painter, QRect area, QSize size, qreal pixelRatio,
                           const QColor& glow, const QPalette& palette) {
    const QSize pixels = size * pixelRatio;
    if (pixels.isEmpty()) {
        return;
    }
    const QColor window = Theme::windowBackground(palette);
    const bool fits = image_.width() >= pixels.width() && image_.height() >= pixels.height() &&
                      image_.devicePixelRatio() == pixelRatio;
    if (!fits) {
        image_ = QImage(roomFor(pixels), QImage::Format_RGB32);
        image_.setDevicePixelRatio(pixelRatio);
        size_ = QSize();
    }
    if (size_ != size || glow_ != glow || window_ != window) {
        Theme::paintBackdrop(image_, size, glow, palette);
        size_ = size;
        glow_ = glow;
        window_ = window;
    }
    painter.drawImage(
        QRectF(area), image_,
        QRectF(QPointF(area.topLeft()) * pixelRatio, QSizeF(area.size()) * pixelRatio));
}

}  // namespace velmora
