#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "kit/item_menu.hpp"
#include "map/cross_fade.hpp"
#include "map/geometry/map_geometry.hpp"
#include "map/orbit_view.hpp"
#include "map/sunburst_view.hpp"
#include "map/treemap_view.hpp"
#include "map_fixture.hpp"
#include "support/desktop_font_size.hpp"
#include "tests/kit/motion_on.hpp"

namespace velmora {
namespace {

using testing::MapModel;
using testing::sampleTree;
using testing::TreeBuilder;

void moveTo(QWidget& view, QPointF point) {
    QMouseEvent event(QEvent::MouseMove, point, view.mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &event);
}

void leave(QWidget& view) {
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(&view, &event);
}

void clickAt(QWidget& view, QPointF point) {
    QMouseEvent event(QEvent::MouseButtonPress, point, view.mapToGlobal(point), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &event);
}

// Counts the model's announcements of one property.
class WriteCounter {
  public:
    template <typename Signal>
    WriteCounter(MapState& map, Signal signal) {
        QObject::connect(&map, signal, &context_, [this] { ++count_; });
    }
    int count() const { return count_; }

  private:
    QObject context_;
    int count_ = 0;
};

// The middle of the segment of `node` in the view.
// An item menu that only notes which items it was asked to show.
struct RecordingItemMenu final : ItemMenu {
    void show(FileNode& node, QWidget*, QPoint) override { asked.push_back(&node); }
    std::vector<FileNode*> asked;
};

QPointF middleOf(const SunburstView& view, const AppModel&, const FileNode* node) {
    const auto geo = view.geometry();
    for (const auto& s : view.map().segments()) {
        if (s.node == node) {
            const double r = geo.innerRadius + (s.depth - 0.5) * geo.ringWidth;
            const MapPoint p = pointAt(geo.center, r, (s.start + s.end) / 2);
            return {p.x, p.y};
        }
    }
    ADD_FAILURE() << "no segment";
    return {};
}

Clock fixedClock(double secondsSinceReferenceDate) {
    const auto date = std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::duration<double>(referenceDateSecondsSince1970 +
                                          secondsSinceReferenceDate)));
    return [date] { return date; };
}

// What the hover tests need of each map: a view of the sample, an item with a point on it, and
// the points where nothing is hovered (the centre that goes up a level, and empty space), where
// the map has them.
template <typename View>
struct HoverPlaces;

template <>
struct HoverPlaces<SunburstView> {
    static std::unique_ptr<SunburstView> make(MapParts model) {
        auto view = std::make_unique<SunburstView>(model);
        view->resize(500, 500);
        return view;
    }
    static std::pair<FileNode*, QPointF> item(const SunburstView& view, const AppModel& model,
                                              const testing::SampleTree& sample) {
        return {sample.videos, middleOf(view, model, sample.videos)};
    }
    static constexpr std::optional<QPointF> centre{QPointF(250, 250)};
    static constexpr std::optional<QPointF> empty{QPointF(2, 2)};
};

template <>
struct HoverPlaces<TreemapView> {
    static std::unique_ptr<TreemapView> make(MapParts model) {
        auto view = std::make_unique<TreemapView>(model);
        view->resize(600, 400);
        return view;
    }
    static std::pair<FileNode*, QPointF> item(const TreemapView& view, const AppModel&,
                                              const testing::SampleTree&) {
        const TreemapTile first = view.tiles().front();
        return {first.node, {first.rect.x + 10, first.rect.y + 5}};
    }
    static constexpr std::optional<QPointF> centre{};  // the tiles fill the view
    static constexpr std::optional<QPointF> empty{};
};

template <>
struct HoverPlaces<OrbitView> {
    static std::unique_ptr<OrbitView> make(MapParts model) {
        auto view = std::make_unique<OrbitView>(model, fixedClock(0));
        view->resize(1000, 700);
        return view;
    }
    static std::pair<FileNode*, QPointF> item(const OrbitView& view, const AppModel&,
                                              const testing::SampleTree&) {
        const OrbitPlanet& first = view.layout().planets.front();
        return {first.node, {first.center.x, first.center.y}};
    }
    static constexpr std::optional<QPointF> centre{QPointF(500, 350)};  // the sun
    static constexpr std::optional<QPointF> empty{QPointF(5, 5)};
};

template <typename View>
class MapViewHover : public ::testing::Test {};

using MapViewTypes = ::testing::Types<SunburstView, TreemapView, OrbitView>;
TYPED_TEST_SUITE(MapViewHover, MapViewTypes);

