/*
 * Draws one row and keeps its look in step with the tray, the pointer and the keyboard. The
 * constructor builds the labels once from the presentation, while applyPresentation refreshes what
 * changes later: the action button's icon and tooltip and the opacity of both buttons. Tray, hover
 * and focus changes all end in that method; hover and focus also ask for a repaint, because
 * paintEvent reads the same two members to draw the tint and the focus ring. A click goes to the
 * actions object and leaves the row as it is until setTray brings the new tray.
 */
#include "screens/insight_row.hpp"

#include <QContextMenuEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include "kit/display_text.hpp"
#include "kit/elided_label.hpp"
#include "kit/focus_ring.hpp"
#include "kit/kept_focus.hpp"
#include "kit/screen_widgets.hpp"
#include "kit/surface_style.hpp"
#include "kit/text_style.hpp"
#include "kit/theme.hpp"
#include "kit/verdict_style.hpp"
#include "screens/overview_actions.hpp"
#include "screens/screen_styles.hpp"
#include "screens/screen_text.hpp"

namespace velmora {

namespace {}  // namespace

// The presentation is built from the members, not the parameters, since the insight has been moved
// from by then; this relies on node_ and insight_ being declared before presentation_. The node
// and the actions are held by reference and must outlive the row.
InsightRow::InsightRow(FileNode& node, Insight insight, OverviewActions& actions,
                       std::span<FileNode* const> tray, QWidget* parent)
    : QWidget(parent),
      node_(node),
      insight_(std::move(insight)),
      actions_(actions),
      presentation_(presentInsightRow(node_, insight_, tray)) {
    setObjectName(QStringLiteral("insightRow"));
    setFocusKey(*this, QString::fromLatin1(node_.url()));
    setAttribute(Qt::WA_Hover);
    setToolTip(plainToolTip(presentation_.tooltip));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 7, 8, 7);
    row->setSpacing(10);

    const VerdictStyle verdict = verdictStyle(presentation_.verdict);
    const QFont callout = textFont(TextStyle::callout);
    auto* verdictIcon = new SymbolView(verdict.symbol, QFontInfo(callout).pixelSize() * 1.15, 18,
                                       TextTone::tinted, verdict.color, this);
    verdictIcon->setToolTip(plainToolTip(verdict.title));
    verdictIcon->setContentsMargins(0, 1, 0, 0);
    row->addWidget(verdictIcon, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* names = new QHBoxLayout;
    names->setSpacing(6);
    auto* title = new ElidedLabel(presentation_.title, Qt::ElideRight, this);
    title->setObjectName(QStringLiteral("rowTitle"));
    title->setFont(textFont(TextStyle::callout, QFont::Medium));
    // With stretch 0 here, the spare width goes to the second name, or to the empty stretch when
    // there is none, so the title stays at the left in both cases.
    names->addWidget(title, 0);
    if (presentation_.secondName) {
        auto* second = new ElidedLabel(*presentation_.secondName, Qt::ElideMiddle, this);
        second->setObjectName(QStringLiteral("rowName"));
        second->setFont(textFont(TextStyle::caption));
        second->setColor(Theme::tertiary(palette()));
        names->addWidget(second, 1);
    } else {
        names->addStretch(1);
    }
    texts->addLayout(names);
    auto* impact = new ClampedText(presentation_.impact, textFont(TextStyle::caption),
                                   TextTone::secondary, 3, QWIDGETSIZE_MAX, this);
    impact->setObjectName(QStringLiteral("rowImpact"));
    texts->addWidget(impact);
    row->addLayout(texts, 1);
    row->addSpacing(8);

    auto* size = new ToneLabel(presentation_.sizeText, callout, TextTone::secondary, this);
    size->setObjectName(QStringLiteral("rowSize"));
    // A fixed width keeps the size from being squeezed in a narrow row; the texts beside it, which
    // can elide or wrap, give way instead.
    size->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    row->addWidget(size, 0, Qt::AlignTop);

    auto* buttons = new QWidget(this);
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(2);
    mapButton_ = symbolButton("map", uiText("Show in Map"), buttons);
    mapButton_->setObjectName(QStringLiteral("showInMap"));
    connect(mapButton_, &QToolButton::clicked, this, [this] { actions_.showInMap(node_); });
    buttonRow->addWidget(mapButton_);
    actionButton_ = new QToolButton(buttons);
    actionButton_->setObjectName(QStringLiteral("rowAction"));
    actionButton_->setAutoRaise(true);
    actionButton_->setCursor(Qt::PointingHandCursor);
    actionButton_->setIconSize(QSize(18, 18));
    ringOnFocus(*actionButton_);
    connect(actionButton_, &QToolButton::clicked, this, [this] { actionClicked(); });
    buttonRow->addWidget(actionButton_);
    for (QToolButton* button : {mapButton_, actionButton_}) {
        // Strong focus lets both Tab and a click reach the buttons. The filter tells the row about
        // their focus changes, which Qt delivers to the buttons and not to their parent.
        button->setFocusPolicy(Qt::StrongFocus);
        button->installEventFilter(this);
    }
    // One effect on the shared container fades both buttons together. The container takes
    // ownership of it, so the member is only a way to reach it.
    buttonsOpacity_ = new QGraphicsOpacityEffect(buttons);
    buttons->setGraphicsEffect(buttonsOpacity_);
    row->addWidget(buttons, 0, Qt::AlignTop);

    // Has to come after the action button and the opacity effect exist, as it uses both; until
    // this call the action button has no icon or tooltip.
    applyPresentation();
}

// Only the action button and the opacity follow the new presentation; the labels keep the texts
// the constructor gave them.
void InsightRow::setTray(std::span<FileNode* const> tray) {
    presentation_ = presentInsightRow(node_, insight_, tray);
    applyPresentation();
}

double InsightRow::buttonsOpacity() const {
    return buttonsOpacity_->opacity();
}

std::array<QWidget*, 2> InsightRow::tabStops() const {
    return {mapButton_, actionButton_};
}

void InsightRow::applyPresentation() {
    const RowActionButton& button = presentation_.button;
    actionButton_->setToolTip(button.tooltip);
    actionButton_->setIcon(
        symbolIcon(button.symbol.toStdString(), 18,
                   button.tinted ? Theme::success() : Theme::secondary(palette())));
    // Keyboard focus counts as hover here. The buttons are at full opacity when the row is
    // hovered, holds focus or is in the tray, and at 0.45 otherwise.
    buttonsOpacity_->setOpacity(
        actionButtonsOpacity(hover_ || focusedButton_ != nullptr, presentation_.inTray));
}

// The cast below holds because the filter is installed on the two tool buttons alone; a watched
// object of another type would break it.
bool InsightRow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        auto* button = static_cast<QToolButton*>(watched);
        if (event->type() == QEvent::FocusIn) {
            // Focus out clears the member only if it still names the button that lost focus.
            // Moving from one button to the other thus ends with the new one recorded, whichever
            // event comes first.
            focusedButton_ = button;
        } else if (focusedButton_ == button) {
            focusedButton_ = nullptr;
        }
        applyPresentation();
        update();
    }
    // Passing on the base's answer lets the button handle the event too; returning true would
    // swallow it.
    return QWidget::eventFilter(watched, event);
}

