/*
 * Builds the overview as one scrollable column: header, summary and a grid of cards, or a message
 * when no category exists. `setData` stores the data and `rebuild` replaces the whole content from
 * it, while `setTray` updates the existing category cards in place. Clicks in the summary return
 * as card identities to `jump`, which finds the card by its object name and scrolls to it. The
 * view keeps plain pointers to the category cards; the content widget owns them, so the list is
 * refilled at each rebuild.
 */
#include "screens/overview_view.hpp"

#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

#include "kit/display_text.hpp"
#include "kit/focus_outline.hpp"
#include "kit/motion.hpp"
#include "kit/screen_header.hpp"
#include "kit/screen_widgets.hpp"
#include "kit/surface_style.hpp"
#include "kit/text_style.hpp"
#include "kit/theme.hpp"
#include "screens/adaptive_grid.hpp"
#include "screens/category_card.hpp"
#include "screens/hidden_space_card.hpp"
#include "screens/overview_actions.hpp"
#include "screens/overview_presenter.hpp"
#include "screens/screen_text.hpp"
#include "screens/space_summary.hpp"
#include "screens/system_volumes_card.hpp"

namespace velmora {

namespace {

// Cards share the width in columns at least this wide.
constexpr double minimumCardWidth = 380;
constexpr double gridSpacing = 16;
// Scrolling to a card and switching tools: a spring that settles without overshoot.
constexpr Spring scrollSpring{0.5, 1.0};

// Created without a parent, for the header it is passed to. The button's handler holds `actions`
// by reference, so the actions must outlive this widget.
QWidget* headerTrailing(const QString& total, OverviewActions& actions) {
    auto* trailing = new QWidget;
    auto* column = new QVBoxLayout(trailing);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* totalLabel =
        new ToneLabel(total, scaledFont(26, QFont::Bold), TextTone::primary, trailing);
    totalLabel->setObjectName(QStringLiteral("accountedBytes"));
    column->addWidget(totalLabel, 0, Qt::AlignRight);
    auto* map = new QPushButton(menuSafe(uiText("Open Disk Map")), trailing);
    map->setObjectName(QStringLiteral("openDiskMap"));
    map->setIcon(symbolIcon("chart.pie.fill", 16, Theme::primary(map->palette())));
    applyGlassButtonStyle(map);
    // Naming `trailing` as the context ends the connection when a rebuild deletes the header.
    QObject::connect(map, &QPushButton::clicked, trailing, [&actions] { actions.openDiskMap(); });
    column->addWidget(map, 0, Qt::AlignRight);
    return trailing;
}

QWidget* nothingToShow(QWidget* parent) {
    auto* view = new QWidget(parent);
    view->setObjectName(QStringLiteral("nothingToShow"));
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 40, 0, 0);
    column->setSpacing(8);
    auto* symbol = new SymbolView("folder", 44, 54, TextTone::secondary, {}, view);
    column->addWidget(symbol, 0, Qt::AlignHCenter);
    column->addWidget(
        new ToneLabel(uiText("Nothing to show"), textFont(TextStyle::title2, QFont::Bold),
                      TextTone::primary, view),
        0, Qt::AlignHCenter);
    column->addWidget(new ToneLabel(uiText("This folder is empty."), textFont(TextStyle::callout),
                                    TextTone::secondary, view),
                      0, Qt::AlignHCenter);
    return view;
}

}  // namespace

OverviewView::OverviewView(OverviewActions& actions, QWidget* parent)
    : QScrollArea(parent), actions_(actions) {
    setObjectName(QStringLiteral("overviewView"));
    // The content follows the viewport's width, so the grid can fit its columns to it and no
    // sideways scrolling is needed.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    new FocusOutline(*this);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Builds the empty state from the default data, so there is a content widget before the first
    // `setData`.
    rebuild();
}

void OverviewView::setData(OverviewData data) {
    // Stored before the rebuild, which reads its spans straight from `data_`.
    data_ = std::move(data);
    rebuild();
}

// Keeps the new tray in `data_` as well, so a later read of the data agrees with the rows. The
// other cards are not told, as they are built without a tray.
void OverviewView::setTray(std::vector<FileNode*> tray) {
    data_.tray = std::move(tray);
    for (CategoryCard* card : categoryCards_) {
        card->setTray(data_.tray);
    }
}

