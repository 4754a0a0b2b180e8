// The painted list: where its rows lie, which it paints, the row under the pointer, and how a
// row's state shows on its background.
#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <vector>

#include "kit/painted_list.hpp"
#include "kit/theme.hpp"

namespace velmora {
namespace {

TEST(RowStack, RowsSitInTheirBandsAndAGapBelongsToTheRowAbove) {
    const RowStack stack{56, 58, 1};
    EXPECT_EQ(stack.rowRect(0, 300), QRect(0, 1, 300, 56));
    EXPECT_EQ(stack.rowRect(2, 300), QRect(0, 117, 300, 56));
    EXPECT_EQ(stack.height(3), 174);
    const struct {
        int y;
        int row;
    } cases[] = {{-1, -1}, {0, 0}, {57, 0}, {58, 1}, {173, 2}, {174, -1}, {10'000, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(stack.bandAt(c.y, 3), c.row) << c.y;
    }
}

TEST(RowStack, AnExposedAreaMeetsOnlyTheRowsItCrosses) {
    const RowStack stack{14, 19, 0};
    EXPECT_EQ(stack.rowsMeeting(QRect(0, 0, 100, 19), 100), std::make_pair(0, 0));
    EXPECT_EQ(stack.rowsMeeting(QRect(0, 0, 100, 20), 100), std::make_pair(0, 1));
    EXPECT_EQ(stack.rowsMeeting(QRect(0, 190, 100, 38), 100), std::make_pair(10, 11));
    // Beyond the last row nothing is met.
    const auto [first, last] = stack.rowsMeeting(QRect(0, 400, 100, 50), 5);
    EXPECT_GT(first, last);
    // A stack without a pitch has no rows to meet.
    const auto [none, noneLast] = RowStack{}.rowsMeeting(QRect(0, 0, 10, 10), 5);
    EXPECT_GT(none, noneLast);
    EXPECT_EQ(RowStack{}.bandAt(3, 5), -1);
}

class RecordingList : public PaintedList {
  public:
    RecordingList() : PaintedList({20, 24, 2}) {
        resize(200, 10);
        setRowCount(50);
    }
    std::vector<int> painted;
    std::vector<std::pair<int, int>> hoverChanges;

  protected:
    void paintRow(QPainter& /*painter*/, const QRect& /*rect*/, int index) override {
        painted.push_back(index);
    }
    void hoveredRowChanged(int before, int now) override {
        hoverChanges.emplace_back(before, now);
        PaintedList::hoveredRowChanged(before, now);
    }
};

TEST(PaintedList, IsAsTallAsItsRowsAndPaintsOnlyTheExposedOnes) {
    RecordingList list;
    EXPECT_EQ(list.height(), 50 * 24);
    QImage image(list.size(), QImage::Format_ARGB32_Premultiplied);
    // Rows 10 and 11 (bands 240...287); the gap of row 9 (its last two lines) is exposed too, but
    // row 9 itself is not.
    list.render(&image, QPoint(), QRegion(QRect(0, 238, 200, 40)));
    EXPECT_EQ(list.painted, (std::vector<int>{10, 11}));
}

TEST(PaintedList, FollowsTheRowUnderThePointerOncePerChange) {
    RecordingList list;
    auto move = [&](int y) {
        QMouseEvent event(QEvent::MouseMove, QPointF(10, y), list.mapToGlobal(QPointF(10, y)),
                          Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&list, &event);
    };
    move(5);
    move(12);
    move(30);
    EXPECT_EQ(list.hoveredRow(), 1);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&list, &leave);
    EXPECT_EQ(list.hoveredRow(), -1);
    EXPECT_EQ(list.hoverChanges, (std::vector<std::pair<int, int>>{{-1, 0}, {0, 1}, {1, -1}}));
}

TEST(RowHighlight, SelectionOutranksPressAndHoverAndAPlainRowStaysClear) {
    QPalette palette;
    palette.setColor(QPalette::Highlight, QColor(0, 0, 255));
    palette.setColor(QPalette::WindowText, QColor(0, 0, 0));
    auto centre = [&](RowState state, RowHighlight look) {
        QImage image(40, 20, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paintRowHighlight(painter, QRectF(0, 0, 40, 20), state, look, palette);
        painter.end();
        return image.pixelColor(20, 10);
    };
    const RowHighlight tinted{.radius = 6, .hoverOpacity = 0.06, .pressedOpacity = 0.12};
    EXPECT_EQ(centre({}, tinted).alpha(), 0);
    EXPECT_EQ(centre({.hovered = true}, tinted).alpha(), qRound(0.06 * 255));
    EXPECT_EQ(centre({.hovered = true, .pressed = true}, tinted).alpha(), qRound(0.12 * 255));
    const QColor selected = centre({.selected = true, .hovered = true, .pressed = true}, tinted);
    EXPECT_EQ(selected.alpha(), qRound(0.18 * 255));
    EXPECT_GT(selected.blue(), 200);
    RowHighlight solid = tinted;
    solid.solidSelection = true;
    EXPECT_EQ(centre({.selected = true}, solid), QColor(0, 0, 255));
}

}  // namespace
}  // namespace velmora