// Follows the action stored with the button's look, so a click does what the icon and tooltip last
// announced.
void InsightRow::actionClicked() {
    switch (presentation_.button.action) {
        case RowAction::uninstall:
            actions_.showApp(node_.url());
            return;
        case RowAction::explainProtection:
            actions_.explainProtection(node_);
            return;
        case RowAction::tray:
            // The tray test as the row was last built decides, as the button showed it.
            if (presentation_.inTray) {
                actions_.removeFromTray(node_);
            } else {
                actions_.addToTray(node_, true);
            }
            return;
    }
}

void InsightRow::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    hover_ = true;
    applyPresentation();
    update();
}

void InsightRow::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    hover_ = false;
    applyPresentation();
    update();
}

void InsightRow::paintEvent(QPaintEvent*) {
    // At rest the row paints nothing of its own. Otherwise the hover tint goes down first, so that
    // the ring lies on top of it.
    if (!hover_ && focusedButton_ == nullptr) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (hover_) {
        painter.fillPath(surfacePath(QRectF(rect()), SurfaceShape::roundedRect(9)),
                         Theme::primary(palette(), 0.05));
    }
    if (focusedButton_ != nullptr) {
        // Around the button, beneath it: the style draws no ring on a flat tool button.
        const QRect button(focusedButton_->mapTo(this, QPoint(0, 0)), focusedButton_->size());
        // The ring is drawn one pixel inside the button's edges: a 24 by 24 button at (100, 7)
        // gives a 22 by 22 rectangle at (101, 8).
        paintFocusRing(painter, QRectF(button).adjusted(1, 1, -1, -1), 5, palette());
    }
}

void InsightRow::contextMenuEvent(QContextMenuEvent* event) {
    actions_.showItemMenu(node_, event->globalPos());
    // Accepting the event keeps Qt from offering the same right-click to the parent widgets.
    event->accept();
}

}  // namespace velmora
