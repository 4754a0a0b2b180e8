#include "kit/backdrop_image.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "kit/theme.hpp"

namespace velmora::Theme {
namespace {

// A light laid over the backdrop: its colour's strength at a distance from its centre, falling
// linearly from `solid` to nothing at `clear` (points), as a table by distance in eighths of a
// pixel. Two radial gradients filled by the painter cost several milliseconds a window size;
// a square root and a look-up per pixel cost a fraction of that.
class Light {
  public:
    Light(QPointF centre, double solid, double clear, const QColor& colour, qreal pixelRatio)
        : centreX_(static_cast<float>(centre.x() * pixelRatio)),
          centreY_(static_cast<float>(centre.y() * pixelRatio)),
          red_(static_cast<float>(colour.redF())),
          green_(static_cast<float>(colour.greenF())),
          blue_(static_cast<float>(colour.blueF())) {
        const double step = 1 / (pixelRatio * samplesPerPixel);
        const auto count = static_cast<std::size_t>(std::ceil(clear / step)) + 1;
        strength_.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            const double distance = static_cast<double>(i) * step;
            const double share = distance <= solid
                                     ? 1.0
                                     : std::clamp((clear - distance) / (clear - solid), 0.0, 1.0);
            strength_[i] = static_cast<float>(share * colour.alphaF());
        }
    }

    // Lays the light over a pixel colour in 0...1 at the pixel centre (x, y).
    void over(float x, float y, std::array<float, 3>& pixel) const {
        const float dx = x - centreX_;
        const float dy = y - centreY_;
        const auto sample =
            static_cast<std::size_t>(std::sqrt(dx * dx + dy * dy) * samplesPerPixel);
        if (sample >= strength_.size()) {
            return;
        }
        const float a = strength_[sample];
        pixel[0] += (red_ - pixel[0]) * a;
        pixel[1] += (green_ - pixel[1]) * a;
        pixel[2] += (blue_ - pixel[2]) * a;
    }

  private:
    static constexpr float samplesPerPixel = 8;
    float centreX_;
    float centreY_;
    float red_;
    float green_;
    float blue_;
    std::vector<float> strength_;
};

}  // namespace

QImage backdropImage(QSize size, qreal pixelRatio, const QColor& glow, const QPalette& palette) {
    QImage image(size * pixelRatio, QImage::Format_RGB32);
    image.setDevicePixelRatio(pixelRatio);
    if (image.isNull()) {
        return image;
    }
    const QColor window = windowBackground(palette);
    const double width = size.width();
    const double height = size.height();
    const Light glowLight(QPointF(width * 0.38, height * 0.45), 20, 620, withOpacity(glow, 0.16),
                          pixelRatio);
    const Light cornerLight(QPointF(width, 0), 10, 520, hsb(0.62, 0.50, 1.0, 0.07), pixelRatio);
    const std::array<float, 3> base = {static_cast<float>(window.redF()),
                                       static_cast<float>(window.greenF()),
                                       static_cast<float>(window.blueF())};
    const auto channel = [](float value) { return static_cast<int>(value * 255 + 0.5F); };
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const float py = static_cast<float>(y) + 0.5F;
        for (int x = 0; x < image.width(); ++x) {
            const float px = static_cast<float>(x) + 0.5F;
            std::array<float, 3> pixel = base;
            glowLight.over(px, py, pixel);
            cornerLight.over(px, py, pixel);
            line[x] = qRgb(channel(pixel[0]), channel(pixel[1]), channel(pixel[2]));
        }
    }
    return image;
}

}  // namespace velmora::Theme