// Searches all descendants of the content. A category too small for a card gives null, like any
// unknown identity.
QWidget* OverviewView::card(const QString& id) const {
    return widget() != nullptr ? widget()->findChild<QWidget*>(id) : nullptr;
}

// The position is taken relative to the content, so the current scroll offset does not matter;
// `card` must lie inside that content. With a top of 1500 and a maximum of 1200 the result is
// 1200, so a card near the end stops below the top edge.
int OverviewView::scrollTarget(const QWidget& card) const {
    const int top = card.mapTo(widget(), QPoint(0, 0)).y();
    return std::clamp(top, verticalScrollBar()->minimum(), verticalScrollBar()->maximum());
}

void OverviewView::jump(const QString& id) {
    const QWidget* target = card(id);
    if (target == nullptr) {
        return;
    }
    QScrollBar* bar = verticalScrollBar();
    // Starts from the present scroll value. The spring runs in fractions, which are rounded
    // because the bar takes whole numbers.
    animateSpring(this, "jump", scrollSpring, bar->value(), scrollTarget(*target),
                  [bar](const QVariant& value) { bar->setValue(qRound(value.toDouble())); });
}

void OverviewView::rebuild() {
    // Emptied first, because `setWidget` below deletes the old content and these cards with it.
    categoryCards_.clear();
    // The spans borrow from `data_`, which must not change until the rebuild is done.
    const OverviewFacts facts{data_.overview, data_.rootBytes, data_.hiddenBytes,
                              data_.systemVolumes};
    const OverviewPresentation presentation = presentOverview(facts);
    const std::int64_t accounted = accountedBytes(facts);

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("overviewContent"));
    auto* column = new QVBoxLayout(content);
    // The cards keep room for their shadows beside their visible edges; the margins and gaps
    // count from the visible edges.
    const QMargins room = cardShadowRoom().toMargins();
    // If the shadow takes 10 of the left side, the margin is 14 and the visible edge still sits at
    // 24. Room beyond 24 gives a margin of 0, never a negative one.
    column->setContentsMargins(std::max(0, 24 - room.left()), std::max(0, 24 - room.top()),
                               std::max(0, 24 - room.right()), std::max(0, 24 - room.bottom()));
    // Both shadows facing a gap are taken off: with 6 above and 10 below, 22 becomes 6.
    column->setSpacing(std::max(0, 22 - room.top() - room.bottom()));
    column->addWidget(new ScreenHeader(
        "chart.bar.fill", Theme::hsb(0.58, 0.62, 0.95), uiText("What's Using Your Space"),
        uiText("Everything Velmora found, grouped in plain language. Each item tells you "
               "whether it's safe to delete and what happens if you do."),
        headerTrailing(presentation.totalText, actions_), content));

    if (presentation.isEmpty) {
        column->addWidget(nothingToShow(content));
    } else {
        // The callback captures this view, which owns the content and so outlives the summary.
        column->addWidget(new SpaceSummary(
            presentation.segments, presentation.verdictTotals,
            [this](const QString& id) { jump(id); }, content));
        auto* grid = new QWidget(content);
        grid->setObjectName(QStringLiteral("cardGrid"));
        auto* cards = new AdaptiveGridLayout(minimumCardWidth, gridSpacing, grid);
        cards->setContentsMargins(room);
        cards->setItemOutset(room);
        // The cards follow the order and conditions of `cardIdentities`; a segment without its
        // card would have nowhere to scroll.
        for (const CategoryUsage* usage : visibleCategories(data_.overview)) {
            auto* card = new CategoryCard(*usage, accounted, actions_, data_.tray, grid);
            // Remembered for `setTray` only; the grid widget is the parent.
            categoryCards_.push_back(card);
            cards->addWidget(card);
        }
        if (showsHiddenSpace(data_.hiddenBytes)) {
            cards->addWidget(
                new HiddenSpaceCard(data_.hiddenBytes, data_.diskAccess, actions_, grid));
        }
        if (!data_.systemVolumes.empty()) {
            cards->addWidget(new SystemVolumesCard(data_.systemVolumes, grid));
        }
        column->addWidget(grid);
    }
    // Takes up spare height, so a short overview stays at the top of a tall window.
    column->addStretch(1);
    // Deletes the previous content. It comes last because the scroll area expects a widget whose
    // layout is already in place.
    setWidget(content);
}

}  // namespace velmora
