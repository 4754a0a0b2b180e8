// The painted list: where its rows lie, which it paints, the row under the pointer, and how a
// row's state shows on its background.
#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <vector>

#include "kit/painted_list.hpp"
#include "kit/theme.hpp"

namespace velmora {
namespace {

TEST(RowStack, RowsSitInTheirBandsAndAGapBelongsToTheRowAbove) {
    // Rows are 56 high, one every 58 pixels, starting 1 pixel into their band, so row 2 starts at
    // 2 * 58 + 1 = 117. The band is found from the 58 alone: y 57 lies below the painted part of
    // row 0 but still counts as row 0, and 174, the end of three bands, is outside.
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
    // One pixel more than above: a height of 20 covers y 0 to 19, and 19 is the first line of row
    // 1. The area below covers 190 to 227, which is rows 10 and 11.
    EXPECT_EQ(stack.rowsMeeting(QRect(0, 0, 100, 20), 100), std::make_pair(0, 1));
    EXPECT_EQ(stack.rowsMeeting(QRect(0, 190, 100, 38), 100), std::make_pair(10, 11));
    // Beyond the last row nothing is met.
    const auto [first, last] = stack.rowsMeeting(QRect(0, 400, 100, 50), 5);
    // An empty result is a first index greater than the last, so a loop from first to last simply
    // does not run.
    EXPECT_GT(first, last);
    // A stack without a pitch has no rows to meet.
    const auto [none, noneLast] = RowStack{}.rowsMeeting(QRect(0, 0, 10, 10), 5);
    EXPECT_GT(none, noneLast);
    EXPECT_EQ(RowStack{}.bandAt(3, 5), -1);
}

// Stands in for a real list by noting which rows it is told to paint, activate or hover, in the
// order the calls come. Rows are 20 high in bands of 24, 2 pixels down. The height of 10 set in
// the constructor is only a start, as the row count then decides it.
class RecordingList : public PaintedList {
  public:
    explicit RecordingList(QWidget* parent = nullptr) : PaintedList({20, 24, 2}, parent) {
        resize(200, 10);
        setRowCount(50);
    }
    void setRows(int count) { setRowCount(count); }
    QString rowAccessibleName(int index) const override {
        return QStringLiteral("row %1").arg(index);
    }
    std::vector<int> painted;
    std::vector<std::pair<int, int>> hoverChanges;
    std::vector<int> activated;

