/*
 * Lays out the welcome screen as one scrolling column and keeps its two changing parts, the volume
 * cards and the access hint, up to date. Volumes go from the view to the grid, which reuses or
 * creates a card for each and places it by the presenter's column rules; a click or key on a card
 * comes back through the function the grid bound to that volume. Card heights and column bounds
 * are measured from the desktop font at each call, so sizing, placing and painting must go through
 * the same helpers to agree. A changed access status replaces the hint's whole card.
 */
#include "onboarding/welcome_view.hpp"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "kit/display_text.hpp"
#include "kit/focus_outline.hpp"
#include "kit/focus_ring.hpp"
#include "kit/kept_focus.hpp"
#include "kit/motion.hpp"
#include "kit/plain_label.hpp"
#include "kit/ring_gauge.hpp"
#include "kit/surface_style.hpp"
#include "kit/symbol_table.hpp"
#include "kit/tab_order.hpp"
#include "kit/text_style.hpp"
#include "kit/theme.hpp"
#include "kit/tile_icon.hpp"
#include "onboarding/button_symbol.hpp"
#include "onboarding/marks.hpp"
#include "onboarding/welcome_presenter.hpp"

namespace velmora {
namespace {

constexpr double cardCornerRadius = 20;
// A card 320 points wide grows by 3.2 points on each side at full hover, within the 4 points
// `cardRoom` adds to the shadow's margins.
constexpr double hoverScale = 1.02;

// One line in `rect`, shrunk to `minimumScale` of its size before it is cut at the end.
void drawFittedText(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font,
                    double minimumScale) {
    // Text still too wide at the minimum scale is cut below, and the cut has to be measured with
    // the fitted font. A `minimumScale` of 1.0 means no shrinking, just the cut.
    const QFont fitted = fittedFont(font, text, rect.width(), minimumScale);
    painter.setFont(fitted);
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QFontMetricsF(fitted).elidedText(text, Qt::ElideRight, rect.width()));
}

// The heights of a card's three lines at the desktop's font, and of the three with their gaps.
struct CardLines {
    double name = QFontMetricsF(textFont(TextStyle::headline)).height();
    double freeText = QFontMetricsF(textFont(TextStyle::callout)).height();
    double scan = QFontMetricsF(textFont(TextStyle::caption, QFont::DemiBold)).height();
    // The two gaps of 5 are the same ones `parts` steps over between lines; if they differ, the
    // text block no longer sits centred in the card.
    double total() const { return name + 5 + freeText + 5 + scan; }
};

// The grid's bounds at the desktop's font.
WelcomeGridBounds gridBounds() {
    return welcomeGridBounds(fontScale(QGuiApplication::font()));
}

// Sizing and placing both come through here, so the height the grid reports and the rows it fills
// rest on the same column count.
WelcomeGrid gridFor(double width, std::size_t cards) {
    return welcomeGrid(width, fontScale(QGuiApplication::font()), cards);
}

// The shadow and the hover scale reach past the card; the widget reserves room for both.
QMarginsF cardRoom() {
    const QMarginsF shadow = cardShadowRoom();
    return shadow + QMarginsF(4, 4, 4, 4);
}

QWidget* featureCard(const WelcomeFeature& feature) {
    auto* card = new Card(18, 16);
    auto* layout = card->contentLayout();
    layout->setSpacing(10);
    layout->addWidget(
        new TileIcon(std::string(feature.symbol),
                     Theme::hsb(feature.tint.hue, feature.tint.saturation, feature.tint.brightness),
                     34),
        0, Qt::AlignLeft);
    layout->addWidget(plainLabel(uiText(feature.title), textFont(TextStyle::headline)));
    auto* text = plainLabel(uiText(feature.text), textFont(TextStyle::callout));
    text->setWordWrap(true);
    setTextColor(text, Theme::secondary(text->palette()));
    layout->addWidget(text);
    // Takes up any spare height, so the icon and texts stay at the top when the card is taller
    // than they need.
    layout->addStretch(1);
    return card;
}

// `widget` centred in a row, as wide as the row allows up to its maximum width.
QHBoxLayout* centredRow(QWidget* widget) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    // With 1000 against 1 on each side the widget takes nearly all the spare width until it
    // reaches its maximum; from there the two stretches split the rest. A widget capped at 820 in
    // a row of 900 ends up with 40 points on either side.
    row->addWidget(widget, 1000);
    row->addStretch(1);
    return row;
}

}  // namespace

