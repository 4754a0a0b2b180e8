/*
 * Checks that the keyboard's place survives when a screen deletes its controls and makes them
 * again. keptRow is tested alone on lists of keys. KeptFocus is tested through a window whose
 * screen is rebuilt while a KeptFocus lives in the scope around the rebuild: a test sets the
 * focus, edits the screen's lists, rebuilds, and reads the focus back by object name or text,
 * since the old controls no longer exist. The ScreenRefresh tests count callbacks across turns of
 * the event loop and check that its refreshes keep the focus too.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

#include "kit/kept_focus.hpp"
#include "kit/painted_list.hpp"
#include "kit/screen_refresh.hpp"

namespace velmora {
namespace {

// Four items a list may show; the keys are their addresses.
const std::array<int, 4> items{};
// The elements all hold zero, so only the address tells one item from another. The index must be 0
// to 3; nothing here checks it.
const void* item(int i) {
    return &items[static_cast<std::size_t>(i)];
}

// The order of choice: the current item's new row, else the first later item still listed, else
// the one before it, else the top row. An empty list or no current row gives -1.
TEST(KeptRow, FollowsTheItemOrTheNextOneStillListed) {
    struct Case {
        const char* what;
        std::vector<const void*> before;
        int current;
        std::vector<const void*> after;
        int kept;
    };
    // In the third case items 1 and 2 are both gone, and item 3, the next one after them, is found
    // at row 1. Null keys cannot be told apart, so there row 2 of three is only held to the last
    // row of two, which is 1.
    const std::vector<Case> cases = {
        {"same item, moved up", {item(0), item(1), item(2)}, 2, {item(2), item(0)}, 0},
        {"current went: the next one", {item(0), item(1), item(2)}, 1, {item(0), item(2)}, 1},
        {"current and next went: the one after",
         {item(0), item(1), item(2), item(3)},
         1,
         {item(0), item(3)},
         1},
        {"last went: the one before", {item(0), item(1), item(2)}, 2, {item(0), item(1)}, 1},
        {"other things listed: the top", {item(0), item(1)}, 1, {item(2), item(3)}, 0},
        {"nothing left", {item(0)}, 0, {}, -1},
        {"nothing was current", {item(0), item(1)}, -1, {item(0), item(1)}, -1},
        {"rows without keys keep their place",
         {nullptr, nullptr, nullptr},
         2,
         {nullptr, nullptr},
         1},
        {"a current row past the rows known", {item(0)}, 3, {item(0), item(1)}, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keptRow(c.before, c.current, c.after), c.kept) << c.what;
    }
}

// A list of the items above, by index.
class ItemList : public PaintedList {
  public:
    explicit ItemList(QWidget* parent = nullptr) : PaintedList({10, 12, 0}, parent) {
        setObjectName(QStringLiteral("items"));
    }
    // The items are stored before the row count changes, so a rowKey call for any announced row
    // finds its entry.
    void setItems(std::vector<int> shown) {
        shown_ = std::move(shown);
        setRowCount(static_cast<int>(shown_.size()));
    }
    // The key is the item's address and not its row, so a newly made list gives the same item the
    // same key.
    const void* rowKey(int index) const override {
        return item(shown_[static_cast<std::size_t>(index)]);
    }

  protected:
    void paintRow(QPainter& /*painter*/, const QRect& /*rect*/, int /*index*/) override {}

  private:
    std::vector<int> shown_;
};

// A screen that throws its content away and makes it anew on every rebuild, as the tool screens
// do: a button per card, then a list of items.
class RemadeScreen : public QWidget {
  public:
    // The layout has to exist before rebuild(), which adds the content to it. The lists are still
    // empty here, so this first content shows nothing.
    RemadeScreen() {
        new QVBoxLayout(this);
        rebuild();
    }

    void rebuild() {
        // Deleted at once and not later, so the focused control is gone before its successor is
        // made. On the first call the pointer is null, which delete accepts.
        delete content_;
        content_ = new QWidget(this);
        layout()->addWidget(content_);
        auto* column = new QVBoxLayout(content_);
        for (const QString& card : cards) {
            auto* button = new QPushButton(card, content_);
            // The name comes from the card's text, so the new button for a card can be matched
            // with the one deleted before it.
            button->setObjectName(QStringLiteral("card-") + card);
            column->addWidget(button);
        }
        // A control per item, named by nothing but its item.
        for (const QString& item : rows) {
            auto* row = new QPushButton(item, content_);
            setFocusKey(*row, item);
            column->addWidget(row);
        }
        // The old list died with the old content, so the pointer is cleared even when no new list
        // follows.
        list = nullptr;
        if (!shownItems.empty()) {
            list = new ItemList(content_);
            list->setItems(shownItems);
            column->addWidget(list);
        }
    }