TYPED_TEST(MapViewHover, WritesHoverOnlyWhenTheItemChanges) {
    using Places = HoverPlaces<TypeParam>;
    MapModel fixture;
    const auto sample = sampleTree();
    fixture.show(sample.tree);
    AppModel& model = fixture.model();
    const auto view = Places::make(fixture.parts());
    WriteCounter writes(model.mapState(), &MapState::hoveredChanged);

    const auto [item, point] = Places::item(*view, model, sample);
    moveTo(*view, point);
    moveTo(*view, point + QPointF(1, 1));
    EXPECT_EQ(model.mapState().hovered(), item);
    EXPECT_EQ(writes.count(), 1);
    if (Places::centre) {  // hover is cleared once
        moveTo(*view, *Places::centre);
        moveTo(*view, *Places::centre + QPointF(1, 0));
        EXPECT_EQ(model.mapState().hovered(), nullptr);
        EXPECT_EQ(writes.count(), 2);
        if (Places::empty) {  // nothing was hovered: no write
            moveTo(*view, *Places::empty);
            EXPECT_EQ(writes.count(), 2);
        }
    }
    moveTo(*view, point);
    const int before = writes.count();
    leave(*view);
    EXPECT_EQ(model.mapState().hovered(), nullptr);
    EXPECT_EQ(writes.count(), before + 1);
}

TYPED_TEST(MapViewHover, LeavingClearsOnlyTheHoverItSet) {
    using Places = HoverPlaces<TypeParam>;
    MapModel fixture;
    const auto sample = sampleTree();
    fixture.show(sample.tree);
    AppModel& model = fixture.model();
    const auto view = Places::make(fixture.parts());

    const auto [item, point] = Places::item(*view, model, sample);
    moveTo(*view, point);
    FileNode* other = item == sample.movie ? sample.videos : sample.movie;
    model.mapState().setHovered(other);  // another view (the item list) takes the hover
    leave(*view);
    EXPECT_EQ(model.mapState().hovered(), other);

    moveTo(*view, point);
    leave(*view);
    EXPECT_EQ(model.mapState().hovered(), nullptr);
}

TEST(SunburstView, ClicksFocusSelectGoUpAndClear) {
    MapModel fixture;
    const auto sample = sampleTree();
    fixture.show(sample.tree);
    AppModel& model = fixture.model();
    SunburstView view(fixture.parts());
    view.resize(500, 500);

    clickAt(view, middleOf(view, model, sample.movie));
    EXPECT_EQ(model.mapState().selected(), sample.movie);
    EXPECT_EQ(model.focus(), sample.root);
    clickAt(view, {3, 3});  // empty space
    EXPECT_EQ(model.mapState().selected(), nullptr);
    clickAt(view, middleOf(view, model, sample.videos));
    EXPECT_EQ(model.focus(), sample.videos);
    clickAt(view, {250, 250});  // the centre goes up one level
    EXPECT_EQ(model.focus(), sample.root);
    clickAt(view, {250, 250});  // the root has no parent
    EXPECT_EQ(model.focus(), sample.root);
}

TEST(SunburstView, SecondaryClickAsksForTheMenuOfTheItemUnderThePointer) {
    MapModel fixture;
    const auto sample = sampleTree();
    fixture.show(sample.tree);
    AppModel& model = fixture.model();
    SunburstView view(fixture.parts());
    view.resize(500, 500);
    auto menu = std::make_shared<RecordingItemMenu>();
    view.setItemMenu(menu);
    const std::vector<FileNode*>& asked = menu->asked;
    const QPointF videos = middleOf(view, model, sample.videos);
    QContextMenuEvent onSegment(QContextMenuEvent::Mouse, videos.toPoint(),
                                view.mapToGlobal(videos.toPoint()));
    QCoreApplication::sendEvent(&view, &onSegment);
    QContextMenuEvent onCentre(QContextMenuEvent::Mouse, QPoint(250, 250),
                               view.mapToGlobal(QPoint(250, 250)));
    QCoreApplication::sendEvent(&view, &onCentre);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], sample.videos);
}

// A chain of folders one inside the other, so all five rings hold a full circle.
std::shared_ptr<ScanTree> chainTree() {
    TreeBuilder b;
    FileNode* folder = b.root();
    for (int depth = 0; depth < 5; ++depth) {
        folder = b.folder(folder, "level" + std::to_string(depth));
    }
    b.file(folder, "data.bin", 1000);
    return b.finish();
}