  protected:
    void paintRow(QPainter& /*painter*/, const QRect& /*rect*/, int index) override {
        painted.push_back(index);
    }
    void hoveredRowChanged(int before, int now) override {
        hoverChanges.emplace_back(before, now);
        // Passes the change on, so that recording it does not take away what the base class does
        // for a hover.
        PaintedList::hoveredRowChanged(before, now);
    }
    void activateRow(int index) override { activated.push_back(index); }
};

void press(QWidget& widget, int key) {
    // Delivered directly and handled before sendEvent returns, so the effect can be checked on the
    // next line.
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&widget, &down);
}

TEST(RowAfterKey, StepsPagesAndEndsStopAtTheEnds) {
    // Each case has 10 rows and a page of 4. Page Down from 3 gives 7, but from 8 it stops at 9,
    // and Page Up from 2 stops at 0. With no current row (-1), both arrows go to row 0, and a key
    // that does not navigate keeps the row it was given.
    const struct {
        int key;
        int current;
        int next;
    } cases[] = {
        {Qt::Key_Down, -1, 0},    {Qt::Key_Up, -1, 0},      {Qt::Key_Down, 3, 4},
        {Qt::Key_Up, 3, 2},       {Qt::Key_Up, 0, 0},       {Qt::Key_Down, 9, 9},
        {Qt::Key_PageDown, 3, 7}, {Qt::Key_PageDown, 8, 9}, {Qt::Key_PageUp, 5, 1},
        {Qt::Key_PageUp, 2, 0},   {Qt::Key_Home, 6, 0},     {Qt::Key_End, 1, 9},
        {Qt::Key_End, -1, 9},     {Qt::Key_A, 4, 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rowAfterKey(c.key, c.current, 10, 4), c.next) << c.key << " from " << c.current;
    }
    EXPECT_EQ(rowAfterKey(Qt::Key_Down, 3, 0, 4), -1) << "no rows, no current row";
    EXPECT_EQ(rowAfterKey(Qt::Key_PageDown, 0, 10, 0), 1) << "a page is at least a row";
}

// In a scroll area, as the apps list and the tray list are: Tab reaches the list, the keys move
// its current row and scroll it into view, Return and Space activate it, and the ring shows only
// while the list has the focus.
TEST(PaintedList, TheKeyboardMovesAndActivatesTheCurrentRowInView) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* before = new QWidget(&window);
    before->setFocusPolicy(Qt::StrongFocus);
    column->addWidget(before);
    auto* scroll = new QScrollArea(&window);
    scroll->setFocusPolicy(Qt::NoFocus);  // as the lists' owners have it: one stop for Tab
    auto* list = new RecordingList;
    scroll->setWidget(list);
    column->addWidget(scroll);
    window.resize(260, 200);
    window.show();
    QApplication::setActiveWindow(&window);
    before->setFocus();
    QApplication::processEvents();
    // Tab moves on from the widget that has the focus, so the test ends here if the window never
    // gave it.
    ASSERT_TRUE(before->hasFocus());
    press(*before, Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_TRUE(list->hasFocus());
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_TRUE(list->showsFocus(0));

    press(*list, Qt::Key_End);
    EXPECT_EQ(list->currentRow(), 49);
    QScrollBar& bar = *scroll->verticalScrollBar();
    EXPECT_EQ(bar.value(), bar.maximum()) << "the last row scrolled into view";
    press(*list, Qt::Key_PageUp);
    // A page is the number of whole 24-pixel bands in the viewport, whose height depends on the
    // layout and style, so it is measured: a viewport of 100 would give 4 and lead from 49 to 45.
    const int page = scroll->viewport()->height() / 24;
    EXPECT_EQ(list->currentRow(), 49 - page);
    press(*list, Qt::Key_Home);
    EXPECT_EQ(bar.value(), 0);
    press(*list, Qt::Key_Down);
    press(*list, Qt::Key_Return);
    press(*list, Qt::Key_Down);
    press(*list, Qt::Key_Space);
    // Home left row 0 current, so the first Down and Return activate 1 and the second Down and
    // Space activate 2.
    EXPECT_EQ(list->activated, (std::vector<int>{1, 2}));

    // Fewer rows keep the current row within them.
    list->setRows(2);
    EXPECT_EQ(list->currentRow(), 1);
    before->setFocus();
    // Losing the focus hides the ring, although row 1 was the current row just before.
    EXPECT_FALSE(list->showsFocus(1));
}

// Assistive technology sees a list whose children are the rows, each with its name.
TEST(PaintedList, EachRowIsAnAccessibleItemWithItsName) {
    RecordingList list;
    list.show();
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(&list);
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(access->role(), QAccessible::List);
    EXPECT_EQ(access->childCount(), 50);
    QAccessibleInterface* row = access->child(3);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->role(), QAccessible::ListItem);
    EXPECT_EQ(row->text(QAccessible::Name), "row 3");
    EXPECT_EQ(access->indexOfChild(row), 3);
    EXPECT_EQ(access->child(3), row) << "one interface per row";
    EXPECT_EQ(row->parent(), access);
    list.setRows(2);
    EXPECT_EQ(access->childCount(), 2);
    // The interface handed out earlier must still be there to answer after its row has gone, since
    // assistive technology may hold on to it.
    EXPECT_FALSE(row->isValid()) << "a row that went is no longer valid";
    EXPECT_EQ(access->child(2), nullptr);
}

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
    // Both 5 and 12 lie in the first band (0 to 23), so the second move reports nothing; 30 lies
    // in the next band.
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
    // Paints one highlight on a clear image and reads the middle pixel, away from the rounded
    // corners, so its alpha is the opacity that was applied. The painter ends before the image is
    // read.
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
    // Opacity becomes an 8-bit alpha: 0.06 * 255 = 15.3 gives 15, and 0.12 * 255 = 30.6 gives 31
    // for the press that outranks the hover.
    EXPECT_EQ(centre({.hovered = true}, tinted).alpha(), qRound(0.06 * 255));
    EXPECT_EQ(centre({.hovered = true, .pressed = true}, tinted).alpha(), qRound(0.12 * 255));
    const QColor selected = centre({.selected = true, .hovered = true, .pressed = true}, tinted);
    EXPECT_EQ(selected.alpha(), qRound(0.18 * 255));
    // Tells the blue highlight colour from the black text colour, which alpha alone cannot do.
    EXPECT_GT(selected.blue(), 200);
    RowHighlight solid = tinted;
    solid.solidSelection = true;
    EXPECT_EQ(centre({.selected = true}, solid), QColor(0, 0, 255));
}

}  // namespace
}  // namespace velmora
