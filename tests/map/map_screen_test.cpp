#include "map/map_screen.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

#include "kit/elided_label.hpp"
#include "kit/text_style.hpp"
#include "map/denied_banner.hpp"
#include "map/hover_card.hpp"
#include "map/item_list_view.hpp"
#include "map/kind_legend.hpp"
#include "map/map_header.hpp"
#include "map/map_header_presenter.hpp"
#include "map/map_toolbar.hpp"
#include "map/orbit_view.hpp"
#include "map/segmented_picker.hpp"
#include "map/sunburst_view.hpp"
#include "map/treemap_view.hpp"
#include "map_fixture.hpp"
#include "support/desktop_font_size.hpp"

namespace velmora {
namespace {

using testing::MapModel;
using testing::MiB;
using testing::SampleTree;
using testing::TreeBuilder;

void send(QWidget& widget, QEvent::Type type, QPointF point, Qt::MouseButton button) {
    QMouseEvent event(type, point, widget.mapToGlobal(point), button,
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::MouseButtons(button),
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Counts the model's announcements of some properties.
class WriteCounter {
  public:
    template <typename... Notifiers>
    WriteCounter(AppModel& model, Notifiers... notifiers) {
        (QObject::connect(&model, notifiers, &context_, [this] { ++count_; }), ...);
    }
    int count() const { return count_; }

  private:
    QObject context_;
    int count_ = 0;
};

struct Screen {
    explicit Screen(bool withTree = true) {
        if (withTree) {
            fixture.show(sample.tree);
        }
        screen = std::make_unique<MapScreen>(fixture.host(), nullptr, fixedClock());
        screen->resize(1320, 840);
        screen->show();
        settle();
    }
    static Clock fixedClock() {
        return [] {
            return std::chrono::system_clock::time_point(std::chrono::seconds(1'773'480'600));
        };
    }
    AppModel& model() { return fixture.model(); }
    // The scan's figures the toolbar's subtitle shows.
    void setScanFigures(std::int64_t files, double seconds) {
        ScanProgress::State progress;
        progress.files = files;
        model().setProgress(progress);
        model().setScanDuration(seconds);
        settle();
    }

    SampleTree sample = testing::sampleTree();
    MapModel fixture;
    std::unique_ptr<MapScreen> screen;
};

TEST(MapScreen, WithoutRootTheToolbarShowsTheProgramAndDoesNothing) {
    Screen s(false);
    MapToolbar& bar = *s.screen->toolbar();
    EXPECT_EQ(bar.titleText(), "Velmora");
    EXPECT_EQ(bar.subtitleText(), "");
    EXPECT_FALSE(bar.backButton()->isEnabled());
    bar.scanAgainButton()->click();
    EXPECT_EQ(s.model().phase(), AppModel::Phase::idle);
    EXPECT_TRUE(s.screen->header()->isHidden());
    EXPECT_TRUE(s.screen->hoverCard()->isHidden());
    EXPECT_TRUE(s.screen->itemList()->isShowingEmptyState());
    EXPECT_EQ(s.screen->itemList()->emptyTitle(), "Empty folder");
}

TEST(MapScreen, BackFollowsTheFocusAndTheColumnsKeepTheirWidths) {
    Screen s;
    AppModel& model = s.model();
    s.setScanFigures(1'204'551, 59.96);
    MapToolbar& bar = *s.screen->toolbar();
    EXPECT_EQ(bar.titleText(), "ann");
    EXPECT_TRUE(bar.subtitleText().endsWith("· 1,204,551 files in 60.0 s"))
        << bar.subtitleText().toStdString();
    EXPECT_FALSE(bar.backButton()->isEnabled());

    model.activate(*s.sample.projects);
    settle();
    EXPECT_TRUE(bar.backButton()->isEnabled());
    bar.backButton()->click();
    EXPECT_EQ(model.focus(), s.sample.root);

    EXPECT_EQ(s.screen->itemList()->width(), MapScreen::listWidth);
    s.screen->resize(600, 700);
    settle();
    EXPECT_EQ(s.screen->itemList()->width(), MapScreen::listWidth);
    EXPECT_GE(s.screen->mapArea()->parentWidget()->width(), MapScreen::mapColumnMinimumWidth);
    EXPECT_GE(s.screen->minimumSizeHint().width(),
              MapScreen::mapColumnMinimumWidth + 1 + MapScreen::listWidth);
}

// At a large desktop font the list takes the room the rule gives it, and gives it back when the
// screen narrows, down to its design width: the screen's least width stays as it was.
TEST(MapScreen, TheListGrowsWithTheFontAndShrinksWithTheScreen) {
    const testing::DesktopFontSize size(14);
    Screen s;
    const double scale = fontScale(QGuiApplication::font());
    for (const auto& [width, wider] :
         {std::pair{1320, true}, {989, true}, {799, false}, {1100, true}}) {
        s.screen->resize(width, 700);
        settle();
        SCOPED_TRACE(width);
        EXPECT_EQ(s.screen->width(), width);
        EXPECT_EQ(s.screen->itemList()->width(), itemListWidth(scale, width));
        EXPECT_EQ(s.screen->itemList()->width() > MapScreen::listWidth, wider);
    }
    EXPECT_EQ(s.screen->minimumSizeHint().width(),
              MapScreen::mapColumnMinimumWidth + 1 + MapScreen::listWidth);
}

QRect inside(const QWidget& widget, const QWidget& ancestor) {
    return QRect(widget.mapTo(&ancestor, QPoint(0, 0)), widget.size());
}

// At 12 and 14 pt, in the map screen of the smallest window (1040 less the narrowest sidebar) and
// of a 1320 × 840 one: the toolbar keeps every control out of its extension menu, the header's
// name, size and chip stand apart and whole, and the hover card keeps clear of the rings' centre
// or hides it.
TEST(MapScreen, EveryPartFitsAtLargerFonts) {
    for (const double points : {12.0, 14.0}) {
        const testing::DesktopFontSize size(points);
        for (const QSize screenSize : {QSize(799, 640), QSize(1320 - 330 - 1, 800)}) {
            SCOPED_TRACE(::testing::Message() << points << " pt, " << screenSize.width());
            Screen s;
            AppModel& model = s.model();
            model.setVolumes(
                {VolumeInfo{.url = "/home", .name = "Debian GNU/Linux", .total = 512'000'000'000}});
            s.screen->resize(screenSize);
            s.screen->header()->refresh();
            s.screen->toolbar()->refresh();
            settle();

            MapToolbar& bar = *s.screen->toolbar();
            const auto* extension = bar.findChild<QToolButton*>("qt_toolbar_ext_button");
            EXPECT_TRUE(extension == nullptr || extension->isHidden());
            for (QWidget* control : std::initializer_list<QWidget*>{
                     bar.backButton(), bar.viewPicker(), bar.colorsButton(), bar.scanAgainButton(),
                     bar.searchField()}) {
                EXPECT_TRUE(control->isVisible()) << control->metaObject()->className();
                EXPECT_LE(inside(*control, bar).right(), bar.width());
            }

            MapHeader& header = *s.screen->header();
            ASSERT_TRUE(header.hasVolumeChip());
            EXPECT_EQ(header.nameLabel()->shownText(), header.nameText());
            const QRect chip = inside(*header.volumeChip(), header);
            EXPECT_FALSE(chip.intersects(inside(*header.nameLabel(), header)));
            EXPECT_GE(header.volumeChip()->width(), header.volumeChip()->sizeHint().width());
            EXPECT_LE(chip.right(), header.width());
            EXPECT_EQ(header.isChipBelow(), screenSize.width() == 799);

            model.setHovered(s.sample.movie);
            settle();
            const HoverCard& card = *s.screen->hoverCard();
            ASSERT_TRUE(card.isVisible());
            const QRectF centre = s.screen->mapView()->centerArea();
            EXPECT_EQ(QRectF(card.geometry()).intersects(centre), card.coversCenter());
            EXPECT_LE(card.geometry().right(), s.screen->mapArea()->width());
        }
    }
}

// Items that left the scanned folder leave the subtitle's figures too: it follows the tree.
TEST(MapScreen, TheSubtitleFollowsTheTreeAfterARemoval) {
    Screen s;
    AppModel& model = s.model();
    s.setScanFigures(1'204'551, 59.96);
    FileNode* downloads = model.root()->child("Downloads");
    ASSERT_NE(downloads, nullptr);

    model.removeTrashedNodes({downloads});
    settle();
    EXPECT_EQ(s.screen->toolbar()->subtitleText(),
              mapSubtitle(model.root(), 1'204'551 - 3, 59.96, QLocale()));
}

TEST(MapScreen, DeniedBannerComesAndGoesWithTheCountAndTakesRoomFromTheMap) {
    Screen s;
    EXPECT_EQ(s.screen->deniedBanner(), nullptr);
    const int fullHeight = s.screen->mapArea()->height();
    s.model().setDeniedFolders(1204);
    settle();
    ASSERT_NE(s.screen->deniedBanner(), nullptr);
    EXPECT_TRUE(s.screen->deniedBanner()->text().startsWith("1,204 folders couldn't be read."));
    EXPECT_LT(s.screen->mapArea()->height(), fullHeight);
    s.screen->deniedBanner()->button()->click();
    EXPECT_TRUE(s.model().showPermissionAssistant());
    s.model().setDeniedFolders(0);
    settle();
    EXPECT_EQ(s.screen->deniedBanner(), nullptr);
    EXPECT_EQ(s.screen->mapArea()->height(), fullHeight);
}

TEST(MapScreen, SwitchingTheViewReplacesOnlyTheView) {
    Screen s;
    AppModel& model = s.model();
    model.setFocus(s.sample.videos);
    model.setKindFilter(FileKind::video);
    model.setColorMode(AppModel::ColorMode::byKind);
    EXPECT_NE(dynamic_cast<SunburstView*>(s.screen->mapView()), nullptr);

    s.screen->toolbar()->viewPicker()->setCurrent(0);
    model.setVisualization(AppModel::Visualization::orbit);
    settle();
    EXPECT_NE(dynamic_cast<OrbitView*>(s.screen->mapView()), nullptr);
    EXPECT_EQ(s.screen->toolbar()->viewPicker()->current(), 2);
    model.setVisualization(AppModel::Visualization::treemap);
    EXPECT_NE(dynamic_cast<TreemapView*>(s.screen->mapView()), nullptr);
    EXPECT_EQ(s.screen->mapView()->geometry(), s.screen->mapArea()->rect());
    EXPECT_EQ(model.focus(), s.sample.videos);
    EXPECT_EQ(model.kindFilter(), FileKind::video);
    EXPECT_EQ(model.colorMode(), AppModel::ColorMode::byKind);
}

TEST(MapScreen, EveryEditOfTheSearchFieldSearchesAndNothingElseDoes) {
    Screen s;
    AppModel& model = s.model();
    WriteCounter searches(model, &AppModel::searchTaskChanged, &AppModel::searchResultsChanged);
    QLineEdit& field = *s.screen->toolbar()->searchField();
    field.setText("clip");
    field.setText("cli");
    field.setText("clip");
    field.setText("");
    EXPECT_EQ(searches.count(), 4);
    EXPECT_EQ(model.searchText(), "");
    field.setText("");
    model.setSearchText("from elsewhere");
    settle();
    EXPECT_EQ(field.text(), "from elsewhere");
    EXPECT_EQ(searches.count(), 4);
}

TEST(MapScreen, CrumbsAndChipsWriteTheModel) {
    Screen s;
    AppModel& model = s.model();
    FileNode* core = s.sample.projects->child("engine")->child("src")->child("core");
    model.setFocus(core);
    s.screen->header()->refresh();
    BreadcrumbBar& crumbs = *s.screen->header()->breadcrumbs();
    ASSERT_EQ(crumbs.crumbs().size(), 5U);
    EXPECT_EQ(crumbs.offset(), crumbs.maximumOffset()) << "the end of the path is in view";

    WriteCounter focusWrites(model, &AppModel::focusChanged);
    const std::vector<QRectF> rects = crumbs.itemRects();
    const QPointF last = rects.back().center() - QPointF(crumbs.offset(), 0);
    send(crumbs, QEvent::MouseButtonRelease, last, Qt::LeftButton);
    EXPECT_EQ(focusWrites.count(), 1) << "the current crumb still announces";
    EXPECT_EQ(model.focus(), core);

    model.setFocus(s.sample.videos);
    s.screen->legend()->refresh();
    KindLegend& legend = *s.screen->legend();
    ASSERT_FALSE(legend.chips().empty());
    const QPointF first = legend.itemRects().front().center();
    send(legend, QEvent::MouseButtonRelease, first, Qt::LeftButton);
    EXPECT_EQ(model.kindFilter(), FileKind::video);
    legend.refresh();
    send(legend, QEvent::MouseButtonRelease, first, Qt::LeftButton);
    EXPECT_EQ(model.kindFilter(), std::nullopt);
}

TEST(MapScreen, TheLegendFollowsItemsMovedAwayFromTheFocus) {
    Screen s;
    AppModel& model = s.model();
    model.setFocus(s.sample.videos);
    settle();
    KindLegend& legend = *s.screen->legend();
    ASSERT_FALSE(legend.chips().empty());
    EXPECT_EQ(legend.chips().front().kind, FileKind::video);

    // Every item of the focus leaves, as after a move to the Trash, which rebuilds the layout.
    const std::vector<FileNode*> children(s.sample.videos->children().begin(),
                                          s.sample.videos->children().end());
    for (FileNode* child : children) {
        child->removeFromParent();
    }
    model.rebuildSegments();
    settle();
    EXPECT_TRUE(legend.chips().empty());
    EXPECT_FALSE(legend.isVisible());
}

void press(QWidget& widget, Qt::Key key) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &down);
}

// Everything the mouse can choose in the map's header and toolbar, the keyboard can too.
TEST(MapScreen, ViewPickerCrumbsAndChipsWorkFromTheKeyboard) {
    Screen s;
    AppModel& model = s.model();
    SegmentedPicker& views = *s.screen->toolbar()->viewPicker();
    EXPECT_EQ(views.focusPolicy(), Qt::TabFocus);
    model.setVisualization(AppModel::Visualization::sunburst);
    views.setCurrent(0);
    press(views, Qt::Key_Right);
    EXPECT_EQ(model.visualization(), AppModel::Visualization::treemap);
    press(views, Qt::Key_Left);
    press(views, Qt::Key_Left);  // already the first: stays
    EXPECT_EQ(model.visualization(), AppModel::Visualization::sunburst);

    FileNode* core = s.sample.projects->child("engine")->child("src")->child("core");
    model.setFocus(core);
    s.screen->header()->refresh();
    BreadcrumbBar& crumbs = *s.screen->header()->breadcrumbs();
    EXPECT_EQ(crumbs.focusPolicy(), Qt::TabFocus);
    ASSERT_EQ(crumbs.crumbs().size(), 5U);
    press(crumbs, Qt::Key_Right);  // from the first crumb to the second
    press(crumbs, Qt::Key_Return);
    EXPECT_EQ(model.focus(), crumbs.crumbs()[1].node);

    model.setFocus(s.sample.videos);
    s.screen->legend()->refresh();
    KindLegend& legend = *s.screen->legend();
    EXPECT_EQ(legend.focusPolicy(), Qt::TabFocus);
    ASSERT_FALSE(legend.chips().empty());
    press(legend, Qt::Key_Space);
    EXPECT_EQ(model.kindFilter(), legend.chips().front().kind);
}

// The row's end never cuts a chip crisply: a chip it cuts fades out from its own leading edge.
TEST(KindLegend, TheFadeBeginsAtAChipTheRowCuts) {
    const std::vector<QRectF> chips = {{0, 1, 100, 30}, {108, 1, 120, 30}, {236, 1, 90, 30}};
    struct Case {
        const char* name;
        double offset;
        double width;
        double start;
    };
    const Case cases[] = {
        {"all fit: the last 28 points", 0, 400, 372},
        {"the end cuts the third chip", 0, 300, 236},
        {"the end falls between chips, in the fade", 0, 232, 204},
        {"scrolled: the second chip is cut", 50, 150, 58},
        {"the first chip alone is wider than the row", 0, 60, 0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(KindLegend::fadeStart(chips, c.offset, c.width), c.start) << c.name;
    }
}

// Chips wrap onto rows whole, 8 apart and 8 between rows, one point below the legend's top; a
// chip that fits exactly stays on its row, and one wider than the legend has a row of its own.
TEST(KindLegend, ChipsWrapOntoRowsWhole) {
    const std::vector<double> widths = {100, 120, 90};
    struct Case {
        const char* name;
        double width;
        std::vector<QPointF> places;
    };
    const Case cases[] = {
        {"all on one row", 400, {{0, 1}, {108, 1}, {236, 1}}},
        {"the third fits exactly", 326, {{0, 1}, {108, 1}, {236, 1}}},
        {"the third wraps", 325, {{0, 1}, {108, 1}, {0, 39}}},
        {"one a row", 150, {{0, 1}, {0, 39}, {0, 77}}},
        {"narrower than a chip", 60, {{0, 1}, {0, 39}, {0, 77}}},
    };
    for (const Case& c : cases) {
        const std::vector<QRectF> rects = KindLegend::chipRects(widths, 30, c.width);
        ASSERT_EQ(rects.size(), widths.size()) << c.name;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            EXPECT_EQ(rects[i].topLeft(), c.places[i]) << c.name << ", chip " << i;
            EXPECT_EQ(rects[i].size(), QSizeF(widths[i], 30)) << c.name << ", chip " << i;
        }
    }
    EXPECT_TRUE(KindLegend::chipRects({}, 30, 400).empty());
}

TEST(MapScreen, VolumeChipSharesTheFocusOfTheVolumeUnclamped) {
    Screen s;
    AppModel& model = s.model();
    model.setVolumes({VolumeInfo{.url = "/home", .name = "Home", .total = 1'000'000}});
    s.screen->header()->refresh();
    EXPECT_TRUE(s.screen->header()->hasVolumeChip());
    EXPECT_TRUE(s.screen->header()->volumeShareText().endsWith("%"));
    EXPECT_GT(s.screen->header()->volumeShareText().size(), 6) << "far over 100 %, not clamped";
    model.setVolumes({});
    s.screen->header()->refresh();
    EXPECT_FALSE(s.screen->header()->hasVolumeChip());
}

TEST(ItemList, RowsFollowTheModelAndWriteHoverSelectionAndTray) {
    Screen s;
    AppModel& model = s.model();
    ItemListView& list = *s.screen->itemList();
    QWidget& rows = *list.list()->viewport();
    ASSERT_EQ(list.rows().nodeAt(0), s.sample.videos);

    // Row to row: the second row stays hovered whichever order the events come in.
    send(rows, QEvent::MouseMove, list.rowRect(0).center(), Qt::NoButton);
    EXPECT_EQ(model.hovered(), s.sample.videos);
    send(rows, QEvent::MouseMove, list.rowRect(1).center(), Qt::NoButton);
    EXPECT_EQ(model.hovered(), list.rows().nodeAt(1));
    model.setHovered(s.sample.movie);  // a map took the hover
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(list.list(), &leave);
    EXPECT_EQ(model.hovered(), s.sample.movie);

    send(rows, QEvent::MouseButtonPress, list.rowRect(2).center(), Qt::LeftButton);
    send(rows, QEvent::MouseButtonRelease, list.rowRect(2).center(), Qt::LeftButton);
    EXPECT_EQ(model.selected(), list.rows().nodeAt(2));

    const QPointF button = list.trayButtonRect(0).center();
    send(rows, QEvent::MouseButtonPress, button, Qt::LeftButton);
    EXPECT_EQ(model.tray(), AppModel::NodeList{s.sample.videos});
    send(rows, QEvent::MouseButtonPress, button, Qt::LeftButton);
    EXPECT_TRUE(model.tray().empty());

    send(rows, QEvent::MouseButtonDblClick, list.rowRect(0).center(), Qt::LeftButton);
    EXPECT_EQ(model.focus(), s.sample.videos);
    settle();
    EXPECT_EQ(list.rows().nodeAt(0), s.sample.movie);
    EXPECT_TRUE(list.rows().listing().hasColorIndices);
}

// The rows change under a still pointer: the hover the list set goes with its row, and leaving
// afterwards clears nothing that another view set.
TEST(ItemList, HoverLeavesWithItsRowWhateverChangedUnderThePointer) {
    Screen s;
    AppModel& model = s.model();
    ItemListView& list = *s.screen->itemList();
    QWidget& rows = *list.list()->viewport();
    send(rows, QEvent::MouseMove, list.rowRect(0).center(), Qt::NoButton);
    ASSERT_EQ(model.hovered(), s.sample.videos);
    model.setFocus(s.sample.projects);
    list.refresh();
    EXPECT_EQ(model.hovered(), nullptr);

    send(rows, QEvent::MouseMove, list.rowRect(0).center(), Qt::NoButton);
    FileNode* first = list.rows().nodeAt(0);
    ASSERT_EQ(model.hovered(), first);
    model.setSearchText(QStringLiteral("x"));
    model.setSearchResults({first});  // the same item stays under the pointer
    list.refresh();
    EXPECT_EQ(model.hovered(), first);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(list.list(), &leave);
    EXPECT_EQ(model.hovered(), nullptr);
}

// The first click of a double click selects its row and scrolls it to the middle; the second
// click lands on another row, but the double click acts on the row first clicked.
TEST(ItemList, ADoubleClickActsOnTheRowItsFirstClickPressed) {
    TreeBuilder b("/home/ann", "ann");
    std::vector<FileNode*> folders;
    for (int i = 0; i < 60; ++i) {
        folders.push_back(b.folder(b.root(), "folder" + std::to_string(i)));
        b.file(folders.back(), "a.bin", (100 - i) * MiB);
    }
    const auto tree = b.finish();
    MapModel fixture;
    fixture.show(tree);
    ItemListView list(fixture.host());
    list.resize(350, 600);
    list.show();
    settle();
    QWidget& rows = *list.list()->viewport();
    int row = 0;
    while (list.rowRect(row + 1).bottom() < rows.height()) {
        ++row;
    }
    const QPointF point = list.rowRect(row).center();
    send(rows, QEvent::MouseButtonPress, point, Qt::LeftButton);
    send(rows, QEvent::MouseButtonRelease, point, Qt::LeftButton);
    ASSERT_EQ(fixture.model().selected(), folders[static_cast<std::size_t>(row)]);
    ASSERT_NE(list.rows().nodeAt(list.list()->indexAt(point.toPoint()).row()),
              folders[static_cast<std::size_t>(row)])
        << "the list scrolled under the pointer";
    send(rows, QEvent::MouseButtonDblClick, point, Qt::LeftButton);
    EXPECT_EQ(fixture.model().focus(), folders[static_cast<std::size_t>(row)]);
}

// A search result lies in a folder the map may not show: a double click shows it there, in its
// own folder, and the card measures it against that folder.
TEST(ItemList, ADoubleClickedSearchResultIsShownInTheMapInItsOwnFolder) {
    Screen s;
    AppModel& model = s.model();
    ItemListView& list = *s.screen->itemList();
    model.setFocus(s.sample.projects);
    model.setSearchText(QStringLiteral("Holiday"));
    model.setSearchResults({s.sample.movie});
    list.refresh();
    QWidget& rows = *list.list()->viewport();
    send(rows, QEvent::MouseButtonPress, list.rowRect(0).center(), Qt::LeftButton);
    send(rows, QEvent::MouseButtonDblClick, list.rowRect(0).center(), Qt::LeftButton);
    EXPECT_EQ(model.tool(), AppModel::Tool::map);
    EXPECT_EQ(model.focus(), s.sample.videos);
    EXPECT_EQ(model.selected(), s.sample.movie);
}

TEST(ItemList, EachItemIsClassifiedOnceHoweverOftenItIsPainted) {
    Screen s;
    ItemListView& list = *s.screen->itemList();
    const int rowsShown = list.rows().rowCount();
    list.list()->viewport()->repaint();
    const std::size_t afterFirst = list.classifiedCount();
    EXPECT_GT(afterFirst, 0U);
    for (int i = 0; i < 3; ++i) {
        s.model().setHovered(list.rows().nodeAt(i % rowsShown));
        list.list()->viewport()->repaint();
    }
    EXPECT_EQ(list.classifiedCount(), afterFirst);
}

TEST(ItemList, HeaderAndEmptyStatesFollowTheSearch) {
    Screen s;
    AppModel& model = s.model();
    ItemListView& list = *s.screen->itemList();
    EXPECT_TRUE(list.isShowingPicker());
    list.picker()->setCurrent(0);
    model.setListMode(AppModel::ListMode::largest);
    model.setLargestFiles({s.sample.movie});
    list.refresh();
    EXPECT_TRUE(list.rows().listing().showsPath);
    EXPECT_EQ(list.picker()->current(), 1);

    model.setSearchText("   ");
    list.refresh();
    EXPECT_FALSE(list.isShowingPicker());
    EXPECT_EQ(list.resultsText(), "Results: 0");
    EXPECT_TRUE(list.isShowingEmptyState());
    EXPECT_EQ(list.emptyTitle(), "Nothing found");

    model.setSearchResults({s.sample.movie, s.sample.videos});
    list.refresh();
    EXPECT_EQ(list.resultsText(), "Results: 2");
    EXPECT_FALSE(list.isShowingEmptyState());
}

TEST(ItemList, SelectingALateItemScrollsItIntoTheMiddle) {
    TreeBuilder b("/home/ann", "ann");
    std::vector<FileNode*> files;
    for (int i = 0; i < 80; ++i) {
        files.push_back(b.file(b.root(), "f" + std::to_string(i) + ".txt", (100 - i) * MiB));
    }
    const auto tree = b.finish();
    MapModel fixture;
    fixture.show(tree);
    ItemListView list(fixture.host());
    list.resize(350, 600);
    list.show();
    settle();
    fixture.model().setSelected(files[60]);
    const QRect row = list.rowRect(60);
    EXPECT_GT(list.list()->verticalScrollBar()->value(), 0);
    EXPECT_NEAR(row.center().y(), list.list()->viewport()->height() / 2, 46);
}

// Where the tray button of `row` is drawn: the pixels that change when the item goes into the
// tray (the "+" becomes the check), found in a picture of the list's rows.
QRect drawnTrayButton(ItemListView& list, int row) {
    MapHost& model = list.model();
    FileNode* node = list.rows().nodeAt(row);
    model.setSelected(node);  // the button shows on a selected row
    QWidget& rows = *list.list()->viewport();
    const QImage out = rows.grab().toImage();
    model.addToTray(*node, false);
    const QImage in = rows.grab().toImage();
    model.removeFromTray(*node);
    QRect changed;
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            if (out.pixel(x, y) != in.pixel(x, y)) {
                changed |= QRect(x, y, 1, 1);
            }
        }
    }
    return changed;
}

// A click counts where the button is drawn, in a list with a scroll bar as in one without (the
// view keeps the width its rows had before the scroll bar came).
TEST(ItemList, TheTrayButtonTakesTheClickWhereItIsDrawnWithAndWithoutAScrollBar) {
    for (const int count : {3, 60}) {
        SCOPED_TRACE(count);
        TreeBuilder b("/home/ann", "ann");
        for (int i = 0; i < count; ++i) {
            b.file(b.root(), "f" + std::to_string(i) + ".bin", (100 - i) * MiB);
        }
        const auto tree = b.finish();
        MapModel fixture;
        fixture.show(tree);
        ItemListView list(fixture.host());
        list.resize(MapScreen::listWidth, 600);
        list.show();
        settle();
        EXPECT_EQ(list.list()->verticalScrollBar()->isVisible(), count == 60);
        const QRect drawn = drawnTrayButton(list, 0);
        ASSERT_TRUE(drawn.isValid());
        EXPECT_LT(drawn.right(), list.list()->viewport()->width());
        EXPECT_TRUE(list.trayButtonRect(0).contains(QPointF(drawn.center())))
            << drawn.center().x() << " in " << list.trayButtonRect(0).left() << "..."
            << list.trayButtonRect(0).right();
        send(*list.list()->viewport(), QEvent::MouseButtonPress, QPointF(drawn.center()),
             Qt::LeftButton);
        EXPECT_EQ(fixture.model().tray(), AppModel::NodeList{list.rows().nodeAt(0)});
    }
}

// The rows by keyboard: the arrows move the current row, Space selects it as a click does,
// Return opens it as a double click does, and the menu key shows its menu.
// The item list's rows with the focus, in an active window.
ItemRows& focusedRows(Screen& s) {
    ItemRows& rows = *s.screen->itemList()->list();
    QApplication::setActiveWindow(s.screen.get());
    rows.setFocus();
    QCoreApplication::processEvents();
    return rows;
}

TEST(ItemList, TheKeyboardMovesSelectsAndOpensTheCurrentRow) {
    Screen s;
    AppModel& model = s.model();
    ItemRows& rows = focusedRows(s);
    ASSERT_TRUE(rows.hasFocus());
    EXPECT_EQ(rows.currentIndex().row(), 0);
    press(rows, Qt::Key_Down);
    EXPECT_EQ(rows.currentIndex().row(), 1);
    press(rows, Qt::Key_Up);
    press(rows, Qt::Key_Space);
    EXPECT_EQ(model.selected(), s.sample.videos);
    press(rows, Qt::Key_Return);
    EXPECT_EQ(model.focus(), s.sample.videos);
}

// A new listing keeps the keyboard's row on its item, or on the next one when the item went; a
// listing of other things starts at its top.
TEST(ItemList, ANewListingKeepsTheCurrentRowOnItsItemOrTheNext) {
    Screen s;
    AppModel& model = s.model();
    ItemListView& list = *s.screen->itemList();
    ItemRows& rows = focusedRows(s);
    const std::vector<FileNode*> three = {s.sample.videos, s.sample.projects, s.sample.app};
    model.setSearchText(QStringLiteral("a"));
    model.setSearchResults(three);
    list.refresh();
    rows.setCurrentIndex(list.rows().index(1));
    model.setSearchResults({s.sample.videos, s.sample.app});
    list.refresh();
    EXPECT_TRUE(rows.hasFocus());
    ASSERT_EQ(rows.currentIndex().row(), 1);
    EXPECT_EQ(list.rows().nodeAt(1), s.sample.app) << "the next item";
    model.setSearchResults({s.sample.movie, s.sample.app});
    list.refresh();
    EXPECT_EQ(list.rows().nodeAt(rows.currentIndex().row()), s.sample.app);
    model.setSearchResults({s.sample.movie});
    list.refresh();
    EXPECT_EQ(rows.currentIndex().row(), 0);
}

// A press on a row dragged out of the list and released there: no click, so nothing is
// selected, and the row the pointer left is no longer hovered, so the hover card does not stay on
// it and the row is no longer lit.
TEST(ItemList, APressDraggedOutOfTheListLeavesNoHover) {
    Screen s;
    AppModel& model = s.model();
    ItemListView& list = *s.screen->itemList();
    QWidget& rows = *list.list()->viewport();
    const QPointF inside = list.rowRect(0).center();
    send(rows, QEvent::MouseMove, inside, Qt::NoButton);
    ASSERT_EQ(model.hovered(), s.sample.videos);
    send(rows, QEvent::MouseButtonPress, inside, Qt::LeftButton);
    const QPointF outside(-40, inside.y());
    QMouseEvent move(QEvent::MouseMove, outside, rows.mapToGlobal(outside), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&rows, &move);
    send(rows, QEvent::MouseButtonRelease, outside, Qt::LeftButton);
    EXPECT_EQ(model.hovered(), nullptr);
    EXPECT_EQ(model.selected(), nullptr);
    s.screen->hoverCard()->refresh();
    EXPECT_TRUE(s.screen->hoverCard()->isHidden());

    // Released back over the row it pressed, the press is a click after all.
    send(rows, QEvent::MouseButtonPress, inside, Qt::LeftButton);
    send(rows, QEvent::MouseButtonRelease, inside, Qt::LeftButton);
    EXPECT_EQ(model.selected(), s.sample.videos);
}

TEST(ItemList, DragOffersRawPathBytesAsACopy) {
    TreeBuilder b("/home/ann", "ann");
    FileNode* odd = b.file(b.root(), "50% off \xFF.txt", MiB);
    const auto tree = b.finish();
    MapModel fixture;
    fixture.show(tree);
    ItemListView list(fixture.host());
    ItemListModel& rows = list.rows();
    ASSERT_EQ(rows.nodeAt(0), odd);
    std::unique_ptr<QMimeData> data(rows.mimeData({rows.index(0)}));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->data("text/uri-list"),
              QByteArray("file:///home/ann/50%25%20off%20%FF.txt\r\n"));
    EXPECT_EQ(rows.supportedDragActions(), Qt::CopyAction);
    EXPECT_EQ(rows.supportedDropActions(), Qt::IgnoreAction);
}

TEST(HoverCard, DescribesHoverElseSelectionOnlyWithAFocus) {
    Screen s;
    AppModel& model = s.model();
    HoverCard& card = *s.screen->hoverCard();
    EXPECT_TRUE(card.isHidden());
    model.setSelected(s.sample.movie);
    card.refresh();
    EXPECT_FALSE(card.isHidden());
    EXPECT_EQ(card.nameText(), "Holiday 2025.mp4");
    EXPECT_EQ(card.pathText(), "/home/ann/Videos");
    EXPECT_TRUE(card.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(card.width(), HoverCard::cardWidth);
    EXPECT_EQ(card.pos(), QPoint(0, 0));

    model.setHovered(s.sample.root);
    card.refresh();
    EXPECT_EQ(card.nameText(), "ann");
    EXPECT_EQ(card.pathText(), "");
    ASSERT_GE(card.facts().size(), 2U);
    EXPECT_EQ(card.facts()[1], std::make_pair(QString("100.0%"), QString("Of this folder")));

    model.setFocus(nullptr);
    card.refresh();
    EXPECT_TRUE(card.isHidden());
}

// No text of the card is squeezed: each part is at least as tall as it asks to be at its width.
void expectRoomForEveryLine(const HoverCard& card) {
    EXPECT_GE(card.height(), card.layout()->totalHeightForWidth(card.width()));
    for (const QWidget* child : card.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisible() && child->hasHeightForWidth()) {
            EXPECT_GE(child->height(), child->heightForWidth(child->width()))
                << child->metaObject()->className();
        }
    }
}

// At a large desktop font the card grows with its text, as far as the map's area allows, and a
// fact that no longer fits beside the others goes onto the next line: no figure is cut.
TEST(HoverCard, GrowsWithTheFontAndCutsNoFact) {
    const testing::DesktopFontSize size(14);
    Screen s;
    AppModel& model = s.model();
    HoverCard& card = *s.screen->hoverCard();
    const auto expectWholeFacts = [&card] {
        for (const QLabel* label : card.findChildren<QLabel*>()) {
            if (!label->isVisible() || label->wordWrap()) {
                continue;
            }
            EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
            EXPECT_LE(label->mapTo(&card, QPoint(label->width(), 0)).x(), card.width());
        }
    };
    model.setSelected(s.sample.movie);
    card.refresh();
    settle();
    EXPECT_GT(card.width(), HoverCard::cardWidth);
    ASSERT_GE(card.facts().size(), 2U);
    expectWholeFacts();

    // The map's area at the window's smallest size.
    s.screen->resize(MapScreen::mapColumnMinimumWidth + 1 + MapScreen::listWidth, 700);
    settle();
    model.setSelected(s.sample.projects);
    model.setSelected(s.sample.movie);
    card.refresh();
    settle();
    EXPECT_LE(card.width(), std::max(HoverCard::cardWidth, card.parentWidget()->width()));
    expectWholeFacts();
    expectRoomForEveryLine(card);
}

TEST(HoverCard, KeepsRoomForEveryLineWhateverItShowedBefore) {
    Screen s;
    AppModel& model = s.model();
    HoverCard& card = *s.screen->hoverCard();
    model.setSelected(s.sample.movie);
    card.refresh();
    settle();
    expectRoomForEveryLine(card);
    model.setHovered(s.sample.projects);
    card.refresh();
    settle();
    expectRoomForEveryLine(card);
    model.setHovered(nullptr);
    card.refresh();
    settle();
    expectRoomForEveryLine(card);
    EXPECT_EQ(card.nameText(), "Holiday 2025.mp4");
}

}  // namespace
}  // namespace velmora