TEST(SunburstView, PaintsTheOuterRingUpToItsRadiusOnly) {
    MapModel fixture;
    fixture.show(chainTree());
    SunburstView view(fixture.parts());
    view.resize(500, 500);
    const QImage image = testing::renderWidget(view);
    // Outer radius 236: coloured just inside it at 3 o'clock and 9 o'clock, clear at 243.
    EXPECT_EQ(image.pixelColor(250 + 234, 250).alpha(), 255);
    EXPECT_EQ(image.pixelColor(250 - 234, 250).alpha(), 255);
    EXPECT_EQ(image.pixelColor(250 + 243, 250).alpha(), 0);
    EXPECT_EQ(image.pixelColor(250, 250 - 243).alpha(), 0);
    // The 1.6 pt gap at the inner edge of ring 5 lets the faint track show.
    const int gap = static_cast<int>(250 + 63.72 + 4 * 34.456 + 0.8);
    EXPECT_LT(image.pixelColor(gap, 250).alpha(), 40);
}

TEST(SunburstView, DropsItsNodesWhenTheLayoutVersionChanges) {
    MapModel fixture;
    const auto sample = sampleTree();
    fixture.show(sample.tree);
    AppModel& model = fixture.model();
    SunburstView view(fixture.parts());
    view.resize(500, 500);
    moveTo(view, middleOf(view, model, sample.videos));
    MapTestAccess::focusOn(model.mapState(), model.focus());  // a new layout version
    model.mapState().setHovered(sample.movie);
    leave(view);  // the hover it set before is forgotten, so the list's hover stays
    EXPECT_EQ(model.mapState().hovered(), sample.movie);
}

// The map changes under a still pointer (the focus moved): the item it hovered is not under the
// pointer any more, and leaving must not leave it hovered either.
TEST(SunburstView, ALayoutChangeUnderAStillPointerReleasesItsHover) {
    MapModel fixture;
    const auto sample = sampleTree();
    fixture.show(sample.tree);
    AppModel& model = fixture.model();
    SunburstView view(fixture.parts());
    view.resize(500, 500);
    moveTo(view, middleOf(view, model, sample.videos));
    ASSERT_EQ(model.mapState().hovered(), sample.videos);
    MapTestAccess::focusOn(model.mapState(), sample.projects);
    EXPECT_EQ(model.mapState().hovered(), nullptr);
    leave(view);
    EXPECT_EQ(model.mapState().hovered(), nullptr);

    // Over an item the list already hovered, the map owns that hover too.
    model.mapState().setHovered(sample.projects->children().front());
    moveTo(view, middleOf(view, model, sample.projects->children().front()));
    leave(view);
    EXPECT_EQ(model.mapState().hovered(), nullptr);
}

TEST(TreemapView, LaysOutUnderItsKeyAndPaintsTilesWithGaps) {
    MapModel fixture;
    TreeBuilder b;
    b.file(b.root(), "a.bin", 50);
    b.file(b.root(), "b.bin", 30);
    b.file(b.root(), "c.bin", 20);
    fixture.show(b.finish());
    AppModel& model = fixture.model();
    TreemapView view(fixture.parts());
    view.resize(300, 200);
    const auto& tiles = view.tiles();
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_EQ(view.cache().key, mapLayoutKey(model.mapState().layoutVersion(), 300, 200));
    EXPECT_EQ(&view.tiles(), &tiles);

    const QImage image = testing::renderWidget(view);
    const struct {
        int x, y;
        bool painted;
    } probes[] = {
        {75, 100, true},   {225, 60, true},   {225, 160, true},  // inside the three tiles
        {150, 100, false}, {225, 120, false},                    // the 3 pt gaps
        {0, 100, false},   {299, 100, false},                    // the 1.5 pt outer inset
    };
    for (const auto& p : probes) {
        SCOPED_TRACE(::testing::Message() << p.x << "," << p.y);
        EXPECT_EQ(image.pixelColor(p.x, p.y).alpha() == 255, p.painted);
        if (!p.painted) {
            EXPECT_EQ(image.pixelColor(p.x, p.y).alpha(), 0);
        }
    }
    // The top of a block is its plain tint.
    const Tint tint = model.mapState().tint(*tiles[0].node, 1, 0);
    const QColor top = image.pixelColor(75, 8);
    EXPECT_NEAR(top.hsvHueF(), tint.hue, 0.02);
    EXPECT_NEAR(top.valueF(), tint.brightness, 0.03);
}