    // Tests edit these three lists directly; nothing changes on the screen until the next
    // rebuild().
    QStringList cards;
    QStringList rows;
    std::vector<int> shownItems;
    // Owned by content_ and replaced on each rebuild: read it afresh afterwards, and expect null
    // when there are no items.
    ItemList* list = nullptr;

  private:
    QWidget* content_ = nullptr;
};

// A shown window with one button outside the screen, then the screen with cards a, b and c and a
// list of four items.
struct Shown {
    QWidget window;
    RemadeScreen* screen;

    Shown() {
        new QVBoxLayout(&window);
        auto* outside = new QPushButton(QStringLiteral("outside"), &window);
        outside->setObjectName(QStringLiteral("outside"));
        window.layout()->addWidget(outside);
        screen = new RemadeScreen;
        window.layout()->addWidget(screen);
        screen->cards = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
        screen->shownItems = {0, 1, 2, 3};
        // The constructor built the screen from empty lists, so it is built again now that they
        // are filled.
        screen->rebuild();
        window.show();
        QApplication::processEvents();
    }
    // The name must belong to a control of the latest rebuild; findChild gives null for others.
    void focusCard(const char* name) {
        screen->findChild<QWidget*>(QString::fromLatin1(name))->setFocus();
    }
    // The window remembers which child last took the focus even while it is not the active window,
    // so this works without activating it.
    QString focused() const {
        QWidget* focus = window.focusWidget();
        return focus != nullptr ? focus->objectName() : QString();
    }
    void rebuild() {
        // Made while the old controls still exist and destroyed at the end of the scope, when the
        // new ones are in place; both moments are needed to carry the focus over.
        const KeptFocus kept(*screen);
        screen->rebuild();
    }
};

TEST(KeptFocus, TheFocusedControlKeepsTheFocusWhenItIsMadeAgain) {
    Shown shown;
    shown.focusCard("card-b");
    shown.rebuild();
    EXPECT_EQ(shown.focused(), QStringLiteral("card-b"));
}

// The second half goes on from the focus that the first half left on card-c.
TEST(KeptFocus, TheNextControlTakesTheFocusWhenTheFocusedOneWent) {
    Shown shown;
    shown.focusCard("card-b");
    shown.screen->cards.removeAll(QStringLiteral("b"));
    shown.rebuild();
    EXPECT_EQ(shown.focused(), QStringLiteral("card-c"));

    // The last card went: the list after it takes the focus.
    shown.screen->cards.removeAll(QStringLiteral("c"));
    shown.rebuild();
    EXPECT_EQ(shown.focused(), QStringLiteral("items"));
}

TEST(KeptFocus, AControlMadePerItemKeepsItsItem) {
    Shown shown;
    shown.screen->rows = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                          QStringLiteral("d")};
    shown.screen->rebuild();
    const auto focusRow = [&](const QString& text) {
        // The cards carry the texts a, b and c too. The loop does not stop at a match, so the row,
        // made after the cards, is the last to take the focus.
        for (auto* button : shown.screen->findChildren<QPushButton*>()) {
            if (button->text() == text) {
                button->setFocus();
            }
        }
    };
    const auto focusedText = [&] {
        auto* button = qobject_cast<QPushButton*>(shown.window.focusWidget());
        return button != nullptr ? button->text() : QString();
    };
    focusRow(QStringLiteral("c"));
    shown.screen->rows.removeAll(QStringLiteral("a"));
    shown.rebuild();
    EXPECT_EQ(focusedText(), QStringLiteral("c")) << "an item above it went";

    // Item c moves from the second row to the third; a place kept by position would land on b.
    shown.screen->rows = {QStringLiteral("d"), QStringLiteral("b"), QStringLiteral("c")};
    shown.rebuild();
    EXPECT_EQ(focusedText(), QStringLiteral("c")) << "the items were reordered";

    focusRow(QStringLiteral("b"));
    shown.screen->rows = {QStringLiteral("d"), QStringLiteral("c")};
    shown.rebuild();
    EXPECT_EQ(focusedText(), QStringLiteral("c")) << "it went: the item after it";
}

