/*
 * Works out what the scanning screen draws and writes, without widgets or kept state: the arcs'
 * geometry, angles and colours follow from a time in seconds, the counter texts from a progress
 * snapshot and a locale.
 */
#include "shell/scanning_presenter.hpp"

#include "kit/display_text.hpp"
#include "kit/size_text.hpp"
#include "kit/theme.hpp"

namespace velmora {

namespace {

// A gradient's two ends as hue, saturation and brightness; row i of the table paints arc i.
struct ArcPaint {
    double deepHue, deepSaturation, deepBrightness;
    double hue, saturation, brightness;
};

// Video, image, archive, app and code, inside out from the rim.
constexpr std::array<ArcPaint, 5> arcPaints = {{
    {0.96, 0.65, 0.80, 0.96, 0.62, 0.95},
    {0.07, 0.73, 0.83, 0.07, 0.70, 0.98},
    {0.13, 0.77, 0.83, 0.13, 0.74, 0.98},
    {0.61, 0.67, 0.82, 0.61, 0.64, 0.97},
    {0.40, 0.63, 0.65, 0.40, 0.60, 0.80},
}};

}  // namespace

std::array<SpinnerArc, 5> spinnerArcs(double seconds) {
    std::array<SpinnerArc, 5> arcs{};
    for (std::size_t i = 0; i < arcs.size(); ++i) {
        const double index = static_cast<double>(i);
        // Insets run 6, 21, 36, 51, 66, so the innermost circle is 180 - 132 = 48 points wide, and
        // 9-point strokes leave 6 points between rings.
        const double inset = 6 + 15 * index;
        const ArcPaint& paint = arcPaints[i];
        // Inner arcs turn faster, from 1.1 up to 2.5 radians a second; odd ones turn backwards.
        const double speed = 1.1 + 0.35 * index;
        arcs[i] = {
            QRectF(inset, inset, spinnerSide - 2 * inset, spinnerSide - 2 * inset),
            0.22 + 0.09 * index,
            seconds * speed * (i % 2 == 1 ? -1.0 : 1.0),
            Theme::hsb(paint.deepHue, paint.deepSaturation, paint.deepBrightness),
            Theme::hsb(paint.hue, paint.saturation, paint.brightness),
        };
    }
    return arcs;
}

ScanningTexts scanningTexts(const ScanProgress::State& progress, const QLocale& locale) {
    return {
        bytesText(progress.bytes),
        locale.toString(static_cast<qlonglong>(progress.files)),
        locale.toString(static_cast<qlonglong>(progress.folders)),
        displayLine(progress.current),
    };
}

}  // namespace velmora