TEST(TreemapView, ClicksNeverGoUpALevel) {
    MapModel fixture;
    const auto sample = sampleTree();
    fixture.show(sample.tree, sample.projects);
    AppModel& model = fixture.model();
    TreemapView view(fixture.parts());
    view.resize(600, 400);
    model.mapState().setSelected(sample.movie);
    clickAt(view, {0.5, 0.5});  // the outer inset: nothing
    EXPECT_EQ(model.focus(), sample.projects);
    EXPECT_EQ(model.mapState().selected(), nullptr);
    const auto& tiles = view.tiles();
    ASSERT_FALSE(tiles.empty());
    const TreemapTile first = tiles.front();
    ASSERT_TRUE(first.hasHeader);
    // The header strip is the folder's own: a click makes it the focus.
    clickAt(view, {first.rect.midX(), first.rect.y + 8});
    EXPECT_EQ(model.focus(), first.node);
}

TEST(OrbitView, PaintsTheSunAndThePlanetsWhereTheLayoutPutsThem) {
    MapModel fixture;
    const auto sample = sampleTree();
    fixture.show(sample.tree);
    AppModel& model = fixture.model();
    OrbitView view(fixture.parts(), fixedClock(0));
    view.resize(1000, 700);
    const OrbitLayout& layout = view.layout();
    ASSERT_FALSE(layout.planets.empty());
    const QImage image = testing::renderWidget(view);
    // Below the sun's label the sun is warm orange.
    const QColor sun = image.pixelColor(500, 350 + 60);
    EXPECT_EQ(sun.alpha(), 255);
    EXPECT_GT(sun.hsvHueF(), 10.0 / 360);
    EXPECT_LT(sun.hsvHueF(), 50.0 / 360);
    // Planet 0's centre is painted in its tint's hue.
    const OrbitPlanet& first = layout.planets[0];
    const QColor planet =
        image.pixelColor(static_cast<int>(first.center.x), static_cast<int>(first.center.y));
    EXPECT_EQ(planet.alpha(), 255);
    EXPECT_NEAR(planet.hsvHueF(), model.mapState().tint(*first.node, 1, 0).hue, 0.03);
}

// The sun's label at every desktop font size, on a map as small as the window's first size at
// 1366 x 768 leaves it under a legend of three lines: the text never reaches the edges of its
// place inside the sun, where it would be cut (no ink in the columns along them).
TEST(OrbitView, TheSunsLabelShowsWholeAtEveryDesktopSize) {
    for (const double points : {9.0, 12.0, 14.0}) {
        SCOPED_TRACE(points);
        const testing::DesktopFontSize size(points);
        MapModel fixture;
        const auto sample = sampleTree();
        fixture.show(sample.tree);
        OrbitView view(fixture.parts(), fixedClock(0));
        view.resize(680, 390);
        const OrbitLayout& layout = view.layout();
        const double r = layout.sunRadius;
        ASSERT_GT(r, 0);
        const QImage image = testing::renderWidget(view);
        const double inner = 1.8 * r - 2 * 0.12 * r;
        fprintf(stderr, "DBG r=%f inner=%f\n", r, inner);
        image.save(QString("/tmp/ui-shots/orbit-%1.png").arg(points));
        for (const double x : {layout.center.x - inner / 2, layout.center.x + inner / 2}) {
            for (int y = static_cast<int>(layout.center.y - 0.7 * r);
                 y <= static_cast<int>(layout.center.y + 0.7 * r); ++y) {
                const QColor pixel = image.pixelColor(static_cast<int>(std::lround(x)), y);
                EXPECT_GT(pixel.valueF(), 0.5) << "ink at " << x << "," << y;
            }
        }
    }
}

TEST(OrbitView, ClicksOnTheSunGoUpAndOnPlanetsActivate) {
    MapModel fixture;
    const auto sample = sampleTree();
    fixture.show(sample.tree, sample.videos);
    AppModel& model = fixture.model();
    OrbitView view(fixture.parts(), fixedClock(0));
    view.resize(1000, 700);
    clickAt(view, {500, 350});
    EXPECT_EQ(model.focus(), sample.root);
    const OrbitLayout& layout = view.layout();
    const OrbitPlanet* file = nullptr;
    for (const auto& planet : layout.planets) {
        if (!planet.node->isDirectory()) {
            file = &planet;
            break;
        }
    }
    ASSERT_NE(file, nullptr);
    FileNode* fileNode = file->node;
    clickAt(view, {file->center.x, file->center.y});
    EXPECT_EQ(model.mapState().selected(), fileNode);
    EXPECT_EQ(model.focus(), sample.root);
    clickAt(view, {5, 5});
    EXPECT_EQ(model.mapState().selected(), nullptr);
}