TEST(KeptFocus, AListKeepsItsCurrentRowOnTheItemOrTheNext) {
    Shown shown;
    shown.screen->list->setFocus();
    shown.screen->list->setCurrentRow(1);
    shown.screen->shownItems = {0, 2, 3};
    shown.rebuild();
    ASSERT_EQ(shown.focused(), QStringLiteral("items"));
    EXPECT_EQ(shown.screen->list->currentRow(), 1) << "item 2, the next one";
    EXPECT_TRUE(shown.screen->list->showsFocus(1));

    shown.screen->shownItems = {3, 2};
    shown.rebuild();
    EXPECT_EQ(shown.screen->list->currentRow(), 1) << "item 2 again, now below item 3";
}

// The outside button stands before the screen in the layout; it comes after the screen only
// because the focus chain is a ring.
TEST(KeptFocus, WithNothingLeftTheControlAfterTheScreenTakesTheFocus) {
    Shown shown;
    shown.focusCard("card-c");
    shown.screen->cards.clear();
    shown.screen->shownItems.clear();
    shown.rebuild();
    EXPECT_EQ(shown.focused(), QStringLiteral("outside"));
}

// The outside button is no child of the screen, so its pointer stays valid through the rebuild.
TEST(KeptFocus, FocusElsewhereIsLeftAlone) {
    Shown shown;
    auto* outside = shown.window.findChild<QWidget*>(QStringLiteral("outside"));
    outside->setFocus();
    shown.screen->cards.clear();
    shown.rebuild();
    EXPECT_EQ(shown.focused(), QStringLiteral("outside"));
}

// A rebuild asked for in the same turn as a tray refresh, before it or after it, is the only one
// that runs; a rebuild at once forgets both.
TEST(ScreenRefresh, ARebuildSupersedesATrayRefreshOfTheSameTurn) {
    QWidget screen;
    int rebuilds = 0;
    int trays = 0;
    ScreenRefresh refresh(
        screen, [&] { ++rebuilds; }, [&] { ++trays; });

    refresh.requestTray();
    refresh.requestRebuild();
    QApplication::processEvents();
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(trays, 0);

    refresh.requestRebuild();
    refresh.requestTray();
    QApplication::processEvents();
    EXPECT_EQ(rebuilds, 2);
    EXPECT_EQ(trays, 0);

    // Two requests in one turn run the tray callback once.
    refresh.requestTray();
    refresh.requestTray();
    QApplication::processEvents();
    EXPECT_EQ(trays, 1);

    refresh.requestTray();
    refresh.requestRebuild();
    // Runs the rebuild before returning, so the count is 3 before any event is processed, and
    // neither waiting request adds to it afterwards.
    refresh.rebuildNow();
    EXPECT_EQ(rebuilds, 3);
    QApplication::processEvents();
    EXPECT_EQ(rebuilds, 3);
    EXPECT_EQ(trays, 1);
}

// With no tray callback given, a tray request falls back to the rebuild callback.
TEST(ScreenRefresh, WithoutATrayRefreshATrayChangeRebuilds) {
    QWidget screen;
    int rebuilds = 0;
    ScreenRefresh refresh(screen, [&] { ++rebuilds; });
    refresh.requestTray();
    QApplication::processEvents();
    EXPECT_EQ(rebuilds, 1);
}

// Both callbacks remake the whole screen and call its rebuild() directly, without the KeptFocus of
// Shown::rebuild, so ScreenRefresh itself has to carry the focus over.
TEST(ScreenRefresh, EveryRefreshKeepsTheKeyboardsPlace) {
    Shown shown;
    ScreenRefresh refresh(
        *shown.screen, [&] { shown.screen->rebuild(); }, [&] { shown.screen->rebuild(); });
    shown.focusCard("card-a");
    shown.screen->cards.removeAll(QStringLiteral("a"));
    refresh.requestTray();
    QApplication::processEvents();
    EXPECT_EQ(shown.focused(), QStringLiteral("card-b"));
    shown.screen->cards.removeAll(QStringLiteral("b"));
    refresh.requestRebuild();
    QApplication::processEvents();
    EXPECT_EQ(shown.focused(), QStringLiteral("card-c"));
}

}  // namespace
}  // namespace velmora
