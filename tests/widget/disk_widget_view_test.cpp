#include "widget/disk_widget_view.hpp"
#include "widget/disk_widget_window.hpp"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPointer>

#include <gtest/gtest.h>

#include <cmath>

namespace velmora {
namespace {

// The small widget at 1:1: the gauge's circle is centred in the content above the free text.
QImage paintSmall(std::int64_t total, std::int64_t available) {
    QImage image(diskWidgetSize(DiskWidgetFamily::small), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    DiskEntry entry;
    entry.volumes = {{"Root", total, available}};
    QPainter painter(&image);
    paintDiskWidget(painter, QRectF(image.rect()), DiskWidgetFamily::small, entry);
    return image;
}

// Where the gauge's stroke runs at `degrees` clockwise from the top, found by walking out from
// the circle's centre to the brightest pixel.
QColor strokeAt(const QImage& image, QPointF centre, double degrees) {
    const double radians = degrees * M_PI / 180;
    QColor brightest(Qt::black);
    for (double r = 20; r < 70; r += 0.5) {
        const QPoint p(static_cast<int>(std::lround(centre.x() + r * std::sin(radians))),
                       static_cast<int>(std::lround(centre.y() - r * std::cos(radians))));
        if (!image.rect().contains(p)) {
            break;
        }
        const QColor c = image.pixelColor(p);
        if (c.saturationF() * c.valueF() > brightest.saturationF() * brightest.valueF()) {
            brightest = c;
        }
    }
    return brightest;
}

bool isGaugeColor(const QColor& c) {
    return c.saturationF() > 0.3 && c.valueF() > 0.6;
}

// The gauge sits in the content (16 points in) above the free text and its 8-point gap; the
// text is about 14 points high. The probes search along rays, so a point or two off is fine.
QPointF gaugeCentre(const QImage& image) {
    return QPointF(image.width() / 2.0, 16 + (image.height() - 32 - 14 - 8) / 2.0);
}

TEST(DiskWidgetView, ArcRunsClockwiseFromTheTop) {
    const QImage image = paintSmall(1000, 750);  // a quarter used
    const QPointF centre = gaugeCentre(image);
    EXPECT_TRUE(isGaugeColor(strokeAt(image, centre, 45)));
    EXPECT_FALSE(isGaugeColor(strokeAt(image, centre, 135)));
    EXPECT_FALSE(isGaugeColor(strokeAt(image, centre, 315)));
}

TEST(DiskWidgetView, NoArcForAnEmptyOrInvertedVolume) {
    for (const auto& [total, available] :
         std::vector<std::pair<std::int64_t, std::int64_t>>{{0, 0}, {1000, 1500}}) {
        const QImage image = paintSmall(total, available);
        const QPointF centre = gaugeCentre(image);
        for (double degrees : {0.0, 10.0, 90.0, 180.0, 270.0, 350.0}) {
            EXPECT_FALSE(isGaugeColor(strokeAt(image, centre, degrees)))
                << total << " " << available << " at " << degrees;
        }
    }
}

// The widget is a tool window, which never counts as a program's last window: closing it must be
// announced, or the program would run on with nothing on screen.
TEST(DiskWidgetWindow, ClosingItAnnouncesItSoTheProgramCanEnd) {
    DiskWidgetWindow window(DiskWidgetFamily::small, DiskProvider{});
    int closed = 0;
    QObject::connect(&window, &DiskWidgetWindow::closed, [&closed] { ++closed; });
    window.show();
    window.close();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(window.isVisible());
}

TEST(DiskWidgetWindow, ItsMenuOpensWithoutALoopOfItsOwnAndGoesWhenClosed) {
    DiskWidgetWindow window(DiskWidgetFamily::small, DiskProvider{});
    window.show();
    QContextMenuEvent event(QContextMenuEvent::Mouse, {10, 10}, window.mapToGlobal(QPoint(10, 10)));
    QCoreApplication::sendEvent(&window, &event);  // returns at once: nothing runs its own loop
    auto* menu = window.findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    const QPointer<QMenu> watched = menu;
    menu->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
}

}  // namespace
}  // namespace velmora