TEST(OrbitView, HitsMoonsWhereTheClockTurnedThem) {
    MapModel fixture;
    const auto sample = sampleTree();
    fixture.show(sample.tree);
    AppModel& model = fixture.model();
    const double seconds = 20;  // a quarter turn
    OrbitView view(fixture.parts(), fixedClock(seconds));
    view.resize(1000, 700);
    EXPECT_NEAR(view.spinNow(), std::numbers::pi / 2, 1e-6);
    const OrbitPlanet* withMoons = nullptr;
    for (const auto& planet : view.layout().planets) {
        if (!planet.moons.empty()) {
            withMoons = &planet;
            break;
        }
    }
    ASSERT_NE(withMoons, nullptr);
    const OrbitMoon& moon = withMoons->moons[0];
    const MapPoint at =
        pointAt(withMoons->center, moon.distance, moon.baseAngle + std::numbers::pi / 2);
    WriteCounter writes(model.mapState(), &MapState::hoveredChanged);
    moveTo(view, {at.x, at.y});
    moveTo(view, {at.x + 0.5, at.y});
    EXPECT_EQ(model.mapState().hovered(), moon.node);
    EXPECT_EQ(writes.count(), 1);
    moveTo(view, {500, 350});  // the sun clears the hover
    EXPECT_EQ(model.mapState().hovered(), nullptr);
}

TEST(OrbitView, TicksOnlyWhileShownWithMoons) {
    MapModel fixture;
    const auto sample = sampleTree();
    fixture.show(sample.tree);
    OrbitView view(fixture.parts(), fixedClock(0));
    view.resize(1000, 700);
    EXPECT_FALSE(view.isTicking());
    view.show();
    EXPECT_TRUE(view.isTicking());
    view.hide();
    EXPECT_FALSE(view.isTicking());

    MapModel flat;
    TreeBuilder b;
    b.file(b.root(), "only.bin", 100);
    flat.show(b.finish());
    OrbitView still(flat.parts(), fixedClock(0));
    still.resize(1000, 700);
    still.show();
    EXPECT_FALSE(still.isTicking());
}

// Shown again in place of another screen, the rings and the orbit open again, once the picture
// they kept is on screen; a window that comes back from the taskbar (a spontaneous show) shows
// them as they were.
TEST(MapViews, OpenAgainWhenShownAgainInPlaceOfAnotherScreen) {
    MapModel fixture;
    const auto sample = sampleTree();
    fixture.show(sample.tree);
    testing::MotionOn motion;
    SunburstView rings(fixture.parts());
    OrbitView orbit(fixture.parts(), fixedClock(0));
    for (MapView* view : std::initializer_list<MapView*>{&rings, &orbit}) {
        view->resize(600, 600);
        view->show();
        testing::springToEnd(view, "reveal");
        EXPECT_EQ(view->reveal(), 1);
        view->hide();
        view->show();
        // The first paint shows the kept picture; the opening starts after it.
        EXPECT_EQ(runningSpring(view, "reveal"), nullptr);
        view->grab();
        EXPECT_EQ(view->reveal(), 1);
        QCoreApplication::sendPostedEvents(view, QEvent::MetaCall);
        ASSERT_TRUE(testing::springAt(view, "reveal", 0));
        EXPECT_EQ(view->reveal(), 0);
        ASSERT_TRUE(testing::springAt(view, "reveal", 200));
        EXPECT_GT(view->reveal(), 0);
        EXPECT_LT(view->reveal(), 1);
        testing::springToEnd(view, "reveal");
        EXPECT_EQ(view->reveal(), 1);
    }
}

