/*
 * Builds the suggestions screen out of Qt widgets and passes clicks on to ToolActions. New data
 * goes through setData into rebuild, which replaces the whole scrolled content; a tray change goes
 * through setTray, which refreshes the tray buttons of the cards in place. Clicks do not alter the
 * view's own state: the owner is expected to answer with setTray or setData. The cards and rows
 * hold borrowed FileNode pointers and a reference to the actions, so both must outlive the
 * widgets.
 */
#include "screens/suggestions_view.hpp"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "kit/badge.hpp"
#include "kit/display_text.hpp"
#include "kit/elided_label.hpp"
#include "kit/focus_outline.hpp"
#include "kit/focus_ring.hpp"
#include "kit/screen_header.hpp"
#include "kit/screen_widgets.hpp"
#include "kit/text_style.hpp"
#include "kit/theme.hpp"
#include "kit/tile_icon.hpp"
#include "screens/adaptive_grid.hpp"
#include "screens/tool_actions.hpp"

namespace velmora {

namespace {

constexpr double minimumCardWidth = 320;
constexpr double gridSpacing = 16;
// Around an item row's content, for the focus ring; the note under the rows keeps their edge.
constexpr int ringRoom = 4;

// An item of a card: a flat button over the whole row that shows the item in the map.
QPushButton* itemRow(const SuggestionItemRow& item, ToolActions& actions, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QStringLiteral("suggestionItem"));
    // Its labels keep their own tones rather than the button text colour.
    button->setBackgroundRole(QPalette::Window);
    // Both roles are changed together, so that children inheriting them get the window's text
    // colour on the window's background.
    button->setForegroundRole(QPalette::WindowText);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(plainToolTip(item.path));
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; }"));
    ringOnFocus(*button);
    auto* row = new QHBoxLayout(button);
    row->setContentsMargins(ringRoom, 2, ringRoom, 2);
    row->setSpacing(8);
    const QFont callout = textFont(TextStyle::callout);
    // QFontInfo gives the resolved pixel size, whereas QFont::pixelSize() is -1 for a font that
    // was set in points.
    auto* symbol = new SymbolView(item.symbol, QFontInfo(callout).pixelSize(), 16, TextTone::tinted,
                                  item.tint, button);
    // The symbol and both labels lie on top of the button; letting the mouse through makes the
    // whole row clickable and keeps hover and press with the button.
    symbol->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(symbol);
    // Elided in the middle, so a long name keeps its start and its extension; the stretch of 1
    // below gives it the width left by the symbol and the size.
    auto* name = new ElidedLabel(item.name, Qt::ElideMiddle, button);
    name->setFont(callout);
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(name, 1);
    auto* size = new ToneLabel(item.sizeText, callout, TextTone::secondary, button);
    size->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(size);
    // A push button takes its size hint from its own text and icon, both empty here, and not from
    // a layout placed inside it. Without this minimum the row could be lower than its labels.
    button->setMinimumHeight(row->sizeHint().height());
    // The lambda takes a copy of the pointer, because `item` refers to a presentation row that the
    // button may outlive.
    FileNode* node = item.node;
    QObject::connect(button, &QPushButton::clicked, button,
                     [&actions, node] { actions.showInMap(*node); });
    return button;
}

}  // namespace

