#pragma once

#include <QImage>

#include <cstddef>
#include <memory>

namespace velmora {

// A cached picture of a view whose memory outlives a change of size. A window drag resizes the
// view on every step; fresh pixels for each step would be new pages from the system, and faulting
// in a few megabytes per picture costs more than drawing into them. The memory grows by half
// again when too small and is otherwise reused. A copy of the picture keeps the memory it was
// taken from: the next `reset` then takes memory of its own instead of drawing over the copy.
class LayerImage {
  public:
    LayerImage() = default;
    LayerImage(const LayerImage&) = delete;
    LayerImage& operator=(const LayerImage&) = delete;

    // The picture at `size` × `pixelRatio`, made transparent; a null picture for an empty size.
    QImage& reset(QSize size, qreal pixelRatio);
    // Drops the picture (not the memory): `isNull` until the next `reset`.
    void clear() { image_ = QImage(); }

    QImage& image() { return image_; }
    const QImage& image() const { return image_; }
    bool isNull() const { return image_.isNull(); }

  private:
    std::shared_ptr<uchar[]> bytes_;  // also held by every picture drawn into it
    std::size_t capacity_ = 0;
    QImage image_;
};

}  // namespace velmora
