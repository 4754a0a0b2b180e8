/*
 * Makes a blank canvas whose pixels start transparent.
 */
#include "kit/clear_image.hpp"

namespace velmora {

QImage clearImage(QSize pixels, qreal pixelRatio) {
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    // A new QImage holds uninitialised pixels until it is filled.
    image.fill(Qt::transparent);
    return image;
}

}  // namespace velmora
