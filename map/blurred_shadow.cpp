/*
 * Makes a soft shadow by filling the path into a small image, blurring that image in place and
 * drawing it enlarged at the offset. Each of the three passes runs boxBlur along the rows and then
 * the columns of every channel. The image is larger than the path by a margin into which the blur
 * can spread.
 */
#include "map/blurred_shadow.hpp"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace velmora {
namespace {

constexpr double pixelsPerPoint = 0.25;

// One pass of a running-sum box blur over `count` alpha bytes `stride` apart.
void boxBlur(std::uint8_t* data, int count, std::ptrdiff_t stride, int radius,
             std::vector<int>& scratch) {
    // Results overwrite the data as the window moves, yet values behind it must still be
    // subtracted unblurred, hence the copy.
    scratch.assign(static_cast<std::size_t>(count), 0);
    for (int i = 0; i < count; ++i) {
        scratch[static_cast<std::size_t>(i)] = data[i * stride];
    }
    const int window = 2 * radius + 1;
    int sum = 0;
    for (int i = 0; i <= radius && i < count; ++i) {
        sum += scratch[static_cast<std::size_t>(i)];
    }
    for (int i = 0; i < count; ++i) {
        // Samples past either end count as 0 while the divisor stays the full window, so alpha at
        // the border is lost outward: with radius 1, the values 90, 0, 0 become 30, 30, 0.
        data[i * stride] = static_cast<std::uint8_t>(sum / window);
        const int out = i - radius;
        const int in = i + radius + 1;
        if (out >= 0) {
            sum -= scratch[static_cast<std::size_t>(out)];
        }
        if (in < count) {
            sum += scratch[static_cast<std::size_t>(in)];
        }
    }
}

}  // namespace

void paintBlurredShadow(QPainter& painter, const QPainterPath& path, const QColor& color,
                        double blurRadius, QPointF offset) {
    // Three box passes make a near-Gaussian; sigma is half the blur radius.
    const double sigma = blurRadius / 2 * pixelsPerPoint;
    // Three boxes of width sqrt(4σ² + 1) together have variance σ²; half that width, rounded,
    // serves as the radius. A blur radius of 16 gives sigma 2, sqrt(17) / 2 ≈ 2.06 and so box 2.
    const int box =
        std::max(1, static_cast<int>(std::lround(std::sqrt(4 * sigma * sigma + 1) / 2)));
    // Three passes carry alpha at most 3 × box pixels outward, and two more are spare. With box 2
    // that is 8 pixels, or 32 points on each side.
    const double margin = (3.0 * box + 2) / pixelsPerPoint;
    const QRectF bounds = path.boundingRect().adjusted(-margin, -margin, margin, margin);
    const int width = static_cast<int>(std::ceil(bounds.width() * pixelsPerPoint));
    const int height = static_cast<int>(std::ceil(bounds.height() * pixelsPerPoint));
    if (width <= 0 || height <= 0) {
        return;
    }
    QImage mask(width, height, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(pixelsPerPoint, pixelsPerPoint);
        p.translate(-bounds.topLeft());
        p.fillPath(path, color);
    }
    std::vector<int> scratch;
    // Premultiplied: blurring every channel alike keeps the colour and spreads its alpha.
    auto* bits = mask.bits();
    const auto stride = static_cast<std::ptrdiff_t>(mask.bytesPerLine());
    for (int pass = 0; pass < 3; ++pass) {
        for (int channel = 0; channel < 4; ++channel) {
            for (int y = 0; y < height; ++y) {
                // Neighbours in a row are 4 bytes apart, one pixel; in the column loop below they
                // are a whole scan line apart.
                boxBlur(bits + y * stride + channel, width, 4, box, scratch);
            }
            for (int x = 0; x < width; ++x) {
                boxBlur(bits + static_cast<std::ptrdiff_t>(x) * 4 + channel, height, stride, box,
                        scratch);
            }
        }
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(bounds.translated(offset), mask);
    painter.restore();
}

}  // namespace velmora
