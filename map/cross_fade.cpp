#include "map/cross_fade.hpp"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace velmora {

void drawCrossFade(QPainter& painter, const QImage& from, const QImage& to, double progress,
                   QImage& scratch) {
    const double p = std::clamp(progress, 0.0, 1.0);
    const QImage a = from.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = to.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (scratch.size() != b.size() || scratch.format() != QImage::Format_ARGB32_Premultiplied) {
        scratch = QImage(b.size(), QImage::Format_ARGB32_Premultiplied);
    }
    scratch.setDevicePixelRatio(to.devicePixelRatio());
    // Premultiplied pixels mix channel by channel: (1 - p) of one and p of the other. Drawing
    // one over the other at partial opacity would thin out what both show fully.
    const auto weight = static_cast<std::uint32_t>(std::lround(p * 256));
    const std::uint32_t rest = 256 - weight;
    const int width = std::min(a.width(), b.width());
    const int height = std::min(a.height(), b.height());
    scratch.fill(Qt::transparent);
    for (int y = 0; y < height; ++y) {
        const auto* left = reinterpret_cast<const std::uint32_t*>(a.constScanLine(y));
        const auto* right = reinterpret_cast<const std::uint32_t*>(b.constScanLine(y));
        auto* out = reinterpret_cast<std::uint32_t*>(scratch.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const std::uint32_t l = left[x];
            const std::uint32_t r = right[x];
            // Two channels at a time, each with room for the product in its 16 bits.
            const std::uint32_t redBlue =
                (((l & 0x00ff00ffU) * rest + (r & 0x00ff00ffU) * weight) >> 8) & 0x00ff00ffU;
            const std::uint32_t alphaGreen =
                ((((l >> 8) & 0x00ff00ffU) * rest + ((r >> 8) & 0x00ff00ffU) * weight) >> 8) &
                0x00ff00ffU;
            out[x] = redBlue | (alphaGreen << 8);
        }
    }
    painter.drawImage(QPointF(0, 0), scratch);
}

}  // namespace velmora
