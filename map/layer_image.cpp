/*
 * Provides a cleared picture drawn over a shared block of bytes, and replaces that block only when
 * it is too small or a copy still uses it.
 */
#include "map/layer_image.hpp"

#include <algorithm>

namespace velmora {
namespace {

using Bytes = std::shared_ptr<uchar[]>;

void releaseBytes(void* holder) {
    delete static_cast<Bytes*>(holder);
}

}  // namespace

QImage& LayerImage::reset(QSize size, qreal pixelRatio) {
    // Our own picture holds a share of `bytes_` too. It has to go first, or the use count below
    // would stay above 1 and the memory would never be reused.
    image_ = QImage();
    const QSize pixels = size * pixelRatio;
    const int width = std::max(pixels.width(), 0);
    const int height = std::max(pixels.height(), 0);
    const auto bytesPerLine = static_cast<std::size_t>(width) * 4;
    const std::size_t needed = bytesPerLine * static_cast<std::size_t>(height);
    if (needed == 0) {
        return image_;
    }
    // Anyone else holding the memory is a copy of an earlier picture, still in use.
    if (needed > capacity_ || bytes_.use_count() > 1) {
        capacity_ = needed + needed / 2;
        bytes_ = std::make_shared_for_overwrite<uchar[]>(capacity_);
    }
    // The picture gets its own heap-allocated share, which `releaseBytes` deletes once the last
    // copy is gone.
    image_ = QImage(bytes_.get(), width, height, static_cast<qsizetype>(bytesPerLine),
                    QImage::Format_ARGB32_Premultiplied, &releaseBytes, new Bytes(bytes_));
    image_.setDevicePixelRatio(pixelRatio);
    image_.fill(Qt::transparent);
    return image_;
}

}  // namespace velmora