TEST(CrossFade, MixesThePixelsWithoutADipWhereBothShowFully) {
    const auto filled = [](QColor color) {
        QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
        image.fill(color);
        return image;
    };
    const QImage red = filled(Qt::red);
    const QImage blue = filled(Qt::blue);
    const QImage clear = filled(Qt::transparent);
    struct Case {
        const QImage* from;
        const QImage* to;
        double progress;
        QColor expected;
    };
    const Case cases[] = {
        {&red, &red, 0.5, QColor(255, 0, 0, 255)},     // no dip half way
        {&red, &clear, 0.25, QColor(255, 0, 0, 191)},  // fading out
        {&clear, &red, 0.25, QColor(255, 0, 0, 64)},   // fading in
        {&red, &blue, 0.5, QColor(128, 0, 128, 255)},  // one into the other
        {&red, &blue, 1.2, QColor(0, 0, 255, 255)},    // a spring past its end holds there
    };
    QImage scratch;
    for (const Case& c : cases) {
        QImage target = filled(Qt::transparent);
        {
            QPainter painter(&target);
            drawCrossFade(painter, *c.from, *c.to, c.progress, scratch);
        }
        const QColor got = target.pixelColor(1, 1);
        EXPECT_NEAR(got.alpha(), c.expected.alpha(), 2) << c.progress;
        EXPECT_NEAR(got.red(), c.expected.red(), 2) << c.progress;
        EXPECT_NEAR(got.blue(), c.expected.blue(), 2) << c.progress;
    }
}

// A chip of the legend sets the filter inside a quarter-second spring: the rings, the blocks and
// the planets fade to their new strength and end on the picture they show without motion.
TEST(MapViews, ANewKindFilterFadesToTheNewStrength) {
    MapModel fixture;
    const auto sample = sampleTree();
    fixture.show(sample.tree);
    AppModel& model = fixture.model();
    SunburstView rings(fixture.parts());
    TreemapView blocks(fixture.parts());
    OrbitView orbit(fixture.parts(), fixedClock(0));
    for (MapView* view : std::initializer_list<MapView*>{&rings, &blocks, &orbit}) {
        view->resize(500, 500);
        view->show();
        model.mapState().setKindFilter(std::nullopt);
        const QImage before = view->grab().toImage();
        model.mapState().setKindFilter(FileKind::video);
        const QImage still = view->grab().toImage();
        model.mapState().setKindFilter(std::nullopt);
        ASSERT_EQ(view->grab().toImage(), before);

        testing::MotionOn motion;
        model.mapState().setKindFilter(FileKind::video);
        ASSERT_TRUE(testing::springAt(view, "filterFade", 50));
        const QImage midway = view->grab().toImage();
        EXPECT_NE(midway, before);
        EXPECT_NE(midway, still);
        testing::springToEnd(view, "filterFade");
        EXPECT_EQ(runningSpring(view, "filterFade"), nullptr);
        EXPECT_EQ(view->grab().toImage(), still);
    }
}

// The centre disc fades in what it says whenever the item it speaks of changes, quickly enough
// to follow the pointer, and ends on the disc drawn without motion; the same item again starts
// nothing.
TEST(SunburstView, TheCentreDiscFadesToANewItem) {
    MapModel fixture;
    const auto sample = sampleTree();
    fixture.show(sample.tree);
    AppModel& model = fixture.model();
    SunburstView rings(fixture.parts());
    rings.resize(500, 500);
    rings.show();
    const QImage focusOnly = rings.grab().toImage();
    model.mapState().setHovered(sample.videos);
    const QImage still = rings.grab().toImage();
    model.mapState().setHovered(nullptr);
    ASSERT_EQ(rings.grab().toImage(), focusOnly);

    testing::MotionOn motion;
    model.mapState().setHovered(sample.videos);
    ASSERT_TRUE(testing::springAt(&rings, "discContent", 40));
    const QImage midway = rings.grab().toImage();
    EXPECT_NE(midway, still);
    testing::springToEnd(&rings, "discContent");
    EXPECT_EQ(runningSpring(&rings, "discContent"), nullptr);
    EXPECT_EQ(rings.grab().toImage(), still);
    model.mapState().setHovered(sample.videos);
    EXPECT_EQ(runningSpring(&rings, "discContent"), nullptr);
}

TEST(OrbitView, RecomputesTheLayoutOnlyForANewKey) {
    MapModel fixture;
    const auto sample = sampleTree();
    fixture.show(sample.tree);
    AppModel& model = fixture.model();
    OrbitView view(fixture.parts(), fixedClock(0));
    view.resize(1000, 700);
    const OrbitLayout* first = &view.layout();
    const std::string key = view.layoutKey();
    EXPECT_EQ(key, mapLayoutKey(model.mapState().layoutVersion(), 1000, 700));
    view.layout();
    EXPECT_EQ(view.layoutKey(), key);
    MapTestAccess::focusOn(model.mapState(), model.focus());
    EXPECT_EQ(&view.layout(), first);  // the same storage, recomputed
    EXPECT_NE(view.layoutKey(), key);
}

}  // namespace
}  // namespace velmora