VolumeCard::VolumeCard(VolumeInfo volume, std::function<void()> action, QWidget* parent)
    : QWidget(parent), volume_(std::move(volume)), action_(std::move(action)) {
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    // A card is a button: Tab reaches it and Return or Space scans its volume.
    setFocusPolicy(Qt::StrongFocus);
    setToolTip(plainToolTip(displayLine(volume_.url)));
    setFocusKey(*this, QString::fromLatin1(volume_.url));
}

// Renews a card in place, so its hover and focus carry on. The focus key from the constructor is
// left as it is, which holds because the grid calls this only for a volume with the same url.
void VolumeCard::setVolume(VolumeInfo volume, std::function<void()> action) {
    volume_ = std::move(volume);
    action_ = std::move(action);
    setToolTip(plainToolTip(displayLine(volume_.url)));
    update();
}

// The height of the card itself, without the room for its shadow. Text lines of 20, 16 and 14
// points make 60 with their gaps, so the 62-point ring decides and the card is 94 high; a larger
// font lets the text decide instead.
double VolumeCard::cardHeight() {
    return 2 * volumeCardPadding + std::max(volumeCardGauge, CardLines().total());
}

// Unlike `cardHeight`, this includes the room around the card. The grid does not use it: it sets
// each card's geometry itself.
QSize VolumeCard::sizeHint() const {
    const QMarginsF room = cardRoom();
    return QSize(static_cast<int>(280 + room.left() + room.right()),
                 static_cast<int>(std::ceil(cardHeight() + room.top() + room.bottom())));
}

void VolumeCard::setHovering(bool hovering) {
    // Pointer and focus events often ask for the state the card already has; returning here avoids
    // starting the spring again.
    if (hovering == hovering_) {
        return;
    }
    hovering_ = hovering;
    // The spring is given the current `hover_` as its start, so a pointer that leaves halfway
    // through turns the card back from where it is instead of from full hover.
    animateSpring(this, "hover", Spring{0.2, 0.85}, hover_, hovering ? 1.0 : 0.0,
                  [this](const QVariant& value) {
                      hover_ = value.toDouble();
                      update();
                  });
}

void VolumeCard::enterEvent(QEnterEvent* event) {
    setHovering(true);
    QWidget::enterEvent(event);
}

void VolumeCard::leaveEvent(QEvent* event) {
    // A focused card stays lit when the pointer goes. `focusOutEvent` makes the opposite check, so
    // the hover ends once both the pointer and the focus have left.
    setHovering(hasFocus());
    QWidget::leaveEvent(event);
}

void VolumeCard::mouseReleaseEvent(QMouseEvent* event) {
    const QRectF card = QRectF(rect()).marginsRemoved(cardRoom());
    // Qt sends the release to the widget that was pressed, wherever the pointer is by then, so the
    // position is tested: dragging off the card before letting go does not scan. The test uses the
    // card without its shadow room, since that margin is not part of the button.
    if (event->button() == Qt::LeftButton && card.contains(event->position()) && action_) {
        action_();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void VolumeCard::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && action_) {
        action_();
        return;
    }
    // Other keys go to the base class, which lets them travel on to the parent widgets.
    QWidget::keyPressEvent(event);
}

// The keyboard's card shows "Scan" as the pointer's does.
void VolumeCard::focusInEvent(QFocusEvent* event) {
    setHovering(true);
    QWidget::focusInEvent(event);
}

void VolumeCard::focusOutEvent(QFocusEvent* event) {
    // Losing the focus with the pointer still over the card leaves it lit.
    setHovering(underMouse());
    QWidget::focusOutEvent(event);
}

// Divides the card into the ring on the left and three text lines beside it, both centred
// vertically. The rectangles are for the card at rest; the hover scale comes from the painter. In
// a card 250 points wide the inside is 218, the ring and its gap take 78, and 140 are left for the
// texts.
VolumeCard::Parts VolumeCard::parts() const {
    const QRectF card = QRectF(rect()).marginsRemoved(cardRoom());
    const QRectF inner = card.marginsRemoved(
        QMarginsF(volumeCardPadding, volumeCardPadding, volumeCardPadding, volumeCardPadding));
    Parts parts;
    parts.gauge = QRectF(inner.left(), inner.center().y() - volumeCardGauge / 2, volumeCardGauge,
                         volumeCardGauge);

    const CardLines lines;
    const double left = parts.gauge.right() + volumeCardGaugeGap;
    // A card too narrow for any text yields a width of 0 rather than a negative one.
    const double width = std::max(inner.right() - left, 0.0);
    double y = inner.center().y() - lines.total() / 2;

    // The symbol's side follows the name's line height. With a 20-point line it is 18 wide, and
    // the name starts 18 + 6 = 24 points to the right of the lines below it.
    const double symbolSize = lines.name * 0.9;
    parts.symbol = QRectF(left, y, symbolSize, lines.name);
    const double nameLeft = left + symbolSize + 6;
    parts.name = QRectF(nameLeft, y, std::max(inner.right() - nameLeft, 0.0), lines.name);
    y += lines.name + 5;
    parts.freeText = QRectF(left, y, width, lines.freeText);
    y += lines.freeText + 5;
    parts.scan = QRectF(left, y, width, lines.scan);
    return parts;
}

void VolumeCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF card = QRectF(rect()).marginsRemoved(cardRoom());
    const double scale = 1 + (hoverScale - 1) * hover_;
    // The last call applies first: a point is moved so the card's centre is the origin, scaled
    // there, then moved back. Without the two moves the card would grow away from the widget's
    // top-left corner instead of evenly.
    painter.translate(card.center());
    painter.scale(scale, scale);
    painter.translate(-card.center());
    paintCard(painter, card, cardCornerRadius, palette());
    if (hasFocus()) {
        paintFocusRing(painter, card, cardCornerRadius, palette());
    }

    const VolumeCardContent content = volumeCardContent(volume_);
    const Parts at = parts();
    RingGauge::paint(painter, at.gauge, content.usedFraction, 7, true, palette(),
                     Theme::primary(palette()));
    drawSymbol(painter, at.symbol, content.symbol, at.symbol.width(), Theme::accent(palette()));
    painter.setPen(Theme::primary(palette()));
    drawFittedText(painter, at.name, displayLine(content.name), textFont(TextStyle::headline), 1.0);
    painter.setPen(Theme::secondary(palette()));
    drawFittedText(painter, at.freeText, QString::fromStdString(content.freeText),
                   textFont(TextStyle::callout), 0.85);
    // "Scan" always takes its place, so the card keeps its height; only its opacity follows
    // the hover.
    painter.setPen(Theme::withOpacity(Theme::accent(palette()), hover_));
    drawFittedText(painter, at.scan, uiText("Scan"), textFont(TextStyle::caption, QFont::DemiBold),
                   1.0);
}

VolumeGrid::VolumeGrid(QWidget* parent) : QWidget(parent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Makes layouts ask `heightForWidth`. Otherwise they would go by the hint's height, which is
    // worked out for the widest grid and too low once a narrower one needs more rows.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void VolumeGrid::setVolumes(const std::vector<VolumeInfo>& volumes,
                            const std::function<void(const VolumeInfo&)>& action) {
    // A volume still mounted keeps its card (and the pointer's hover over it); a card whose volume
    // went is deleted once the event that may have come from it is over.
    std::vector<VolumeCard*> shown;
    for (const VolumeInfo& volume : volumes) {
        // Each card gets its own copy of the volume and the function, so neither depends on the
        // caller's arguments after this call. An empty function gives a card that does nothing
        // when pressed.
        const auto act = [action, volume] { action ? action(volume) : void(); };
        const auto kept = std::find_if(cards_.begin(), cards_.end(), [&](const VolumeCard* card) {
            return card->volume().url == volume.url;
        });
        if (kept != cards_.end()) {
            (*kept)->setVolume(volume, act);
            shown.push_back(*kept);
            // A reused card is taken out of `cards_`, so whatever remains after the loop belongs
            // to volumes that have gone. It also means that a second entry with the same url gets
            // a card of its own.
            cards_.erase(kept);
            continue;
        }
        auto* card = new VolumeCard(volume, act, this);
        // A child created after its parent is on screen stays hidden until it is shown.
        card->show();
        shown.push_back(card);
    }
    for (VolumeCard* gone : cards_) {
        gone->hide();
        gone->deleteLater();
    }
    cards_ = std::move(shown);
    // The grid's own size may not change, and then no resize event would place the cards.
    // `updateGeometry` follows because a different number of cards can need another height.
    placeCards();
    updateGeometry();
}

// The columns that fit the current width, which may be more than the cards fill; placing uses
// `shownColumns`.
int VolumeGrid::columns() const {
    return gridFor(width(), cards_.size()).columns;
}

