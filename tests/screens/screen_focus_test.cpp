// The keyboard's place on the tool screens over a data change: the focused control stays, or the
// next one takes it when its own went, and a list keeps its current row (the next row when the
// current one went).
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kit/kept_focus.hpp"
#include "overview_fixture.hpp"
#include "screens/category_card.hpp"
#include "screens/cleanup_tray_view.hpp"
#include "screens/model_tool_actions.hpp"
#include "screens/overview_screen.hpp"
#include "screens/overview_view.hpp"
#include "screens/suggestions_view.hpp"
#include "screens/tool_screens.hpp"
#include "support/focus_probe.hpp"
#include "support/model_states.hpp"
#include "tool_fixture.hpp"
#include "tool_model.hpp"

namespace velmora {
namespace {

using testing::ToolModel;
using Files = std::vector<std::pair<std::string, std::string>>;

// A home with something for every screen: caches, a large download, two copies of one file.
Files homeFiles() {
    const std::string copy(2'000'000, 'c');
    return {{".cache/pip/wheels.bin", std::string(3'000'000, 'p')},
            {".cache/thumbnails/a.png", std::string(1'500'000, 't')},
            {"Downloads/installer.iso", std::string(2'500'000, 'i')},
            {"Documents/report.pdf", copy},
            {"Projects/report copy.pdf", copy}};
}

// A screen in a shown window, so the focus is real.
struct Shown {
    QWidget window;
    QWidget* screen = nullptr;

    explicit Shown(QWidget* made) : screen(made) {
        auto* column = new QVBoxLayout(&window);
        column->addWidget(made);
        window.resize(1000, 800);
        window.show();
        QApplication::setActiveWindow(&window);
        settle();
    }
    static void settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
        }
    }
    // The screen's controls that Tab reaches, in Tab order.
    std::vector<QWidget*> controls() const {
        std::vector<QWidget*> found;
        QWidget* first = screen->nextInFocusChain();
        for (QWidget* w = first;; w = w->nextInFocusChain()) {
            if (screen->isAncestorOf(w) && w->isVisible() && w->isEnabled() &&
                (w->focusPolicy() & Qt::TabFocus) != 0) {
                found.push_back(w);
            }
            if (w->nextInFocusChain() == first) {
                break;
            }
        }
        return found;
    }
    QWidget* focused() const { return window.focusWidget(); }
    QStringList focusedPlace() const {
        return focused() != nullptr ? KeptFocus::placeOf(*screen, *focused()) : QStringList();
    }
};

struct RebuildCase {
    const char* name;
    std::function<QWidget*(AppModel&)> make;
    // Announces a change that makes the screen rebuild.
    std::function<void(AppModel&)> change;
};

// Every screen that remakes its content keeps the focused control through a rebuild: the
// control at the same place has the focus afterwards, wherever it was among the controls.
TEST(ScreenFocus, ARebuildKeepsTheFocusedControl) {
    const std::vector<RebuildCase> cases = {
        {"overview", [](AppModel& m) { return new OverviewScreen(m); },
         [](AppModel& m) { emit m.overviewChanged(); }},
        {"suggestions", [](AppModel& m) { return new SuggestionsScreen(m); },
         [](AppModel& m) { emit m.suggestionsChanged(); }},
        {"duplicates", [](AppModel& m) { return new DuplicatesScreen(m); },
         [](AppModel& m) { emit m.duplicateGroupsChanged(); }},
        {"changes", [](AppModel& m) { return new ChangesScreen(m); },
         [](AppModel& m) { emit m.baselineTotalChanged(); }},
        {"cleanup tray", [](AppModel& m) { return new CleanupTrayScreen(m); },
         [](AppModel& m) { emit m.lastFreedChanged(); }},
    };
    for (const RebuildCase& c : cases) {
        SCOPED_TRACE(c.name);
        ToolModel t(homeFiles());
        AppModel& model = *t.model;
        model.addToTray(*t.node("Downloads/installer.iso"), false);
        model.addToTray(*t.node(".cache/pip"), false);
        Shown shown(c.make(model));
        ASSERT_FALSE(shown.controls().empty());
        // The first control and the last; a rebuild makes them anew, so each is looked up again.
        for (const bool last : {false, true}) {
            const std::vector<QWidget*> controls = shown.controls();
            (last ? controls.back() : controls.front())->setFocus();
            const QStringList place = shown.focusedPlace();
            ASSERT_FALSE(place.isEmpty());
            c.change(model);
            Shown::settle();
            EXPECT_EQ(shown.focusedPlace(), place);
        }
    }
}

void press(QWidget* widget, Qt::Key key) {
    ASSERT_NE(widget, nullptr);
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &down);
}

