/*
 * Checks the cleanup tray from its texts and measurements up to a real move into the Trash. The
 * first tests call presenter functions with plain values; later ones either bind the screen to a
 * model of a scanned temporary home or give the view hand-made data and a recorder for its
 * actions. Drops, clicks and moves may finish in queued work, so the tests run the event loop
 * before they look at the result. Layout tests set the desktop font size before building widgets,
 * and the last test turns motion on to step through the springs.
 */
#include <QApplication>
#include <QDragEnterEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "kit/byte_counter.hpp"
#include "kit/elided_label.hpp"
#include "kit/screen_widgets.hpp"
#include "kit/size_text.hpp"
#include "kit/text_style.hpp"
#include "screens/cleanup_tray_header.hpp"
#include "screens/cleanup_tray_presenter.hpp"
#include "screens/cleanup_tray_view.hpp"
#include "screens/model_tool_actions.hpp"
#include "screens/tool_screens.hpp"
#include "support/desktop_font_size.hpp"
#include "support/layout_faults.hpp"
#include "support/tray_impact.hpp"
#include "tests/kit/motion_on.hpp"
#include "tool_fixture.hpp"
#include "tool_model.hpp"

namespace velmora {
namespace {

using Verdict = Insight::Verdict;
using testing::names;
using testing::ToolModel;
using Names = std::vector<std::string>;
using Files = std::vector<std::pair<std::string, std::string>>;

TEST(CleanupTrayPresenter, ConfirmationParagraphsFollowTheVerdictsPresent) {
    struct Case {
        const char* name;
        TrayBytesByVerdict bytes;
        QStringList paragraphs;
    };
    // A move frees nothing until the Trash is emptied, and the confirmation says so.
    const QString frees =
        QStringLiteral("The items (3 GB) go to the Trash. Emptying the Trash frees the space.");
    const QString trash =
        QStringLiteral("You can get the items back from the Trash until you empty it.");
    const QString personal =
        QStringLiteral("Includes your own files (1 GB). Make sure you no longer need them.");
    const QString review = QStringLiteral(
        "Includes items to check (2 GB). The apps that use them may lose data or settings.");
    // The paragraphs keep a fixed order whatever the map holds: what moves, then safe, personal
    // and review, then how to get things back. System items add no paragraph of their own.
    const Case cases[] = {
        {"safe only",
         {{Verdict::safe, 3'000'000'000}},
         {frees,
          QStringLiteral(
              "3 GB is safe to delete: it is recreated automatically or no longer needed."),
          trash}},
        {"personal before review",
         {{Verdict::review, 2'000'000'000}, {Verdict::personal, 1'000'000'000}},
         {frees, personal, review, trash}},
        {"system has no paragraph", {{Verdict::system, 3'000'000'000}}, {frees, trash}},
    };
    for (const Case& c : cases) {
        // Paragraphs are separated by a blank line, so splitting there compares them one by one
        // and shows which is missing or out of place. The count of 2 selects the plural wording.
        EXPECT_EQ(confirmationMessage(3'000'000'000, c.bytes, 2).split(QStringLiteral("\n\n")),
                  c.paragraphs)
            << c.name;
    }
    // One item is spoken of as one.
    EXPECT_EQ(confirmationMessage(3'000'000, {{Verdict::system, 3'000'000}}, 1),
              QStringLiteral("The item (3 MB) goes to the Trash. Emptying the Trash frees the "
                             "space.\n\nYou can get the item back from the Trash until you empty "
                             "it."));
    EXPECT_EQ(confirmationTitle(1), QStringLiteral("Move 1 item to the Trash?"));
}

TEST(CleanupTrayPresenter, ChipsWarningAndListHeight) {
    // The bytes run against the expected order: sorting chips by size would put system first with
    // 4, whereas the chips must start with safe.
    const TrayBytesByVerdict all{
        {Verdict::system, 4}, {Verdict::personal, 3}, {Verdict::review, 2}, {Verdict::safe, 1}};
    std::vector<Verdict> order;
    for (const TrayChip& chip : trayChips(all)) {
        order.push_back(chip.verdict);
    }
    EXPECT_EQ(order, (std::vector<Verdict>{Verdict::safe, Verdict::review, Verdict::personal,
                                           Verdict::system}));
    EXPECT_EQ(trayChips({{Verdict::review, 2'000}})[0].bytesText, QStringLiteral("2 KB"));

    // One warning at most: personal files outrank items to check when both are present, and safe
    // or system items cause none.
    EXPECT_EQ(trayWarning(all),
              QStringLiteral("Includes your own files. Make sure you no longer need them."));
    EXPECT_EQ(trayWarning({{Verdict::review, 1}, {Verdict::safe, 1}}),
              QStringLiteral("Includes items to check before deleting."));
    EXPECT_EQ(trayWarning({{Verdict::safe, 1}, {Verdict::system, 1}}), std::nullopt);

    // Each row takes 19 pixels up to 6 rows, so 6 give 114 and 8 still give 114; beyond that the
    // list has to scroll.
    const std::pair<std::size_t, int> heights[] = {{0, 0}, {1, 19}, {6, 114}, {8, 114}};
    for (const auto& [rows, height] : heights) {
        EXPECT_EQ(trayListHeight(rows), height) << rows;
    }
}

// The header shares its line: the total is always whole and never reaches the title; the title
// gives way only where the total at its smallest leaves it too little.
TEST(CleanupTrayPresenter, HeaderKeepsTheTotalWholeBesideTheTitle) {
    const testing::DesktopFontSize size(14);
    const QFont headline = textFont(TextStyle::headline);
    const int title = 120;
    for (const QString& total : {QStringLiteral("22.99 GB"), QStringLiteral("999.99 MB")}) {
        // Text widths are fractional. Rounding down would put the expected limit a pixel too low,
        // where the total no longer fits whole.
        const int full =
            static_cast<int>(std::ceil(QFontMetricsF(headline).horizontalAdvance(total)));
        // A target width of 0 can't be met, so the fit ends at the smallest scale allowed; that
        // gives the lower limit for the total.
        const QFont smallestFont = fittedFont(headline, total, 0, trayTotalSmallestScale);
        const int smallest =
            static_cast<int>(std::ceil(QFontMetricsF(smallestFont).horizontalAdvance(total)));
        // The second width is the exact limit at which title, gap and full-size total fit. The
        // last, 100, is less than the title's own 120, so there the title has to give way.
        for (const int width : {400, title + trayHeaderGap + full, 200, 180, 150, 100}) {
            SCOPED_TRACE(total.toStdString() + " in " + std::to_string(width));
            const TrayHeaderFit fit = fitTrayHeader(width, title, headline, total);
            EXPECT_GE(fit.totalWidth, QFontMetricsF(fit.totalFont).horizontalAdvance(total));
            EXPECT_GE(fit.totalFont.pixelSize(), smallestFont.pixelSize());
            EXPECT_LE(fit.titleWidth + trayHeaderGap + fit.totalWidth, width);
            // Two limits split the widths into three ranges: both parts at full size, then only
            // the total shrunk, then the title cut as well. Comparing both sides as booleans
            // checks each limit in both directions.
            EXPECT_EQ(fit.totalFont == headline, width >= title + trayHeaderGap + full);
            EXPECT_EQ(fit.titleWidth == title, width >= title + trayHeaderGap + smallest);
        }
    }
}

TEST(CleanupTrayPresenter, EmptyTrayTextShowsWhatTheLastMoveFreed) {
    const QString hint = QStringLiteral("Drag items here or click + next to any item.");
    // A move that freed 0 bytes reads like no move at all; the hint comes back instead of a
    // "Done!" with nothing behind it.
    const std::pair<std::optional<std::int64_t>, QString> cases[] = {
        {std::nullopt, hint},
        {0, hint},
        {1'500'000,
         QStringLiteral(
             "Done! 1.5 MB moved to the Trash. Empty the Trash to free the space for good.")},
    };
    for (const auto& [freed, text] : cases) {
        EXPECT_EQ(emptyTrayText(freed), text);
    }
}

TEST(CleanupTrayPresenter, DroppedPathsKeepTheBytesOfLocalFilesOnly) {
    // File names are bytes, not text. %C3%A9 is é in UTF-8, but %E9 alone is not valid UTF-8 and
    // must come through as that one byte, or the path would name another file. The web address is
    // dropped and the order of the rest is kept.
    const QList<QUrl> urls{QUrl(QStringLiteral("file:///home/ann/caf%C3%A9.txt")),
                           QUrl(QStringLiteral("https://example.org/file.txt")),
                           QUrl(QStringLiteral("file:///home/ann/latin%E9.txt")),
                           QUrl(QStringLiteral("file:///home/ann/a%20b"))};
    EXPECT_EQ(droppedPaths(urls),
              (Names{"/home/ann/caf\xC3\xA9.txt", "/home/ann/latin\xE9.txt", "/home/ann/a b"}));
}

// The tray bound to a real model of a scanned temporary home.
struct BoundTray {
    // The screen is built on the model in t, so t has to be declared first: members are built in
    // that order and destroyed in reverse, which lets the screen go before its model.
    explicit BoundTray(const Files& files)
        : t(files), screen(*t.model, std::make_unique<ModelToolActions>(*t.model)) {
        screen.resize(260, 300);
    }

    CleanupTrayView& view() { return screen.view(); }

    // Sends a drag of `paths` over the tray and drops it; true when the drop was accepted as a
    // copy.
    bool drop(const std::vector<std::string>& paths) {
        // The events hold just a pointer to this data, so it must outlive both of them.
        QMimeData mime;
        QList<QUrl> urls;
        for (const std::string& path : paths) {
            urls << QUrl::fromLocalFile(QString::fromStdString(path));
        }
        mime.setUrls(urls);
        const QPoint at = view().rect().center();
        // The enter event goes first, as in a real drag, and offers both copy and move so that the
        // view has to choose.
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(&view(), &enter);
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(&view(), &drop);
        QCoreApplication::processEvents();
        // Being accepted isn't enough: after a drop taken as a move, the source of the drag may
        // delete its own files.
        return drop.isAccepted() && drop.dropAction() == Qt::CopyAction;
    }

    ToolModel t;
    CleanupTrayScreen screen;
};

TEST(CleanupTrayView, DropTargetIsOnOnlyWhileAFileDragIsOver) {
    BoundTray tray(Files{{"docs/a.txt", "a"}});
    CleanupTrayView& view = tray.view();
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QString::fromStdString(tray.t.path("docs/a.txt")))});
    QMimeData text;
    text.setText(QStringLiteral("not a file"));
    const QPoint at(10, 10);

    // Text without a file must neither be accepted nor switch the highlight on.
    QDragEnterEvent plain(at, Qt::CopyAction, &text, Qt::LeftButton, {});
    QApplication::sendEvent(&view, &plain);
    EXPECT_FALSE(plain.isAccepted());
    EXPECT_FALSE(view.isDropTargeted());

    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &files, Qt::LeftButton, {});
    QApplication::sendEvent(&view, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
    EXPECT_TRUE(view.isDropTargeted());
    QDragMoveEvent move(QPoint(20, 20), Qt::CopyAction | Qt::MoveAction, &files, Qt::LeftButton,
                        {});
    QApplication::sendEvent(&view, &move);
    EXPECT_TRUE(view.isDropTargeted());
    // A drag that leaves without a drop has to switch the highlight off too.
    QDragLeaveEvent leave;
    QApplication::sendEvent(&view, &leave);
    EXPECT_FALSE(view.isDropTargeted());

    QApplication::sendEvent(&view, &enter);
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &files, Qt::LeftButton, {});
    QApplication::sendEvent(&view, &drop);
    // Checked before the event loop runs: the highlight ends with the drop itself, while the
    // tray's content is looked at after queued work has had its turn.
    EXPECT_FALSE(view.isDropTargeted());
    QCoreApplication::processEvents();
    EXPECT_EQ(names(tray.t.model->tray()), (Names{"a.txt"}));
    EXPECT_EQ(view.presentation().rows.size(), 1U);
}

TEST(CleanupTrayView, DropsTakeWhatTheModelAllows) {
    const Files files{
        {"docs/a.txt", "aaaa"},
        {"docs/b.txt", "bbbb"},
        {".local/share/Trash/files/one.txt", "1"},
        {".local/share/Trash/files/two.txt", "2"},
        {".local/share/Trash/files/three.txt", "3"},
    };
    struct Case {
        const char* name;
        Names before;          // tray entries before the drop, relative paths
        Names dropped;         // relative paths, or absolute ones starting with "/"
        Names after;           // tray names after
        const char* reported;  // the one protected item reported, if any
    };
    // The scanned root, files outside it and files newer than the scan are left out without a
    // report. Protected files are left out with a single report that names the first, however many
    // were dropped. A folder takes the place of its own children, and a child of a trayed folder
    // adds nothing, so no file is counted twice.
    const Case cases[] = {
        {"the scanned root", {}, {""}, {}, nullptr},
        {"a file outside the scanned folder", {}, {"/etc/hostname"}, {}, nullptr},
        {"a file created after the scan", {}, {"docs/new.txt"}, {}, nullptr},
        {"three protected files, one report",
         {},
         {".local/share/Trash/files/one.txt", ".local/share/Trash/files/two.txt",
          ".local/share/Trash/files/three.txt"},
         {},
         "one.txt"},
        {"a file inside a trayed folder", {"docs"}, {"docs/a.txt"}, {"docs"}, nullptr},
        {"a folder replacing its trayed children",
         {"docs/a.txt", "docs/b.txt"},
         {"docs"},
         {"docs"},
         nullptr},
    };
    for (const Case& c : cases) {
        BoundTray tray(files);
        // BoundTray has already scanned the home, so this file exists on disk but has no node in
        // the model.
        tray.t.write("docs/new.txt", "made after the scan");
        AppModel& model = *tray.t.model;
        for (const std::string& entry : c.before) {
            ASSERT_TRUE(model.addToTray(*tray.t.node(entry), true)) << c.name;
        }
        // Starts after the setup, so only reports caused by the drop are counted.
        QSignalSpy reports(&model, &AppModel::protectedItemChanged);
        Names paths;
        for (const std::string& path : c.dropped) {
            // An empty path stands for the scanned root, an absolute one is used as it is, and the
            // others are placed inside the temporary home.
            paths.push_back(path.starts_with('/') ? path
                            : path.empty()        ? tray.t.fixture.folder.path()
                                                  : tray.t.path(path));
        }
        // The drop is accepted even when the model takes none of the items; refusals show up in
        // the tray and the report instead.
        EXPECT_TRUE(tray.drop(paths)) << c.name;
        EXPECT_EQ(names(model.tray()), c.after) << c.name;
        EXPECT_EQ(reports.count(), c.reported != nullptr ? 1 : 0) << c.name;
        if (c.reported != nullptr && model.protectedItem()) {
            EXPECT_EQ(model.protectedItem()->name, c.reported) << c.name;
        }
        EXPECT_EQ(tray.view().presentation().rows.size(), c.after.size()) << c.name;
    }
}

TEST(CleanupTrayView, ChipsAndWarningAddUpTheEntriesPerVerdictAsTheModelDoes) {
    // The three sizes differ, so bytes added to the wrong verdict would change a chip's text.
    BoundTray tray(Files{{".cache/app/blob", std::string(40'000, 'c')},
                         {"docs/a.txt", std::string(30'000, 'a')},
                         {"docs/b.txt", std::string(20'000, 'b')}});
    AppModel& model = *tray.t.model;
    for (const char* entry : {".cache/app", "docs/a.txt", "docs/b.txt"}) {
        ASSERT_TRUE(model.addToTray(*tray.t.node(entry), true)) << entry;
    }
    QCoreApplication::processEvents();
    TrayBytesByVerdict expected;
    // The expected sums are built from the model's own entries and classification, not from the
    // sizes written above, so the test holds however the model measures a file.
    const auto byVerdict = testing::impactByVerdict(
        model.tray(), [&model](const FileNode& node) { return model.classifyForTray(node); });
    for (const auto& [verdict, impact] : byVerdict) {
        expected[verdict] = impact.bytes;
    }
    // With one verdict, sums per verdict would look the same as one grand total, and the check
    // would prove little.
    ASSERT_GE(expected.size(), 2U);
    const CleanupTrayPresentation& shown = tray.view().presentation();
    // Running the expected sums through trayChips gives the same order and number format as the
    // view, so a difference can only lie in the sums.
    const std::vector<TrayChip> wanted = trayChips(expected);
    ASSERT_EQ(shown.chips.size(), wanted.size());
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        EXPECT_EQ(shown.chips[i].verdict, wanted[i].verdict) << i;
        EXPECT_EQ(shown.chips[i].bytesText, wanted[i].bytesText) << i;
    }
    EXPECT_EQ(shown.warning, trayWarning(expected));
}

TEST(CleanupTrayView, RealMoveThroughTheConfirmationThenClearKeepsWhatWasFreed) {
    BoundTray tray(Files{{"junk/a.bin", std::string(50'000, 'a')},
                         {"junk/b.bin", std::string(30'000, 'b')},
                         {"docs/keep.txt", "keep"}});
    AppModel& model = *tray.t.model;
    ASSERT_TRUE(model.addToTray(*tray.t.node("junk"), true));
    QCoreApplication::processEvents();
    CleanupTrayView& view = tray.view();
    // The folder counts as one item, although two files are inside.
    EXPECT_EQ(view.presentation().confirmTitle, QStringLiteral("Move 1 item to the Trash?"));
    auto* move = view.findChild<QPushButton*>(QStringLiteral("moveToTrash"));
    ASSERT_NE(move, nullptr);
    move->click();
    // The box is open although click() has returned, so the confirmation must not block in a loop
    // of its own; otherwise the test would hang on the click.
    QMessageBox* box = view.confirmation();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("Move 1 item to the Trash?"));
    EXPECT_TRUE(box->informativeText().startsWith(QStringLiteral("The item (")));
    EXPECT_FALSE(box->informativeText().contains(QStringLiteral("This frees")));
    // Cancel is the default, so pressing Enter by habit moves nothing.
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Cancel));
    EXPECT_EQ(view.presentation().rows.at(0).path,
              QString::fromStdString(tray.t.fixture.folder / "junk"));
    box->findChild<QPushButton*>(QStringLiteral("confirmMove"))->click();
    // Confirming only starts the move. The runner has to finish its work first, and then the event
    // loop brings the result to the model and the view.
    tray.t.fixture.runner.drain();
    QCoreApplication::processEvents();

    EXPECT_TRUE(tray.t.inTrash("junk"));
    EXPECT_TRUE(model.tray().empty());
    ASSERT_TRUE(model.lastFreed());
    const QString done = emptyTrayText(model.lastFreed());
    EXPECT_TRUE(done.startsWith(QStringLiteral("Done! ")));
    EXPECT_EQ(view.presentation().emptyText, done);
    EXPECT_EQ(view.findChild<ClampedText*>(QStringLiteral("trayEmptyText"))->text(), done);

    // A second item that is cleared, not moved, shows that clearing the tray leaves the amount
    // freed by the last move in place.
    ASSERT_TRUE(model.addToTray(*tray.t.node("docs/keep.txt"), true));
    QCoreApplication::processEvents();
    view.findChild<QPushButton*>(QStringLiteral("trayClear"))->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(model.tray().empty());
    EXPECT_EQ(view.presentation().emptyText, done);
}

TEST(CleanupTrayView, RowRemoveButtonAndTheMoveButtonWhileAMoveWaits) {
    testing::RecordingToolActions actions;
    testing::TreeBuilder builder;
    FileNode* a = builder.file(builder.root(), "a.txt", 10);
    FileNode* b = builder.file(builder.root(), "b.txt", 20);
    // Not read again, but it stays in scope because the view works with the raw node pointers a
    // and b.
    auto tree = builder.finish();
    CleanupTrayView view(actions);
    view.resize(240, 260);
    CleanupTrayData data;
    data.items = {{a, {}}, {b, {}}};
    data.bytesByVerdict = {{Verdict::review, 30}};
    view.setData(data);
    view.show();
    QCoreApplication::processEvents();

    auto* list = view.findChild<TrayList*>(QStringLiteral("trayList"));
    ASSERT_NE(list, nullptr);
    // Two rows of 19 pixels each.
    EXPECT_EQ(view.findChild<QScrollArea*>(QStringLiteral("trayScroll"))->height(), 38);
    // Rows count from 0, so this is the button of b; the node recorded below proves that the right
    // row was hit.
    QTest::mouseClick(list, Qt::LeftButton, {}, list->removeButtonRect(1).center());
    EXPECT_EQ(actions.calls, (Names{"removeFromTray"}));
    EXPECT_EQ(actions.nodes[0], b);

    data.moving = true;
    view.setData(data);
    EXPECT_FALSE(view.findChild<QPushButton*>(QStringLiteral("moveToTrash"))->isEnabled());
    // Called directly, past the disabled button: while a move is under way the method itself must
    // refuse to open a second confirmation.
    view.confirmMove();
    EXPECT_EQ(view.confirmation(), nullptr);
}

// Rows grow with the desktop's font: each holds its line with the focus ring around it, clear of
// the next row, and the list's height follows their pitch. At the default font they keep their
// smallest size.
TEST(CleanupTrayView, RowsHoldTheirLineAndTheFocusRingAtEveryFontSize) {
    testing::RecordingToolActions actions;
    testing::TreeBuilder builder;
    std::vector<TrayItem> items;
    // Eight items are more than the list shows at once, so both the growing and the capped height
    // can be tested.
    for (int i = 0; i < 8; ++i) {
        items.push_back({builder.file(builder.root(), "file-" + std::to_string(i), 10), {}});
    }
    auto tree = builder.finish();
    for (const double points : {9.0, 12.0, 14.0}) {
        SCOPED_TRACE(std::to_string(points) + " pt");
        const testing::DesktopFontSize size(points);
        const QFontMetrics line(textFont(TextStyle::caption));
        const TrayRowMetrics rows = trayRowMetrics(line.height());
        // At 9 points row 1 covers 19 to 33 and the next row starts at 38, which leaves 5 pixels
        // between them for the ring.
        if (points == 9.0) {
            EXPECT_EQ(rows.rowHeight, 14);
            EXPECT_EQ(rows.pitch, trayRowPitch);
        }
        // Row 1, drawn with its text centred: the ring's 2 px stroke stays off the line and
        // within the row's band.
        const QRect row(0, rows.pitch, 200, rows.rowHeight);
        const QRectF ring = TrayRowMetrics::ring(row);
        // Centred text leaves half of the spare height above the line; at a spare height of 4 it
        // starts 2 pixels below the row's top.
        const double lineTop = row.top() + (row.height() - line.height()) / 2.0;
        EXPECT_LE(ring.top() + 2, lineTop);
        EXPECT_GE(ring.bottom() - 2, lineTop + line.height());
        // The ring may reach out of its row only as far as the list allows for painting, and its
        // lower edge must stay above row 2, which starts at twice the pitch.
        EXPECT_GE(ring.top(), row.top() - PaintedList::focusRingReach);
        EXPECT_LE(ring.bottom(), 2 * rows.pitch);

        CleanupTrayView view(actions);
        view.resize(240, 400);
        // One count below the cap of visible rows and one above it; the same view takes both, so
        // its height must also follow a change of data.
        for (const std::size_t count : {std::size_t{2}, std::size_t{8}}) {
            CleanupTrayData data;
            data.items.assign(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(count));
            view.setData(data);
            const auto* list = view.findChild<TrayList*>(QStringLiteral("trayList"));
            ASSERT_NE(list, nullptr);
            // The metrics above were worked out from the caption font; the comparison means
            // something only if the list uses a line of the same height.
            EXPECT_EQ(QFontMetrics(list->font()).height(), line.height());
            EXPECT_EQ(list->rowRect(1), QRect(0, rows.pitch, list->width(), rows.rowHeight));
            EXPECT_EQ(view.findChild<QScrollArea*>(QStringLiteral("trayScroll"))->maximumHeight(),
                      trayListHeight(count, rows.pitch));
        }
        EXPECT_EQ(trayListHeight(2, rows.pitch), 2 * rows.pitch);
        EXPECT_EQ(trayListHeight(8, rows.pitch), trayListRows * rows.pitch);
    }
}

// In the narrowest sidebar at a large font the title and the total still share the header's line:
// neither is cut and they do not meet.
TEST(CleanupTrayView, HeaderFitsTheNarrowestSidebarAtALargeFont) {
    const testing::DesktopFontSize size(14);
    testing::RecordingToolActions actions;
    testing::TreeBuilder builder;
    FileNode* a = builder.file(builder.root(), "a.iso", 22'990'000'000);
    auto tree = builder.finish();
    QWidget sidebar;
    // Owned by the sidebar, which deletes it. The actions and the builder's tree are declared
    // earlier, so they are still there when that happens.
    auto* view = new CleanupTrayView(actions, &sidebar);
    CleanupTrayData data;
    data.items = {{a, {}}};
    view->setData(data);
    // The narrowest sidebar (240) less the margins it keeps around the tray.
    view->setGeometry(0, 0, 220, 300);
    sidebar.show();
    QCoreApplication::processEvents();

    const auto* header = view->findChild<CleanupTrayHeader*>(QStringLiteral("trayHeader"));
    ASSERT_NE(header, nullptr);
    const ElidedLabel* title = header->title();
    const QLabel* total = header->total();
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->text(), QStringLiteral("22.99 GB"));
    // The label shows its full word, so it wasn't shortened to make room for the total.
    EXPECT_EQ(title->shownText(), QStringLiteral("Cleanup"));
    EXPECT_GE(total->width(), QFontMetricsF(total->font()).horizontalAdvance(total->text()));
    EXPECT_FALSE(title->geometry().intersects(total->geometry()));
    EXPECT_TRUE(header->rect().contains(total->geometry()));
    // 220 less 12 on either side leaves 196 pixels for the header.
    EXPECT_LE(header->width(), 220 - 2 * 12);  // within the tray's own margins
}

// In the narrowest sidebar at a large font nothing in the panel is cut: the chips take a second
// line, the warning its lines, and "Move to Trash" goes under "Clear". Where both fit, the two
// buttons share a line.
TEST(CleanupTrayView, NothingIsCutInTheNarrowestSidebarAtALargeFont) {
    using Verdict = Insight::Verdict;
    // Neither width nor font alone decides: 220 pixels are too few for both buttons at 14 points
    // but enough at 9, and 14 points fit side by side at 320.
    for (const auto& [points, width, stacked] :
         {std::tuple{14.0, 220, true}, {9.0, 220, false}, {14.0, 320, false}}) {
        SCOPED_TRACE(std::to_string(points) + " pt, " + std::to_string(width));
        const testing::DesktopFontSize size(points);
        testing::RecordingToolActions actions;
        testing::TreeBuilder builder;
        FileNode* a = builder.file(builder.root(), "thumbnails", 2'800'000'000);
        FileNode* b = builder.file(builder.root(), "ubuntu.iso", 6'190'000'000);
        FileNode* c = builder.file(builder.root(), "Holiday 2024.mov", 14'000'000'000);
        auto tree = builder.finish();
        QWidget sidebar;
        auto* view = new CleanupTrayView(actions, &sidebar);
        CleanupTrayData data;
        data.items = {{a, {}}, {b, {}}, {c, {}}};
        data.bytesByVerdict = {{Verdict::safe, 2'800'000'000},
                               {Verdict::review, 6'190'000'000},
                               {Verdict::personal, 14'000'000'000}};
        view->setData(data);
        // The height is asked for at this very width, because wrapped chips and warning lines need
        // more of it the narrower the panel is.
        view->setGeometry(0, 0, width, view->heightForWidth(width));
        sidebar.resize(width, view->height());
        sidebar.show();
        QCoreApplication::processEvents();

        for (const std::string& fault : testing::LayoutFaults::of(view)) {
            ADD_FAILURE() << fault;
        }
        const auto chips = view->findChildren<QWidget*>(QStringLiteral("trayChip"));
        ASSERT_EQ(chips.size(), 3);
        for (const QWidget* chip : chips) {
            // A chip narrower than its size hint would cut its text; the corner check below
            // catches one pushed out of the panel instead.
            EXPECT_GE(chip->width(), chip->sizeHint().width());
            EXPECT_TRUE(view->rect().contains(chip->mapTo(view, chip->rect().bottomRight())));
        }
        const auto* clear = view->findChild<QPushButton*>(QStringLiteral("trayClear"));
        const auto* move = view->findChild<QPushButton*>(QStringLiteral("moveToTrash"));
        ASSERT_NE(clear, nullptr);
        ASSERT_NE(move, nullptr);
        // Half a button's height separates the two layouts: on a shared line the tops are close
        // together, while a stacked button starts clearly lower.
        EXPECT_EQ(move->y() > clear->y() + clear->height() / 2, stacked);
        EXPECT_GE(move->width(), move->sizeHint().width());
    }
}

// A change to the tray moves the panel with the spring: the list grows or shrinks from the height
// it showed to its new one, the total counts to its new value, and only the rows that are new come
// in from the leading edge. (With the motion switch off, as in the other tests, all of it stands
// at its end at once.)
TEST(CleanupTrayView, AChangeMovesTheListTheTotalAndOnlyTheNewRows) {
    testing::MotionOn motion;
    testing::RecordingToolActions actions;
    testing::TreeBuilder builder;
    FileNode* a = builder.file(builder.root(), "a.txt", 10'000);
    FileNode* b = builder.file(builder.root(), "b.txt", 20'000);
    auto tree = builder.finish();
    CleanupTrayView view(actions);
    view.resize(240, 300);
    view.show();
    CleanupTrayData data;
    data.items = {{a, {}}};
    view.setData(data);
    // The first item is animated as well. Running its springs to the end gives a settled start of
    // one row and 10,000 bytes.
    testing::springToEnd(&view, "listHeight");
    testing::springToEnd(&view, ByteCounter::animationKey);
    // The widgets are looked up again at each use, so the checks don't rely on setData keeping the
    // same ones.
    const auto scroll = [&] { return view.findChild<QScrollArea*>(QStringLiteral("trayScroll")); };
    const auto list = [&] { return view.findChild<TrayList*>(QStringLiteral("trayList")); };
    const auto total = [&] { return view.findChild<QLabel*>(QStringLiteral("trayTotal"))->text(); };
    ASSERT_NE(scroll(), nullptr);
    EXPECT_EQ(scroll()->maximumHeight(), trayRowPitch);

    data.items = {{a, {}}, {b, {}}};
    view.setData(data);
    // At time 0 the springs must exist but not have moved anything: the height and the total still
    // show the old state. A change that jumped to its end would fail here.
    ASSERT_TRUE(testing::springAt(&view, "listHeight", 0));
    ASSERT_TRUE(testing::springAt(&view, ByteCounter::animationKey, 0));
    ASSERT_TRUE(testing::springAt(list(), "entrance", 0));
    EXPECT_EQ(scroll()->maximumHeight(), trayRowPitch);
    // The rows it cuts on its way show no scroll bar.
    EXPECT_EQ(scroll()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(total(), bytesText(10'000));
    // Row 0 was there before, so only row 1 comes in.
    EXPECT_FALSE(list()->isEntering(0));
    EXPECT_TRUE(list()->isEntering(1));

    testing::springAt(&view, "listHeight", 150);
    testing::springAt(list(), "entrance", 150);
    // Part of the way through, the list is already higher than one row and the entrance lies
    // strictly between its ends.
    EXPECT_GT(scroll()->maximumHeight(), trayRowPitch);
    EXPECT_GT(list()->entrance(), 0.0);
    EXPECT_LT(list()->entrance(), 1.0);
    EXPECT_FALSE(list()->grab().isNull());  // paints a row on its way in

    testing::springToEnd(&view, "listHeight");
    testing::springToEnd(&view, ByteCounter::animationKey);
    testing::springToEnd(list(), "entrance");
    EXPECT_EQ(scroll()->maximumHeight(), 2 * trayRowPitch);
    // Once the list has its full height, the scroll bar is allowed again where it is needed.
    EXPECT_EQ(scroll()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(total(), bytesText(30'000));
    EXPECT_FALSE(list()->isEntering(1));

    // Taking one out shrinks the list back; the row left stays where it is.
    data.items = {{b, {}}};
    view.setData(data);
    ASSERT_TRUE(testing::springAt(&view, "listHeight", 0));
    EXPECT_EQ(scroll()->maximumHeight(), 2 * trayRowPitch);
    // b moves from row 1 to row 0 but is not new, so it must be recognized by its item and not by
    // its position; no entrance starts.
    EXPECT_EQ(runningSpring(list(), "entrance"), nullptr);
    testing::springToEnd(&view, "listHeight");
    testing::springToEnd(&view, ByteCounter::animationKey);
    EXPECT_EQ(scroll()->maximumHeight(), trayRowPitch);
    // 30,000 less the 10,000 of a.
    EXPECT_EQ(total(), bytesText(20'000));
}

}  // namespace
}  // namespace velmora
