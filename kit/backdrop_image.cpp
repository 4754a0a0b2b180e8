#include "kit/backdrop_image.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "kit/theme.hpp"

namespace velmora::Theme {
namespace {

using Rgb = std::array<float, 3>;

// A light laid over the backdrop: its colour at full strength out to `solid` (device pixels),
// falling linearly to nothing at `clear`.
struct Light {
    float centreX;
    float centreY;
    float solid;
    float clear;
    Rgb color;
    float alpha;

    void over(float x, float y, Rgb& pixel) const {
        const float dx = x - centreX;
        const float dy = y - centreY;
        const float d = std::sqrt(dx * dx + dy * dy);
        const float share = std::clamp((clear - d) / (clear - solid), 0.0F, 1.0F) * alpha;
        for (std::size_t i = 0; i < 3; ++i) {
            pixel[i] += (color[i] - pixel[i]) * share;
        }
    }
};

Light light(QPointF centre, double solid, double clear, const QColor& color, qreal ratio) {
    return {static_cast<float>(centre.x() * ratio),
            static_cast<float>(centre.y() * ratio),
            static_cast<float>(solid * ratio),
            static_cast<float>(clear * ratio),
            {static_cast<float>(color.redF()), static_cast<float>(color.greenF()),
             static_cast<float>(color.blueF())},
            static_cast<float>(color.alphaF())};
}

// The lights change by well under a tenth of a colour level from one pixel to the next, and only
// their slope changes at their two radii: worked out exactly on a grid this many pixels apart
// and filled in linearly, the backdrop differs from the exact one by less than a level, at a
// small part of the cost of two square roots per pixel of a whole window.
constexpr int gridStep = 8;

}  // namespace

QImage backdropImage(QSize size, qreal pixelRatio, const QColor& glow, const QPalette& palette) {
    QImage image(size * pixelRatio, QImage::Format_RGB32);
    image.setDevicePixelRatio(pixelRatio);
    paintBackdrop(image, size, glow, palette);
    return image;
}

void paintBackdrop(QImage& image, QSize size, const QColor& glow, const QPalette& palette) {
    const qreal pixelRatio = image.devicePixelRatio();
    const QSize pixels = size * pixelRatio;
    if (image.isNull() || pixels.isEmpty() || image.width() < pixels.width() ||
        image.height() < pixels.height()) {
        return;
    }
    const QColor window = windowBackground(palette);
    const double width = size.width();
    const double height = size.height();
    const Light lights[] = {
        light(QPointF(width * 0.38, height * 0.45), 20, 620, withOpacity(glow, 0.16), pixelRatio),
        light(QPointF(width, 0), 10, 520, hsb(0.62, 0.50, 1.0, 0.07), pixelRatio),
    };
    const Rgb base = {static_cast<float>(window.redF()), static_cast<float>(window.greenF()),
                      static_cast<float>(window.blueF())};
    // Grid points at every `gridStep`-th pixel centre, one past the last pixel in each direction.
    const int columns = (pixels.width() - 1) / gridStep + 2;
    const int rows = (pixels.height() - 1) / gridStep + 2;
    std::vector<Rgb> grid(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            Rgb pixel = base;
            for (const Light& l : lights) {
                l.over(static_cast<float>(column * gridStep) + 0.5F,
                       static_cast<float>(row * gridStep) + 0.5F, pixel);
            }
            grid[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                 static_cast<std::size_t>(column)] = pixel;
        }
    }
    // Each row of the grid filled in between the two grid rows around it, in 16.16 fixed point
    // colour levels; then each pixel between two grid points: three additions a pixel.
    std::vector<std::array<std::int32_t, 3>> line(static_cast<std::size_t>(columns));
    const int pixelWidth = pixels.width();
    for (int y = 0; y < pixels.height(); ++y) {
        const auto above =
            static_cast<std::size_t>(y / gridStep) * static_cast<std::size_t>(columns);
        const float down = static_cast<float>(y % gridStep) / gridStep;
        for (std::size_t c = 0; c < line.size(); ++c) {
            const Rgb& a = grid[above + c];
            const Rgb& b = grid[above + static_cast<std::size_t>(columns) + c];
            for (std::size_t i = 0; i < 3; ++i) {
                // Colour levels are never negative: truncation rounds them.
                line[c][i] = static_cast<std::int32_t>((a[i] + (b[i] - a[i]) * down) * 255 * 65536 +
                                                       32768.5F);
            }
        }
        auto* pixels = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x0 = 0; x0 < pixelWidth; x0 += gridStep) {
            const auto c = static_cast<std::size_t>(x0 / gridStep);
            std::array<std::int32_t, 3> value = line[c];
            std::array<std::int32_t, 3> step{};
            for (std::size_t i = 0; i < 3; ++i) {
                step[i] = (line[c + 1][i] - value[i]) / gridStep;
            }
            const int end = std::min(x0 + gridStep, pixelWidth);
            for (int x = x0; x < end; ++x) {
                pixels[x] = 0xff000000U | (static_cast<QRgb>(value[0] >> 16) << 16) |
                            (static_cast<QRgb>(value[1] >> 16) << 8) |
                            static_cast<QRgb>(value[2] >> 16);
                for (std::size_t i = 0; i < 3; ++i) {
                    value[i] += step[i];
                }
            }
        }
    }
}

}  // namespace velmora::Theme
