#include "onboarding/pixel_blend.hpp"

#include <cstdint>
#include <cstring>

namespace velmora {
namespace {

// Every channel of a premultiplied pixel times a / 255, rounded, two channels at a time.
std::uint32_t scaled(std::uint32_t pixel, std::uint32_t a) {
    std::uint32_t redBlue = (pixel & 0xff00ffU) * a;
    redBlue = ((redBlue + ((redBlue >> 8) & 0xff00ffU) + 0x800080U) >> 8) & 0xff00ffU;
    std::uint32_t alphaGreen = ((pixel >> 8) & 0xff00ffU) * a;
    alphaGreen = (alphaGreen + ((alphaGreen >> 8) & 0xff00ffU) + 0x800080U) & 0xff00ff00U;
    return alphaGreen | redBlue;
}

QRect inside(const QImage& image, const QRect& rect) {
    return rect.intersected(image.rect());
}

}  // namespace

void copyPixels(QImage& target, const QImage& source, const QRect& rect) {
    const QRect r = inside(target, inside(source, rect));
    if (r.isEmpty()) {
        return;
    }
    const auto bytes = static_cast<std::size_t>(r.width()) * 4;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        std::memcpy(target.scanLine(y) + static_cast<std::ptrdiff_t>(r.left()) * 4,
                    source.constScanLine(y) + static_cast<std::ptrdiff_t>(r.left()) * 4, bytes);
    }
}

void blendOver(QImage& target, const QImage& sprite, QPoint at, const QRect& within) {
    const QRect r = inside(target, within.intersected(QRect(at, sprite.size())));
    if (r.isEmpty()) {
        return;
    }
    for (int y = r.top(); y <= r.bottom(); ++y) {
        auto* to = reinterpret_cast<std::uint32_t*>(target.scanLine(y));
        const auto* from = reinterpret_cast<const std::uint32_t*>(sprite.constScanLine(y - at.y()));
        for (int x = r.left(); x <= r.right(); ++x) {
            const std::uint32_t s = from[x - at.x()];
            const std::uint32_t alpha = s >> 24;
            if (alpha == 255) {
                to[x] = s;
            } else if (alpha != 0) {
                to[x] = s + scaled(to[x], 255 - alpha);
            }
        }
    }
}

void applyMask(QImage& target, const QImage& mask, const QRect& rect) {
    const QRect r = inside(target, inside(mask, rect));
    for (int y = r.top(); y <= r.bottom(); ++y) {
        auto* to = reinterpret_cast<std::uint32_t*>(target.scanLine(y));
        const uchar* by = mask.constScanLine(y);
        for (int x = r.left(); x <= r.right(); ++x) {
            const std::uint32_t a = by[x];
            if (a != 255) {
                to[x] = scaled(to[x], a);
            }
        }
    }
}

}  // namespace velmora
