// The tray panel's header shows the program's mark as the program hands it in.
#include <gtest/gtest.h>
#include <QImage>
#include <set>

#include "onboarding/marks.hpp"
#include "shell/installed_screens.hpp"
#include "shell/presence/menu_bar_view.hpp"

namespace velmora {
namespace {

TEST(TrayPanel, TheHeaderShowsTheStillOrbitMark) {
    const ShellScreens screens = installedScreens();
    MenuBarView view(std::vector<VolumeInfo>{VolumeInfo{"/", "System", 1000, 400, true}}, true, {},
                     screens.programMark);
    view.show();
    auto* mark = qobject_cast<OrbitMark*>(view.mark());
    ASSERT_NE(mark, nullptr) << "the program's icon tile is not the mark";
    EXPECT_EQ(mark->size(), QSize(22, 22));
    EXPECT_EQ(mark->turn(), 0);

    // Drawn in the kinds' colours, not as a plain disc: several distinct hues show.
    const QImage image = mark->grab().toImage();
    std::set<int> hues;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() > 200 && pixel.hsvSaturation() > 120) {
                hues.insert(pixel.hsvHue() / 30);
            }
        }
    }
    EXPECT_GE(hues.size(), 4U);
    view.hide();
}

TEST(TrayPanel, WithoutAMarkTheHeaderKeepsItsPlace) {
    MenuBarView view({}, false, {}, {});
    ASSERT_NE(view.mark(), nullptr);
    EXPECT_EQ(view.mark()->size(), QSize(MenuBarView::markSide, MenuBarView::markSide));
}

}  // namespace
}  // namespace velmora