int VolumeGrid::heightForWidth(int width) const {
    // Without this an empty grid would still claim the shadow room, less one gap.
    if (cards_.empty()) {
        return 0;
    }
    const int columns = gridFor(width, cards_.size()).shownColumns;
    // Rounds up, so a partly filled row counts in full: four cards in three columns give (4 + 3 -
    // 1) / 3 = 2 rows.
    const int rows = (static_cast<int>(cards_.size()) + columns - 1) / columns;
    return static_cast<int>(std::ceil(rows * VolumeCard::cardHeight() +
                                      (rows - 1) * welcomeGridSpacing + cardRoom().top() +
                                      cardRoom().bottom()));
}

QSize VolumeGrid::sizeHint() const {
    // Hints at the widest grid; the layout then asks for the height at the width it really gives.
    const int width = static_cast<int>(gridBounds().maxWidth);
    return QSize(width, heightForWidth(width));
}

void VolumeGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeCards();
}

void VolumeGrid::placeCards() {
    const WelcomeGrid grid = gridFor(width(), cards_.size());
    const QMarginsF room = cardRoom();
    const double rowWidth =
        grid.shownColumns * grid.columnWidth + (grid.shownColumns - 1) * welcomeGridSpacing;
    // Centres the row when capped columns leave width over. Two cards in 820 points take 2 × 320 +
    // 16 = 656, so the first starts at 82. A last row with fewer cards starts at the same left
    // edge.
    const double left = (width() - rowWidth) / 2;
    const double height = VolumeCard::cardHeight();
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        // Cards fill row by row in the order of `cards_`: in three columns, the card at index 3
        // goes to column 0 of row 1.
        const int column = static_cast<int>(i) % grid.shownColumns;
        const int row = static_cast<int>(i) / grid.shownColumns;
        const QRectF card(left + column * (grid.columnWidth + welcomeGridSpacing),
                          room.top() + row * (height + welcomeGridSpacing), grid.columnWidth,
                          height);
        // The rectangle so far is the visible card; its widget is larger by the room on each side,
        // so neighbouring widgets reach into the gaps and may overlap there. Rounding goes
        // outward, so the widget never comes out smaller than the card and its room.
        cards_[i]->setGeometry(card.marginsAdded(room).toAlignedRect());
    }
}

FullDiskAccessHint::FullDiskAccessHint(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Needed here because `setDiskAccess` returns early for an unchanged status: if the first
    // status set equals the initial one, nothing else would build the card.
    rebuild();
}

void FullDiskAccessHint::setDiskAccess(Permissions::Status access) {
    // Repeated reports of the same status keep the card, and with it the button and any focus on
    // it.
    if (access == access_) {
        return;
    }
    access_ = access;
    rebuild();
}

void FullDiskAccessHint::rebuild() {
    if (card_ != nullptr) {
        // The old card leaves the layout first so it takes no space beside the new one. Its
        // deletion waits for the event loop, as this may run inside a click on that card's own
        // button.
        layout()->removeWidget(card_);
        card_->hide();
        card_->deleteLater();
    }
    // The old button goes with its card, and the confirmation has none, so the pointer stays null
    // unless the prompt creates one below.
    button_ = nullptr;
    const AccessHintContent content = accessHintContent(access_);
    auto* card = new Card(16, 14, this);
    auto* row = new QHBoxLayout;
    row->setSpacing(14);
    card->contentLayout()->addLayout(row);
    const QColor tint = content.granted ? Theme::success() : Theme::hsb(0.6, 0.55, 0.9);
    row->addWidget(new TileIcon(std::string(content.symbol), tint, 30), 0, Qt::AlignVCenter);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    if (content.granted) {
        column->addWidget(
            plainLabel(uiText(content.title), textFont(TextStyle::callout, QFont::DemiBold)));
        auto* detail = plainLabel(uiText(content.detail), textFont(TextStyle::callout));
        setTextColor(detail, Theme::secondary(detail->palette()));
        column->addWidget(detail);
    } else {
        auto* prompt = plainLabel(uiText(content.title), textFont(TextStyle::callout));
        prompt->setWordWrap(true);
        column->addWidget(prompt);
    }
    row->addLayout(column, 1);
    if (content.offersSetUp) {
        button_ = new QPushButton(menuSafe(uiText("Set Up Access…")));
        applyGlassButtonStyle(button_);
        // `setUp_` is looked up at the click, not copied, so an action set after this card was
        // built still works; the constructor builds the first card before any action can be set.
        connect(button_, &QPushButton::clicked, this, [this] {
            if (setUp_) {
                setUp_();
            }
        });
        row->addWidget(button_, 0, Qt::AlignVCenter);
    }
    card_ = card;
    layout()->addWidget(card);
}

