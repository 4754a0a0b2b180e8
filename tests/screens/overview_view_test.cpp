/*
 * Drives the overview widget with real mouse clicks and focus changes and checks what it shows and
 * what it asks for. Each test gives an OverviewView the fixture's data through setData, finds
 * child widgets by object name and reads the requests from RecordingActions. Tests that depend on
 * positions also resize and show the view, because geometry settles only with the layout. The last
 * test leaves the view aside and checks the card grid's arithmetic alone.
 */
#include "screens/overview_view.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <cstdlib>

#include "kit/motion.hpp"
#include "overview_fixture.hpp"
#include "screens/adaptive_grid.hpp"
#include "screens/category_card.hpp"
#include "screens/insight_row.hpp"
#include "screens/space_summary.hpp"
#include "tests/kit/motion_on.hpp"

namespace velmora {
namespace {

using testing::OverviewFixture;
using testing::RecordingActions;

class OverviewViewTest : public ::testing::Test {
  protected:
    // With animations off a click has its full effect by the time mouseClick returns, so scroll
    // positions and row visibility can be checked at once. Tests about movement turn them on again
    // for themselves.
    void SetUp() override { setAnimationsEnabled(false); }

    OverviewFixture fixture;
    // The view takes this by reference and is local to each test body, so it is gone before this
    // member is. Each test gets a fresh object and starts with an empty list of calls.
    RecordingActions actions;
};

TEST_F(OverviewViewTest, LegendClickScrollsTheCardToTheTop) {
    OverviewView view(actions);
    view.resize(900, 500);
    view.setData(fixture.data);
    view.show();
    QApplication::processEvents();

    // Visits the cards out of order, so that each jump starts from where the previous one left the
    // view.
    for (const char* id : {"hidden", "category-10", "category-2"}) {
        auto* entry = view.findChild<QAbstractButton*>(QStringLiteral("legend-") + id);
        ASSERT_NE(entry, nullptr) << id;
        QWidget* card = view.card(QString::fromLatin1(id));
        ASSERT_NE(card, nullptr) << id;
        QTest::mouseClick(entry, Qt::LeftButton);
        const int top = card->mapTo(view.widget(), QPoint(0, 0)).y();
        // A card near the end cannot reach the top edge, because the content stops there. The
        // expected position is therefore limited to the scroll bar's maximum.
        EXPECT_EQ(view.verticalScrollBar()->value(),
                  std::min(top, view.verticalScrollBar()->maximum()))
            << id;
    }
    // If all the content fitted, every position above would be 0 and the loop would prove nothing.
    // This makes sure that the view really scrolled.
    EXPECT_GT(view.verticalScrollBar()->value(), 0);
}

TEST_F(OverviewViewTest, BarSegmentsJumpToTheirCards) {
    OverviewView view(actions);
    view.resize(900, 500);
    view.setData(fixture.data);
    view.show();
    QApplication::processEvents();
    // Looked up as a plain widget by name and then cast, so the name must stay with a SummaryBar:
    // the cast itself does not check the type.
    auto* bar = static_cast<SummaryBar*>(view.findChild<QWidget*>(QStringLiteral("summaryBar")));
    ASSERT_NE(bar, nullptr);
    const std::vector<double> widths = bar->widths();
    ASSERT_EQ(widths.size(), 6U);  // five large categories and the hidden space
    double hiddenLeft = 0;
    // Adds up the first five segments, each with the 2 points of gap after it, to find the left
    // edge of the sixth.
    for (std::size_t i = 0; i + 1 < widths.size(); ++i) {
        hiddenLeft += widths[i] + 2;
    }
    EXPECT_EQ(bar->segmentAt(hiddenLeft + 1), 5);
    EXPECT_EQ(bar->segmentAt(widths[0] + 1), -1);  // the gap
    // The cast drops the fraction, so 2 is added to land inside the segment and not in the gap
    // before it.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(static_cast<int>(hiddenLeft) + 2, 10));
    EXPECT_EQ(view.verticalScrollBar()->value(), view.scrollTarget(*view.card("hidden")));
}

TEST_F(OverviewViewTest, JumpToAnUnknownCardLeavesTheScrollAlone) {
    OverviewView view(actions);
    view.resize(900, 500);
    view.setData(fixture.data);
    view.show();
    // A value other than 0, so that a wrong jump to the top would be noticed as well.
    view.verticalScrollBar()->setValue(40);
    view.jump(QStringLiteral("category-13"));
    EXPECT_EQ(view.verticalScrollBar()->value(), 40);
}

TEST_F(OverviewViewTest, EmptyOverviewShowsNothingToShowAndNoSummary) {
    OverviewView view(actions);
    OverviewData empty;
    // Enough for a hidden space card if there were any category. With none, the bytes appear only
    // in the total.
    empty.hiddenBytes = 500'000'000;
    view.setData(empty);
    EXPECT_NE(view.findChild<QWidget*>(QStringLiteral("nothingToShow")), nullptr);
    EXPECT_EQ(view.findChild<QWidget*>(QStringLiteral("spaceSummary")), nullptr);
    EXPECT_EQ(view.card(QStringLiteral("hidden")), nullptr);
    auto* total = view.findChild<QLabel*>(QStringLiteral("accountedBytes"));
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->text(), QStringLiteral("500 MB"));
}

TEST_F(OverviewViewTest, OpenDiskMapAsksForTheMap) {
    OverviewView view(actions);
    view.setData(fixture.data);
    QTest::mouseClick(view.findChild<QPushButton*>(QStringLiteral("openDiskMap")), Qt::LeftButton);
    EXPECT_EQ(actions.calls, std::vector<std::string>{"openDiskMap"});
}

TEST_F(OverviewViewTest, ShowMoreOpensTheRowsBelowWithASpringAndClosesThemTheSameWay) {
    OverviewView view(actions);
    view.setData(fixture.data);
    view.resize(900, 700);
    view.show();
    auto* caches = static_cast<CategoryCard*>(view.card(QStringLiteral("category-10")));
    ASSERT_NE(caches, nullptr);
    // Turned on only now, after the view has been built and shown without movement, so the click
    // below is the first thing to be animated.
    testing::MotionOn motion;
    QTest::mouseClick(caches->moreButton(), Qt::LeftButton);
    ASSERT_EQ(caches->rows().size(), 4U);
    InsightRow* fourth = caches->rows()[3];
    // The rows that open sit in an inner widget of full height, inside an outer one whose height
    // grows. The row's grandparent is that outer widget, which cuts off whatever is not yet
    // uncovered.
    auto* opening = fourth->parentWidget()->parentWidget();
    // Looks at the spring part way. The outer height has to lie strictly between nothing and the
    // full height to show that the rows slide instead of jumping.
    ASSERT_TRUE(testing::springAt(opening, "slide", 120));
    const int full = fourth->parentWidget()->height();
    EXPECT_GT(opening->height(), 0);
    EXPECT_LT(opening->height(), full) << "the fourth row is still coming";
    testing::springToEnd(opening, "slide");
    EXPECT_EQ(opening->height(), full);

    QTest::mouseClick(caches->moreButton(), Qt::LeftButton);
    // The label changes as soon as the button is pressed, while the rows are still closing.
    EXPECT_EQ(caches->moreButton()->text(), QStringLiteral("Show More"));
    ASSERT_TRUE(testing::springAt(opening, "slide", 120));
    EXPECT_FALSE(fourth->isHidden()) << "seen while it closes";
    testing::springToEnd(opening, "slide");
    // The row is hidden only when the spring has ended; hiding it earlier would leave an empty
    // area closing.
    EXPECT_TRUE(fourth->isHidden());
    EXPECT_TRUE(opening->isHidden());
}

TEST_F(OverviewViewTest, ShowMoreBuildsTheFourthRowOnlyWhenAsked) {
    OverviewView view(actions);
    view.setData(fixture.data);
    auto* caches = static_cast<CategoryCard*>(view.card(QStringLiteral("category-10")));
    ASSERT_NE(caches, nullptr);
    ASSERT_NE(caches->moreButton(), nullptr);
    // The card builds three rows at first, and the fourth item has no widget until the first
    // click.
    EXPECT_EQ(caches->rows().size(), 3U);
    EXPECT_EQ(caches->moreButton()->text(), QStringLiteral("Show More"));
    QTest::mouseClick(caches->moreButton(), Qt::LeftButton);
    EXPECT_EQ(caches->rows().size(), 4U);
    EXPECT_EQ(caches->moreButton()->text(), QStringLiteral("Show Less"));
    QTest::mouseClick(caches->moreButton(), Qt::LeftButton);
    // Closing hides the fourth row but keeps it in the list, so opening again need not build it
    // anew.
    EXPECT_TRUE(caches->rows()[3]->isHidden());
    EXPECT_EQ(caches->moreButton()->text(), QStringLiteral("Show More"));

    auto* videos = static_cast<CategoryCard*>(view.card(QStringLiteral("category-2")));
    EXPECT_EQ(videos->rows().size(), 3U);
    // Exactly three items, so nothing is left over and no button is made.
    EXPECT_EQ(videos->moreButton(), nullptr);
}

TEST_F(OverviewViewTest, RowButtonsAskTheModel) {
    OverviewView view(actions);
    view.setData(fixture.data);
    auto* apps = static_cast<CategoryCard*>(view.card(QStringLiteral("category-0")));
    InsightRow* editor = apps->rows()[0];
    QTest::mouseClick(editor->findChild<QToolButton*>(QStringLiteral("rowAction")), Qt::LeftButton);
    QTest::mouseClick(editor->findChild<QToolButton*>(QStringLiteral("showInMap")), Qt::LeftButton);
    auto* trash = static_cast<CategoryCard*>(view.card(QStringLiteral("category-12")));
    // The bundle in the Trash offers its uninstall; the file asks why it cannot go.
    EXPECT_EQ(trash->rows()[0]->presentation().button.action, RowAction::uninstall);
    // The second row is the PDF. Its action leads to an explanation, as the Trash category
    // protects a plain file from the tray.
    QTest::mouseClick(trash->rows()[1]->findChild<QToolButton*>(QStringLiteral("rowAction")),
                      Qt::LeftButton);
    auto* caches = static_cast<CategoryCard*>(view.card(QStringLiteral("category-10")));
    QTest::mouseClick(caches->rows()[0]->findChild<QToolButton*>(QStringLiteral("rowAction")),
                      Qt::LeftButton);
    // One request per click, in click order. The uninstall names the app by its path, so nodes[0]
    // is null and the node checks begin at index 1. The cache folder's request also asks for
    // protected items to be reported.
    EXPECT_EQ(actions.calls,
              (std::vector<std::string>{"showApp /home/ann/Applications/Editor.app", "showInMap",
                                        "explainProtection", "addToTray reporting"}));
    EXPECT_EQ(actions.nodes[1], fixture.editorApp);
    EXPECT_EQ(actions.nodes[3], fixture.cacheFolder);
}

TEST_F(OverviewViewTest, ATrayedAncestorMakesTheRowRemoveOnlyItself) {
    OverviewView view(actions);
    OverviewData data = fixture.data;
    // The row's item sits inside a folder that is already in the tray.
    data.overview[1].items[0].node = fixture.cacheFile;
    data.tray = {fixture.cacheFolder};
    view.setData(data);
    auto* caches = static_cast<CategoryCard*>(view.card(QStringLiteral("category-10")));
    InsightRow* row = caches->rows()[0];
    EXPECT_TRUE(row->presentation().inTray);
    EXPECT_EQ(row->presentation().button.tooltip, QStringLiteral("Remove from Cleanup"));
    EXPECT_DOUBLE_EQ(row->buttonsOpacity(), 1.0);

    QTest::mouseClick(row->findChild<QToolButton*>(QStringLiteral("rowAction")), Qt::LeftButton);
    ASSERT_EQ(actions.calls, std::vector<std::string>{"removeFromTray"});
    // The request names the row's own file, although it is the folder that stands in the tray.
    // Working out what remains in the tray is left to the receiver.
    EXPECT_EQ(actions.nodes[0], fixture.cacheFile);

    // The model puts the folder's other contents back; the row follows the new tray.
    view.setTray({fixture.cacheFolder->parent()->children()[1]});
    EXPECT_FALSE(row->presentation().inTray);
    EXPECT_EQ(row->presentation().button.symbol, QStringLiteral("plus.circle"));
    EXPECT_DOUBLE_EQ(row->buttonsOpacity(), 0.45);
}

// A row's buttons reached with Tab show as they do under the pointer, the focused one ringed in
// the accent; the ring and the full opacity leave with the focus.
TEST_F(OverviewViewTest, ARowButtonWithTheFocusShowsWholeWithItsRing) {
    OverviewView view(actions);
    view.setData(fixture.data);
    view.resize(1000, 1400);
    view.show();
    // A widget has the focus only in the active window, so the view has to be shown and activated
    // before setFocus can be checked.
    view.activateWindow();
    QCoreApplication::processEvents();
    auto* caches = static_cast<CategoryCard*>(view.card(QStringLiteral("category-10")));
    InsightRow* row = caches->rows()[0];
    auto* button = row->findChild<QToolButton*>(QStringLiteral("rowAction"));
    ASSERT_NE(button, nullptr);
    EXPECT_DOUBLE_EQ(row->buttonsOpacity(), 0.45);
    const QColor accent = row->palette().color(QPalette::Highlight);
    // Counts the accent-coloured pixels in a frame around the button's edge, from 3 pixels outside
    // to 3 inside. It draws the row afresh on each call, so it can be compared before, during and
    // after the focus.
    const auto ringPixels = [&] {
        const QImage image = row->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect inner = QRect(button->mapTo(row, QPoint(0, 0)), button->size());
        const QRect outer = inner.adjusted(-3, -3, 3, 3);
        int count = 0;
        for (int y = outer.top(); y <= outer.bottom(); ++y) {
            for (int x = outer.left(); x <= outer.right(); ++x) {
                // Leaves out the button's middle, where a coloured icon could be counted as ring,
                // and the positions beyond the image, which have no pixel to read.
                if (inner.adjusted(3, 3, -3, -3).contains(x, y) || !image.rect().contains(x, y)) {
                    continue;
                }
                // The ring is the accent a little thinned over a grey: its hue, clearly coloured.
                const QColor c = image.pixelColor(x, y);
                // The hue of a nearly grey pixel means little, so some saturation is required
                // first. The hue may then differ by 0.03 of the colour circle, about 11 degrees.
                if (c.hsvSaturationF() > 0.4 && std::abs(c.hsvHueF() - accent.hsvHueF()) < 0.03) {
                    ++count;
                }
            }
        }
        return count;
    };
    EXPECT_EQ(ringPixels(), 0);

    button->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    ASSERT_TRUE(button->hasFocus());
    EXPECT_DOUBLE_EQ(row->buttonsOpacity(), 1.0);
    // A lower bound is enough, since the exact number changes with the style and the smoothing of
    // the edges.
    EXPECT_GT(ringPixels(), 20);

    button->clearFocus();
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(row->buttonsOpacity(), 0.45);
    EXPECT_EQ(ringPixels(), 0);
}

TEST_F(OverviewViewTest, HiddenSpaceCardOffersAccessOnlyWithoutIt) {
    OverviewView view(actions);
    view.setData(fixture.data);
    auto* setUp = view.findChild<QPushButton*>(QStringLiteral("setUpAccess"));
    ASSERT_NE(setUp, nullptr);
    QTest::mouseClick(setUp, Qt::LeftButton);
    EXPECT_EQ(actions.calls, std::vector<std::string>{"showPermissionAssistant"});
    // The prompt stands level with its button, its text beside its lock.
    view.resize(1000, 1400);
    view.show();
    QCoreApplication::processEvents();
    auto* prompt = view.findChild<QWidget*>(QStringLiteral("accessPrompt"));
    ASSERT_NE(prompt, nullptr);
    // Both boxes are mapped to the view, as the two widgets may have different parents and their
    // own positions could not be compared.
    const QRect promptBox(prompt->mapTo(&view, QPoint(0, 0)), prompt->size());
    const QRect buttonBox(setUp->mapTo(&view, QPoint(0, 0)), setUp->size());
    // One pixel of difference is allowed, because the centre of a box with an even height is
    // rounded.
    EXPECT_LE(std::abs(promptBox.center().y() - buttonBox.center().y()), 1);
    // In whole pixels this means no taller than the button. A prompt text that wrapped or stood
    // under its lock would push it over.
    EXPECT_LT(promptBox.height(), buttonBox.height() + 1);

    OverviewData granted = fixture.data;
    granted.diskAccess = Permissions::Status::granted;
    view.setData(granted);
    // No event loop turn lies between setData and this lookup, so the old button must have left
    // the view's children by then and not just be waiting for deletion.
    EXPECT_EQ(view.findChild<QPushButton*>(QStringLiteral("setUpAccess")), nullptr);
    EXPECT_NE(view.findChild<QWidget*>(QStringLiteral("accessNote")), nullptr);
}

// An empty band where the bar would be says nothing true: the summary says why there is none.
TEST_F(OverviewViewTest, OnlySmallCategoriesSayWhyThereIsNoBarAndNoCards) {
    OverviewView view(actions);
    OverviewData small = fixture.smallOnly();
    // The small data keeps the fixture's 4 GB of hidden space, which would bring a segment and a
    // card of its own.
    small.hiddenBytes = 0;
    view.setData(small);
    EXPECT_NE(view.findChild<QWidget*>(QStringLiteral("spaceSummary")), nullptr);
    EXPECT_EQ(view.findChild<QWidget*>(QStringLiteral("summaryBar")), nullptr);
    EXPECT_EQ(view.findChild<QWidget*>(QStringLiteral("legend")), nullptr);
    auto* note = view.findChild<QLabel*>(QStringLiteral("emptyBarNote"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(
        note->text(),
        QStringLiteral("Every category here is smaller than 50 MB, too small to show apart."));
    // The verdict totals stay, because they count categories of any size.
    EXPECT_NE(view.findChild<QWidget*>(QStringLiteral("verdictTotal-3")), nullptr);
    // The grid itself is still there, only without entries, so its layout can be asked without a
    // null check.
    EXPECT_EQ(view.findChild<QWidget*>(QStringLiteral("cardGrid"))->layout()->count(), 0);

    // With a segment to draw there is a bar and no note.
    view.setData(fixture.data);
    EXPECT_NE(view.findChild<QWidget*>(QStringLiteral("summaryBar")), nullptr);
    EXPECT_EQ(view.findChild<QWidget*>(QStringLiteral("emptyBarNote")), nullptr);
}

TEST(AdaptiveGrid, CardsShareTheRowsWidth) {
    QWidget host;
    auto* grid = new AdaptiveGridLayout(380, 16, &host);
    std::vector<QWidget*> cells;
    for (int i = 0; i < 3; ++i) {
        auto* cell = new QWidget(&host);
        // The cells get minimum heights of 50, 60 and 70, so that each row's height shows which
        // cell decided it.
        cell->setMinimumHeight(50 + 10 * i);
        grid->addWidget(cell);
        cells.push_back(cell);
    }
    // 776 is two columns of 380 plus one gap of 16, the narrowest width that holds two. The height
    // of 0 does not matter: the cells take their heights from their own minimums.
    grid->setGeometry(QRect(0, 0, 776, 0));
    EXPECT_EQ(grid->columnCount(), 2);
    EXPECT_EQ(cells[0]->geometry(), QRect(0, 0, 380, 50));
    EXPECT_EQ(cells[1]->geometry(), QRect(396, 0, 380, 60));
    EXPECT_EQ(cells[2]->geometry().topLeft(), QPoint(0, 76));  // under the taller of the row
    // The first row is as high as its taller cell, 60, and with the gap of 16 the second row
    // starts at 76. Its only cell adds 70, which makes 146.
    EXPECT_EQ(grid->heightForWidth(776), 76 + 70);
}

}  // namespace
}  // namespace velmora
