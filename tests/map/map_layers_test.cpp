#include <gtest/gtest.h>

#include <QImage>

#include <QFontMetricsF>

#include <cmath>
#include <numbers>
#include <vector>

#include "kit/text_style.hpp"
#include "map/layer_image.hpp"
#include "map/sunburst_layer.hpp"
#include "map/sunburst_view.hpp"
#include "map_fixture.hpp"
#include "support/tree_builder.hpp"

namespace velmora {
namespace {

using testing::MapModel;

TEST(LayerImage, ReusesItsMemoryAndStartsTransparent) {
    LayerImage layer;
    QImage& first = layer.reset(QSize(300, 200), 1);
    first.fill(Qt::red);
    const uchar* memory = first.constBits();
    // Smaller and at another ratio: the same memory, cleared.
    const QImage& second = layer.reset(QSize(100, 100), 2);
    EXPECT_EQ(second.constBits(), memory);
    EXPECT_EQ(second.size(), QSize(200, 200));
    EXPECT_EQ(second.devicePixelRatio(), 2);
    EXPECT_EQ(second.pixelColor(199, 199).alpha(), 0);
    EXPECT_TRUE(layer.reset(QSize(0, 50), 1).isNull());
}

TEST(LayerImage, ACopyKeepsItsPixelsThroughTheNextReset) {
    LayerImage layer;
    layer.reset(QSize(40, 40), 1).fill(Qt::blue);
    const QImage kept = layer.image();
    layer.reset(QSize(40, 40), 1).fill(Qt::green);
    EXPECT_EQ(kept.pixelColor(10, 10), QColor(Qt::blue));
    EXPECT_NE(kept.constBits(), layer.image().constBits());
    // Growing past the memory drops it while the copy still holds it.
    layer.reset(QSize(400, 400), 1);
    EXPECT_EQ(kept.pixelColor(39, 39), QColor(Qt::blue));
}

// The rings of a 500 × 500 view: inner radius 63.72, ring width 34.456, centre (250, 250). The
// shade is 0.11 black at a ring's inner edge, falling to nothing at its outer edge, and starts
// inside the gap; the track is the primary colour at 0.035 (alpha 9), fainter across the gaps.
struct RingCase {
    double distance;  // from the centre, along the 3 o'clock line, in points
    int shadeAlpha;
    int trackAlpha;
    int trackTolerance;
};

class RadialLayers : public ::testing::TestWithParam<qreal> {};

TEST_P(RadialLayers, FollowTheRingsAtEveryPixelRatio) {
    const qreal ratio = GetParam();
    const auto geo = SunburstGeometry::forSize(500, 500);
    LayerImage shade;
    LayerImage tracks;
    SunburstLayer::paintShade(shade.reset(QSize(500, 500), ratio), geo);
    SunburstLayer::paintTracks(tracks.reset(QSize(500, 500), ratio), geo, QColor(Qt::black));
    const double inner = geo.innerRadius;
    const double ring = geo.ringWidth;
    const RingCase cases[] = {
        {inner - 5, 0, 0, 0},                        // under the centre disc
        {inner + 2.5, 28, 9, 1},                     // ring 1 just past its gap
        {inner + 1.6 + (ring - 1.6) / 2, 14, 9, 1},  // the middle of ring 1
        {inner + ring - 1.5, 1, 9, 1},               // near ring 1's outer edge
        {inner + ring + 0.3, 0, 2, 2},               // the gap before ring 2
        {inner + 4 * ring + 2.5, 28, 9, 1},          // ring 5
        {geo.outerRadius + 3, 0, 0, 0},              // beyond the rings
    };
    for (const RingCase& c : cases) {
        const int x = static_cast<int>(std::floor((250 + c.distance) * ratio));
        const int y = static_cast<int>(250 * ratio);
        EXPECT_NEAR(shade.image().pixelColor(x, y).alpha(), c.shadeAlpha, 2) << c.distance;
        EXPECT_NEAR(tracks.image().pixelColor(x, y).alpha(), c.trackAlpha, c.trackTolerance)
            << c.distance;
    }
}

INSTANTIATE_TEST_SUITE_P(Ratios, RadialLayers, ::testing::Values(1.0, 2.0));

TEST(SunburstView, AResizedViewPaintsAsAFreshOneOfThatSize) {
    MapModel fixture;
    fixture.show(testing::sampleTree().tree);
    SunburstView resized(fixture.parts());
    resized.resize(500, 500);
    (void)testing::renderWidget(resized);
    resized.resize(420, 380);
    resized.settleResize();
    SunburstView fresh(fixture.parts());
    fresh.resize(420, 380);
    EXPECT_EQ(testing::renderWidget(resized), testing::renderWidget(fresh));
}

// Each step of a drag shows the kept rings scaled, with nothing drawn anew; the rings are made at
// the size the drag ends at once it has held still.
TEST(SunburstView, AResizeShowsTheKeptRingsScaledUntilTheSizeSettles) {
    MapModel fixture;
    fixture.show(testing::sampleTree().tree);
    SunburstView view(fixture.parts());
    view.resize(500, 500);
    (void)testing::renderWidget(view);
    const int builds = view.layerBuilds();
    for (const QSize size : {QSize(520, 510), QSize(560, 530), QSize(600, 560)}) {
        view.resize(size);
        const QImage step = testing::renderWidget(view);
        EXPECT_TRUE(view.resizeSettling());
        EXPECT_EQ(view.layerBuilds(), builds) << size.width();
        // The rings fill the new square: ring 5 is painted just inside the new outer radius.
        const auto geo = view.geometry();
        const int x = static_cast<int>(geo.center.x + geo.outerRadius - 2);
        const int y = static_cast<int>(geo.center.y);
        EXPECT_GT(step.pixelColor(x, y).alpha(), 0) << size.width();
    }
    view.settleResize();
    EXPECT_FALSE(view.resizeSettling());
    const QImage settled = testing::renderWidget(view);
    EXPECT_EQ(view.layerBuilds(), builds + 1);
    SunburstView fresh(fixture.parts());
    fresh.resize(600, 560);
    EXPECT_EQ(settled, testing::renderWidget(fresh));
}

// At the default window's map (about 640 pt square) and a smaller one, every ring-1 segment of a
// quarter turn or more shows its name whole in the labels' own font, and inside its band.
TEST(SunburstLayer, QuarterTurnLabelsAreWholeAndStayInTheirRing) {
    const double pi = std::numbers::pi;
    testing::TreeBuilder b("/home/ann", "ann");
    const char* names[] = {"Videos", "Downloads", "Pictures", "Applications"};
    std::vector<FileNode*> folders;
    for (const char* name : names) {
        folders.push_back(b.folder(b.root(), name));
    }
    for (const double side : {640.0, 540.0}) {
        for (const double turn : {0.0, pi / 8, pi / 5}) {
            std::vector<SunburstSegment> segments;
            for (int i = 0; i < 4; ++i) {
                segments.push_back({folders[i], 1, turn + i * pi / 2, turn + (i + 1) * pi / 2, i});
            }
            SunburstLayer layer;
            layer.segments = segments;
            layer.geo = SunburstGeometry::forSize(side, side);
            layer.tint = [](const SunburstSegment&) { return Tint{0.6, 0.6, 0.9}; };
            const std::vector<SunburstLabelPlacement> labels = layer.labels();
            ASSERT_EQ(labels.size(), 4U) << side << " " << turn;
            const QFontMetricsF metrics(scaledFont(11, QFont::DemiBold));
            for (std::size_t i = 0; i < labels.size(); ++i) {
                SCOPED_TRACE(::testing::Message() << names[i] << " at " << side << ", " << turn);
                EXPECT_EQ(labels[i].text, names[i]);
                const auto shape = sunburstShape(layer.geo, segments[i], 1, 0);
                ASSERT_TRUE(shape);
                const double width = metrics.horizontalAdvance(QString::fromUtf8(names[i]));
                if (labels[i].style == SunburstLabelPlacement::Style::level) {
                    EXPECT_TRUE(labelFitsBand(layer.geo, *shape, labels[i].center, width,
                                              metrics.height()));
                    continue;
                }
                // Every corner of the bent text lies between the ring's radii.
                for (const double x : {0.0, width / 2, width}) {
                    for (const double y : {-metrics.ascent(), metrics.descent()}) {
                        const MapPoint p = labels[i].arcPoint(layer.geo, x, y);
                        const double d =
                            std::hypot(p.x - layer.geo.center.x, p.y - layer.geo.center.y);
                        EXPECT_GE(d, shape->innerRadius);
                        EXPECT_LE(d, shape->outerRadius);
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace velmora