// Builds the screen's fixed parts once, from top to bottom. The grid starts without cards and the
// hint with its initial status; `setVolumes` and `setDiskAccess` fill them in later. Widgets made
// without a parent here get one through the layouts.
WelcomeView::WelcomeView(WelcomeActions actions, QWidget* parent, Clock clock)
    : QScrollArea(parent), actions_(std::move(actions)) {
    // The content follows the viewport's width, so with the horizontal bar off a narrow window
    // gives the grid fewer columns instead of sideways scrolling.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    new FocusOutline(*this);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setSpacing(34);
    column->setContentsMargins(32, 12, 32, 36);

    auto* heroBlock = new QVBoxLayout;
    heroBlock->setSpacing(18);
    hero_ = new SolarSystemHero(true, std::nullopt, nullptr, std::move(clock));
    hero_->setFixedHeight(300);
    hero_->setMaximumWidth(980);
    hero_->setRadialFade(260, 520);
    heroBlock->addLayout(centredRow(hero_));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(10);
    auto* headline = plainLabel(uiText("See where your space went"), scaledFont(34, QFont::Bold));
    headline->setAlignment(Qt::AlignHCenter);
    headline->setWordWrap(true);
    texts->addWidget(headline);
    auto* subtitle = plainLabel(
        uiText("Scan a disk to explore everything in an interactive map and free up space "
               "safely."),
        textFont(TextStyle::title3));
    subtitle->setAlignment(Qt::AlignHCenter);
    subtitle->setWordWrap(true);
    subtitle->setMaximumWidth(520);
    setTextColor(subtitle, Theme::secondary(subtitle->palette()));
    texts->addLayout(centredRow(subtitle));
    heroBlock->addLayout(texts);
    column->addLayout(heroBlock);

    // The feature cards line up with the volume cards: one width for both rows.
    const int gridWidth = static_cast<int>(gridBounds().maxWidth);
    grid_ = new VolumeGrid;
    grid_->setMaximumWidth(gridWidth);
    column->addLayout(centredRow(grid_));

    chooseFolder_ = new QPushButton(menuSafe(uiText("Choose a Folder…")));
    applyGlassProminentButtonStyle(chooseFolder_, true);
    setButtonSymbol(chooseFolder_, "folder.badge.plus", true);
    connect(chooseFolder_, &QPushButton::clicked, this, [this] {
        if (actions_.chooseFolder) {
            actions_.chooseFolder();
        }
    });
    column->addWidget(chooseFolder_, 0, Qt::AlignHCenter);

    auto* features = new QWidget;
    features->setMaximumWidth(gridWidth);
    auto* featureRow = new QHBoxLayout(features);
    featureRow->setContentsMargins(0, 0, 0, 0);
    featureRow->setSpacing(16);
    for (const WelcomeFeature& feature : welcomeFeatures()) {
        // Equal stretch factors divide spare width evenly among the feature cards.
        featureRow->addWidget(featureCard(feature), 1);
    }
    column->addLayout(centredRow(features));

    hint_ = new FullDiskAccessHint;
    hint_->setMaximumWidth(620);
    hint_->setSetUpAction([this] {
        if (actions_.setUpAccess) {
            actions_.setUpAccess();
        }
    });
    column->addLayout(centredRow(hint_));
    // Spare height in a tall window collects below the hint rather than between the blocks.
    column->addStretch(1);

    // Comes after the layout is filled: Qt wants the content's layout in place when the scroll
    // area takes the widget over, and from then on the area owns it.
    setWidget(content);
    // The screen lies on the window's own backdrop.
    viewport()->setAutoFillBackground(false);
}

void WelcomeView::setVolumes(const std::vector<VolumeInfo>& volumes) {
    // The grid has to be updated first, as the loop below walks its new cards.
    grid_->setVolumes(volumes, actions_.scanVolume);
    // Cards are made after the controls below them and would come last in Tab order: they come
    // first on the screen, in their order, then "Choose a Folder…".
    QWidget* previous = this;
    // The whole chain is set again each time, because kept cards may have changed places. For
    // cards A and B it runs view, A, B, then the folder button; with no cards the button follows
    // the view directly.
    for (VolumeCard* card : grid_->cards()) {
        tabAfter(*previous, *card);
        previous = card;
    }
    tabAfter(*previous, *chooseFolder_);
}

void WelcomeView::setDiskAccess(Permissions::Status access) {
    hint_->setDiskAccess(access);
}

}  // namespace velmora