// Members are initialised in the order of their declaration, so suggestion_ has to stay declared
// before presentation_, which is computed from it. The parameter has been moved from by then; use
// the member.
SuggestionCard::SuggestionCard(Suggestion suggestion, const TrayCoverage& tray,
                               ToolActions& actions, QWidget* parent)
    : Card(18, 18, parent),
      suggestion_(std::move(suggestion)),
      actions_(actions),
      presentation_(presentSuggestionCard(suggestion_, tray)) {
    setObjectName(QStringLiteral("suggestion-") + presentation_.id);
    QVBoxLayout* column = contentLayout();
    column->setSpacing(12);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(12);
    titleRow->addWidget(
        new TileIcon(presentation_.symbol, safetyTint(presentation_.safety), 38, this), 0,
        Qt::AlignTop);
    auto* names = new QVBoxLayout;
    names->setSpacing(4);
    auto* title =
        new ToneLabel(presentation_.title, textFont(TextStyle::headline), TextTone::primary, this);
    title->setWordWrap(true);
    names->addWidget(title);
    names->addWidget(new SafetyBadge(presentation_.safety, this), 0, Qt::AlignLeft);
    titleRow->addLayout(names, 1);
    auto* size =
        new ToneLabel(presentation_.sizeText, scaledFont(20, QFont::Bold), TextTone::primary, this);
    size->setObjectName(QStringLiteral("suggestionSize"));
    // Keeps the size at its natural width, so a narrow card wraps the title instead of squeezing
    // the number.
    size->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    titleRow->addWidget(size, 0, Qt::AlignTop);
    column->addLayout(titleRow);

    auto* detail = new ClampedText(presentation_.detail, textFont(TextStyle::callout),
                                   TextTone::secondary, 0, QWIDGETSIZE_MAX, this);
    column->addWidget(detail);

    auto* box = new RowBox(10, 10, 4, this);
    for (const SuggestionItemRow& item : presentation_.items) {
        box->layout()->addWidget(itemRow(item, actions_, box));
    }
    if (presentation_.moreText) {
        auto* more = new ToneLabel(*presentation_.moreText, textFont(TextStyle::caption),
                                   TextTone::tertiary, box);
        more->setObjectName(QStringLiteral("moreItems"));
        more->setContentsMargins(ringRoom, 0, 0, 0);
        box->layout()->addWidget(more);
    }
    column->addWidget(box);

    auto* buttons = new QHBoxLayout;
    // trayButton_ is set in this branch alone; for the other kinds of card it stays null, which
    // applyTrayButton tests.
    if (presentation_.button == SuggestionButton::tray) {
        trayButton_ = new QPushButton(this);
        trayButton_->setObjectName(QStringLiteral("suggestionTray"));
        applyGlassButtonStyle(trayButton_);
        connect(trayButton_, &QPushButton::clicked, this, [this] { trayClicked(); });
        buttons->addWidget(trayButton_);
        // The button was made blank; this gives it its first text and icon, by the same path that
        // later tray changes take.
        applyTrayButton();
    } else if (presentation_.button == SuggestionButton::openTrash) {
        auto* open = new QPushButton(menuSafe(uiText("Open Trash")), this);
        open->setObjectName(QStringLiteral("openTrash"));
        open->setIcon(symbolIcon("trash", 16, Theme::primary(open->palette())));
        applyGlassButtonStyle(open);
        // suggestionButton chooses openTrash just for a suggestion with at least one node, so
        // front() is valid here.
        connect(open, &QPushButton::clicked, this,
                [this] { actions_.openTrash(suggestion_.nodes.front()->url()); });
        buttons->addWidget(open);
    }
    // Pushes the map button to the right edge, also when there is no button on the left.
    buttons->addStretch(1);
    buttons->addSpacing(8);
    if (presentation_.showsMap) {
        QToolButton* map = symbolButton("map", uiText("Show in Map"), this);
        map->setObjectName(QStringLiteral("suggestionMap"));
        map->setIconSize(QSize(20, 20));
        // Shows the first node; showsMap has made sure there is one. The item rows above lead to
        // their own nodes.
        connect(map, &QToolButton::clicked, this,
                [this] { actions_.showInMap(*suggestion_.nodes.front()); });
        buttons->addWidget(map);
    }
    column->addLayout(buttons);
}

// Works out the whole presentation again but takes over just the three fields that depend on the
// tray, so the other fields still match the labels built in the constructor. This reads the nodes
// again, so they must still be alive.
void SuggestionCard::setTray(const TrayCoverage& tray) {
    const SuggestionCardPresentation fresh = presentSuggestionCard(suggestion_, tray);
    presentation_.allInTray = fresh.allInTray;
    presentation_.trayButtonText = fresh.trayButtonText;
    presentation_.trayButtonSymbol = fresh.trayButtonSymbol;
    applyTrayButton();
}

void SuggestionCard::applyTrayButton() {
    if (trayButton_ == nullptr) {
        return;
    }
    trayButton_->setText(menuSafe(presentation_.trayButtonText));
    // The icon is drawn in the palette's colour of this moment, so a later palette change shows
    // after the next call.
    trayButton_->setIcon(
        symbolIcon(presentation_.trayButtonSymbol, 16, Theme::primary(trayButton_->palette())));
}

// Leaves presentation_ and the button alone; their new look arrives through setTray. With two of
// three items in the tray, allInTray is false and addToTray is called for all three. Passing false
// means that refused protected items go unreported.
void SuggestionCard::trayClicked() {
    // The test as the button showed it decides: a full card empties, anything less completes.
    if (presentation_.allInTray) {
        for (FileNode* node : suggestion_.nodes) {
            actions_.removeFromTray(*node);
        }
    } else {
        for (FileNode* node : suggestion_.nodes) {
            actions_.addToTray(*node, false);
        }
    }
}