// Return on a row of the tray takes its item out: the remade list has the focus again, its
// current row on the next item, or on the new last one when the last went.
TEST(ScreenFocus, RemovingTrayRowsByKeyboardKeepsTheListAndItsRow) {
    ToolModel t(homeFiles());
    AppModel& model = *t.model;
    for (const char* path :
         {"Downloads/installer.iso", ".cache/pip", ".cache/thumbnails", "Documents/report.pdf"}) {
        model.addToTray(*t.node(path), false);
    }
    Shown shown(new CleanupTrayScreen(model));
    auto list = [&] { return shown.screen->findChild<TrayList*>(QStringLiteral("trayList")); };
    ASSERT_NE(list(), nullptr);
    list()->setFocus();
    list()->setCurrentRow(1);
    const auto itemAt = [&](int row) { return list()->rows()[static_cast<std::size_t>(row)].node; };
    const FileNode* next = itemAt(2);
    press(shown.focused(), Qt::Key_Return);
    Shown::settle();
    ASSERT_EQ(model.tray().size(), 3U);
    EXPECT_EQ(shown.focused(), list());
    ASSERT_EQ(list()->currentRow(), 1);
    EXPECT_EQ(itemAt(1), next);
    EXPECT_TRUE(list()->showsFocus(1));

    list()->setCurrentRow(2);
    press(shown.focused(), Qt::Key_Return);
    Shown::settle();
    ASSERT_EQ(model.tray().size(), 2U);
    EXPECT_EQ(shown.focused(), list());
    EXPECT_EQ(list()->currentRow(), 1) << "the last went: the one before it";
}

// A suggestion that goes takes its card with it: the focus goes on to the next card's control.
TEST(ScreenFocus, TheNextCardTakesTheFocusWhenTheFocusedOneWent) {
    ToolModel t(homeFiles());
    AppModel& model = *t.model;
    testing::SuggestionsFixture fixture;
    ModelStates(model).setSuggestions(fixture.suggestions);
    auto* screen = new SuggestionsScreen(model);
    Shown shown(screen);
    const std::vector<SuggestionCard*>& cards = screen->view().cards();
    ASSERT_GE(cards.size(), 3U);
    const QString nextCard = cards[1]->objectName();
    QWidget* map = cards[0]->findChild<QWidget*>(QStringLiteral("suggestionMap"));
    ASSERT_NE(map, nullptr);
    map->setFocus();
    std::vector<Suggestion> fewer = fixture.suggestions;
    fewer.erase(fewer.begin());
    ModelStates(model).setSuggestions(fewer);
    Shown::settle();
    ASSERT_NE(shown.focused(), nullptr);
    QWidget* card = shown.focused();
    while (card != nullptr && dynamic_cast<SuggestionCard*>(card) == nullptr) {
        card = card->parentWidget();
    }
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->objectName(), nextCard);
}

// The card of `control`, or null.
const CategoryCard* cardOf(const QWidget* control) {
    for (const QWidget* w = control; w != nullptr; w = w->parentWidget()) {
        if (const auto* card = dynamic_cast<const CategoryCard*>(w)) {
            return card;
        }
    }
    return nullptr;
}

// Where Tab goes against the reading order of the cards: back into a card it had left, or inside
// a card to a control that lies above the one before it.
std::vector<std::string> cardStopsOutOfOrder(const std::vector<QWidget*>& round) {
    std::vector<std::string> found;
    std::set<const CategoryCard*> left;
    for (std::size_t i = 1; i < round.size(); ++i) {
        const CategoryCard* card = cardOf(round[i]);
        const CategoryCard* before = cardOf(round[i - 1]);
        if (before != nullptr && before != card) {
            left.insert(before);
        }
        if (card != nullptr && left.contains(card)) {
            found.push_back(testing::describeControl(*round[i]) + " back in " +
                            card->objectName().toStdString());
        }
        if (card == nullptr || before != card) {
            continue;
        }
        const int above = round[i - 1]->mapTo(card, QPoint(0, 0)).y();
        const int now = round[i]->mapTo(card, QPoint(0, 0)).y();
        if (now < above) {
            found.push_back(testing::describeControl(*round[i]) + " after " +
                            testing::describeControl(*round[i - 1]) + " in " +
                            card->objectName().toStdString());
        }
    }
    return found;
}

// The overview by keyboard: every control shows its ring when it has the focus (the legend's
// entries, the rows' buttons, the screen itself, which scrolls), and inside a card Tab reads from
// the top, the rows before "Show More", also once the rows past the third have opened.
TEST(ScreenFocus, TheOverviewShowsEveryRingAndReadsEachCardFromTheTop) {
    testing::OverviewFixture fixture;
    testing::RecordingActions actions;
    auto* view = new OverviewView(actions);
    view->setData(fixture.data);
    Shown shown(view);
    ASSERT_FALSE(shown.controls().empty());
    QWidget& first = *shown.controls().front();
    for (const std::string& stop : testing::stopsWithoutRing(shown.window, first)) {
        ADD_FAILURE() << "no ring: " << stop;
    }
    // The card declares no meta-object of its own: found by its C++ type.
    std::vector<CategoryCard*> cards;
    for (QWidget* widget : view->findChildren<QWidget*>()) {
        if (auto* card = dynamic_cast<CategoryCard*>(widget)) {
            cards.push_back(card);
        }
    }
    const auto expandable = std::find_if(cards.begin(), cards.end(), [](const CategoryCard* card) {
        return card->moreButton() != nullptr;
    });
    ASSERT_NE(expandable, cards.end());
    for (const bool expanded : {false, true}) {
        SCOPED_TRACE(expanded ? "opened" : "closed");
        const std::vector<QWidget*> round = testing::tabRound(first);
        QWidget* more = (*expandable)->moreButton();
        EXPECT_NE(std::find(round.begin(), round.end(), more), round.end());
        for (const std::string& stop : cardStopsOutOfOrder(round)) {
            ADD_FAILURE() << stop;
        }
        (*expandable)->moreButton()->click();
        Shown::settle();
    }
}

}  // namespace
}  // namespace velmora