SuggestionsView::SuggestionsView(ToolActions& actions, QWidget* parent)
    : QScrollArea(parent), actions_(actions) {
    setObjectName(QStringLiteral("suggestionsView"));
    // Lets the content follow the width of the viewport, so the grid can change its columns;
    // horizontal scrolling is switched off below.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    new FocusOutline(*this);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // No data has been set yet, so this shows the "No suggestions" page until setData is called.
    rebuild();
}

void SuggestionsView::setData(std::vector<Suggestion> suggestions, std::vector<FileNode*> tray,
                              bool scanCoversHome) {
    // All three values are stored first, because rebuild reads them from the members.
    suggestions_ = std::move(suggestions);
    tray_ = std::move(tray);
    scanCoversHome_ = scanCoversHome;
    rebuild();
}

void SuggestionsView::setTray(std::vector<FileNode*> tray) {
    tray_ = std::move(tray);
    // One coverage is computed from the whole tray and shared by the cards, rather than one for
    // each.
    const TrayCoverage coverage(tray_);
    for (SuggestionCard* card : cards_) {
        card->setTray(coverage);
    }
}

void SuggestionsView::addAllSafe() {
    // The list is a separate vector that lives for the whole loop, so the loop does not depend on
    // suggestions_ staying unchanged while addToTray runs.
    for (FileNode* node : safeItemsToAdd(suggestions_)) {
        actions_.addToTray(*node, false);
    }
}

// cards_ holds plain pointers to widgets owned by the content through Qt's parent chain. It is
// cleared here because setWidget at the end deletes the old content, and the old cards with it.
void SuggestionsView::rebuild() {
    cards_.clear();
    const TrayCoverage coverage(tray_);
    // Used for the header total and the empty test; each card computes its own presentation from
    // the suggestion.
    const SuggestionsPresentation presentation = presentSuggestions(suggestions_, coverage);

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("suggestionsContent"));
    QVBoxLayout* column = toolScreenColumn(content);

    // Stays null when nothing is actionable, which leaves out both the total and the "Add All Safe
    // Items" button.
    QWidget* trailing = nullptr;
    if (presentation.reclaimText) {
        trailing = new QWidget;
        trailing->setObjectName(QStringLiteral("reclaimSummary"));
        auto* summary = new QVBoxLayout(trailing);
        summary->setContentsMargins(0, 0, 0, 0);
        summary->setSpacing(6);
        auto* total = new ToneLabel(*presentation.reclaimText, scaledFont(26, QFont::Bold),
                                    TextTone::primary, trailing);
        total->setObjectName(QStringLiteral("reclaimTotal"));
        summary->addWidget(total, 0, Qt::AlignRight);
        auto* addSafe = new QPushButton(menuSafe(uiText("Add All Safe Items")), trailing);
        addSafe->setObjectName(QStringLiteral("addAllSafe"));
        applyGlassProminentButtonStyle(addSafe);
        connect(addSafe, &QPushButton::clicked, this, [this] { addAllSafe(); });
        summary->addWidget(addSafe, 0, Qt::AlignRight);
    }
    column->addWidget(new ScreenHeader(
        "sparkles", Theme::hsb(0.83, 0.5, 0.92), uiText("Smart Suggestions"),
        uiText("Places that usually fill up with files that can be recreated or are no longer "
               "needed. Nothing is deleted until you confirm."),
        trailing, content));

    if (presentation.cards.empty()) {
        column->addWidget(contentUnavailable("sparkles", uiText("No suggestions"),
                                             noSuggestionsText(scanCoversHome_), 40, content));
    } else {
        auto* grid = new QWidget(content);
        grid->setObjectName(QStringLiteral("suggestionGrid"));
        auto* layout = new AdaptiveGridLayout(minimumCardWidth, gridSpacing, grid);
        // Children are clipped to their parent, so the grid keeps room at its edges for the
        // shadows of the outer cards.
        const QMargins room = cardShadowRoom().toMargins();
        layout->setContentsMargins(room);
        layout->setItemOutset(room);
        for (const Suggestion& suggestion : suggestions_) {
            // The card gets its own copy; suggestions_ stays complete for addAllSafe and the next
            // rebuild.
            auto* card = new SuggestionCard(suggestion, coverage, actions_, grid);
            cards_.push_back(card);
            layout->addWidget(card);
        }
        column->addWidget(grid);
    }
    // Takes up spare height, so short content stays at the top.
    column->addStretch(1);
    // Comes last, once the content has its layout. The scroll area takes ownership and deletes the
    // previous content.
    setWidget(content);
}

}  // namespace velmora
