/*
 * Builds the duplicates screen as a scroll area whose content is a header and, below it, nothing,
 * a progress card, an empty notice or a list of group cards. setData() rebuilds that content,
 * except from one progress report to the next; setTray() keeps the widgets and passes the new
 * coverage down through cards to rows. Cards are made in batches as the view nears the end of the
 * list, so cards_ matches the first groups of groups_. A click on a row's buttons only calls
 * ToolActions; the row's look changes when setInTray() and setKept() are called.
 */
#include "screens/duplicates_view.hpp"

#include <algorithm>

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "kit/display_text.hpp"
#include "kit/elided_label.hpp"
#include "kit/focus_outline.hpp"
#include "kit/focus_ring.hpp"
#include "kit/kept_focus.hpp"
#include "kit/screen_header.hpp"
#include "kit/screen_widgets.hpp"
#include "kit/text_style.hpp"
#include "kit/theme.hpp"
#include "kit/tile_icon.hpp"
#include "kit/tray_button.hpp"
#include "screens/tool_actions.hpp"

namespace velmora {

namespace {

// The "Keep" capsule of the newest copy.
class KeepBadge : public QLabel {
  public:
    explicit KeepBadge(QWidget* parent) : QLabel(uiText("Keep"), parent) {
        setObjectName(QStringLiteral("keepBadge"));
        setTextFormat(Qt::PlainText);
        setFont(scaledFont(10, QFont::Bold));
        // The margins keep the text clear of the capsule's round ends, since the capsule fills the
        // whole label. The fixed size policy below stops a layout from stretching it.
        setContentsMargins(6, 2, 6, 2);
        QPalette colors = palette();
        colors.setColor(QPalette::WindowText, Theme::success());
        setPalette(colors);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(surfacePath(QRectF(rect()), SurfaceShape::capsule()),
                         Theme::withOpacity(Theme::success(), 0.14));
        // Qt allows one active painter per widget, so this one must end before QLabel opens its
        // own to draw the text over the capsule.
        painter.end();
        QLabel::paintEvent(event);
    }
};

// The widest the note in place of "Select Extra Copies" grows before it wraps.
constexpr int noteWidth = 260;

QToolButton* iconButton(const char* name, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setIconSize(QSize(20, 20));
    ringOnFocus(*button);
    return button;
}

}  // namespace

CopyRow::CopyRow(CopyRowPresentation presentation, ToolActions& actions, QWidget* parent)
    : QWidget(parent), presentation_(std::move(presentation)), actions_(actions) {
    setObjectName(QStringLiteral("copyRow"));
    // The path stays the same when rebuild() replaces this row with a new widget for the same
    // file, so it can serve as a key where the widget's address could not.
    setFocusKey(*this, presentation_.path);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 7, 10, 7);
    row->setSpacing(10);
    // Every row gets a badge, hidden where it doesn't apply, because setKept() may move the mark
    // to another copy while the rows stay.
    keepBadge_ = new KeepBadge(this);
    keepBadge_->setVisible(presentation_.isKept);
    row->addWidget(keepBadge_);
    // The copy's own name over its folder: copies in one folder differ only by name, and the
    // user must be able to tell which one is kept.
    auto* texts = new QVBoxLayout();
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(1);
    // Cut in the middle, a long name keeps its beginning and its end, where copies named like
    // "report (1).pdf" and "report (2).pdf" differ.
    name_ = new ElidedLabel(presentation_.name, Qt::ElideMiddle, this);
    name_->setObjectName(QStringLiteral("copyName"));
    name_->setToolTip(plainToolTip(presentation_.path));
    texts->addWidget(name_);
    location_ = new ElidedLabel(presentation_.location, Qt::ElideLeft, this);
    location_->setObjectName(QStringLiteral("copyLocation"));
    location_->setToolTip(plainToolTip(presentation_.path));
    location_->setFont(textFont(TextStyle::caption));
    location_->setColor(Theme::secondary(palette()));
    texts->addWidget(location_);
    // The names take all the spare width, which pushes the size, the date and the buttons to the
    // trailing edge and lines them up across rows.
    row->addLayout(texts, 1);
    if (presentation_.sizeText) {
        auto* size = new ToneLabel(*presentation_.sizeText, textFont(TextStyle::caption),
                                   TextTone::secondary, this);
        size->setObjectName(QStringLiteral("copySize"));
        row->addWidget(size);
    }
    if (presentation_.dateText) {
        auto* date = new ToneLabel(*presentation_.dateText, textFont(TextStyle::caption),
                                   TextTone::secondary, this);
        date->setObjectName(QStringLiteral("copyDate"));
        row->addWidget(date);
    }
    QToolButton* reveal = iconButton("revealCopy", this);
    reveal->setToolTip(uiText("Show in Folder"));
    reveal->setIcon(symbolIcon("magnifyingglass.circle", 20, Theme::secondary(palette())));
    // The node is looked up at the click, not copied now, so it has to live as long as the row.
    // With the row as context object, the connection ends when the row is destroyed.
    connect(reveal, &QToolButton::clicked, this,
            [this] { actions_.revealItem(presentation_.file->url()); });
    row->addWidget(reveal);
    trayButton_ = iconButton("copyTray", this);
    // The state is read at the click, so this one connection both adds and removes. The row
    // doesn't flip itself here: inTray stays as it is until setInTray() is called with the new
    // tray.
    connect(trayButton_, &QToolButton::clicked, this, [this] {
        if (presentation_.inTray) {
            actions_.removeFromTray(*presentation_.file);
        } else {
            actions_.addToTray(*presentation_.file, true);
        }
    });
    row->addWidget(trayButton_);
    // Comes last because it needs both name_ and trayButton_ to exist.
    applyTray();
}

void CopyRow::setInTray(bool inTray) {
    // A tray change reaches every row of every card made so far, and most of the work here is
    // making an icon again, so a row whose state is the same stops at once.
    if (inTray == presentation_.inTray) {
        return;
    }
    presentation_.inTray = inTray;
    // The symbol and tooltip in presentation_ have to follow inTray before applyTray() runs, as it
    // reads them from there.
    const TrayButtonLook look = trayButtonLook(inTray);
    presentation_.traySymbol = look.symbol;
    presentation_.trayTooltip = look.toolTip;
    applyTray();
}

void CopyRow::setKept(bool kept) {
    presentation_.isKept = kept;
    keepBadge_->setVisible(kept);
}

// Carries over to the widgets whatever depends on inTray: strike-through, name colour, tooltip and
// icon. The constructor and setInTray() share it, so a new row and a changed one look the same.
void CopyRow::applyTray() {
    QFont font = textFont(TextStyle::callout);
    font.setStrikeOut(presentation_.inTray);
    name_->setFont(font);
    name_->setColor(presentation_.inTray ? Theme::secondary(palette()) : Theme::primary(palette()));
    trayButton_->setToolTip(presentation_.trayTooltip);
    trayButton_->setIcon(symbolIcon(presentation_.traySymbol, 20,
                                    trayButtonLook(presentation_.inTray).color(palette())));
}

// Qt paints a widget before its children, so this faint backdrop ends up beneath the labels and
// buttons.
void CopyRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(surfacePath(QRectF(rect()), SurfaceShape::roundedRect(9)),
                     Theme::primary(palette(), 0.035));
}

void CopyRow::contextMenuEvent(QContextMenuEvent* event) {
    actions_.showItemMenu(*presentation_.file, event->globalPos());
    // Accepting the event keeps it from travelling on to the card and the scroll area.
    event->accept();
}

DuplicateGroupCard::DuplicateGroupCard(const DuplicateGroup& group, const TrayCoverage& tray,
                                       ToolActions& actions, OwnCopyTest isOwnCopy, QWidget* parent)
    : Card(16, 14, parent), group_(group), isOwnCopy_(std::move(isOwnCopy)) {
    setObjectName(QStringLiteral("duplicateGroup"));
    setFocusKey(*this, QString::fromStdString(group.id));
    // Uses the member, not the parameter: isOwnCopy was moved from in the initializer list and may
    // be empty by now, which would count every copy as the user's own.
    const DuplicateGroupPresentation card = presentDuplicateGroup(group, tray, {}, {}, isOwnCopy_);
    QVBoxLayout* column = contentLayout();
    column->setSpacing(10);
    // Without rows the presentation has no name, symbol or tint either, so there is no title to
    // build.
    if (!card.rows.empty()) {
        auto* title = new QHBoxLayout;
        title->setSpacing(12);
        title->addWidget(new TileIcon(card.symbol, card.tint, 34, this));
        auto* names = new QVBoxLayout;
        names->setSpacing(2);
        auto* name = new ElidedLabel(card.name, Qt::ElideMiddle, this);
        name->setObjectName(QStringLiteral("groupName"));
        name->setFont(textFont(TextStyle::headline));
        names->addWidget(name);
        auto* copies =
            new ToneLabel(card.copiesText, textFont(TextStyle::caption), TextTone::secondary, this);
        copies->setObjectName(QStringLiteral("groupCopies"));
        names->addWidget(copies);
        title->addLayout(names, 1);
        auto* wasted = new ToneLabel(card.wastedText, textFont(TextStyle::title3, QFont::Bold),
                                     TextTone::primary, this);
        wasted->setObjectName(QStringLiteral("groupWasted"));
        title->addWidget(wasted);
        column->addLayout(title);
    }
    auto* rows = new QVBoxLayout;
    rows->setSpacing(2);
    for (const CopyRowPresentation& presentation : card.rows) {
        auto* row = new CopyRow(presentation, actions, this);
        // Kept for setTray() to reach; the rows are children of the card and are deleted with it.
        rows_.push_back(row);
        rows->addWidget(row);
    }
    column->addLayout(rows);
}

void DuplicateGroupCard::setTray(const TrayCoverage& tray) {
    // Asked again on each change, as the tray's coverage helps decide which copy is kept. Every
    // row is then told, so the old mark goes out in the same pass that sets the new one.
    const FileNode* kept = keptCopy(group_, tray, isOwnCopy_);
    for (CopyRow* row : rows_) {
        row->setInTray(tray.covers(*row->presentation().file));
        row->setKept(row->presentation().file == kept);
    }
}

DuplicatesView::DuplicatesView(ToolActions& actions, QWidget* parent)
    : QScrollArea(parent), actions_(actions) {
    setObjectName(QStringLiteral("duplicatesView"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    new FocusOutline(*this);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Scrolling changes the value; new cards, a rebuild or a resize can change the range.
    // Listening to both lets a batch that is too short for the view bring in the next one without
    // any scrolling.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { fillView(); });
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { fillView(); });
    rebuild();
}

void DuplicatesView::setData(AppModelTypes::DuplicateState state,
                             std::vector<DuplicateGroup> groups, std::vector<FileNode*> tray,
                             OwnCopyTest isOwnCopy) {
    isOwnCopy_ = std::move(isOwnCopy);
    // Must be worked out before state_ is overwritten, since it asks whether the old and the new
    // state are both running. The test of progress_ makes sure there is a bar to move; otherwise
    // the screen is rebuilt.
    const bool progressOnly = state.isRunning() && state_.isRunning() && progress_ != nullptr;
    state_ = state;
    groups_ = std::move(groups);
    tray_ = std::move(tray);
    if (progressOnly) {
        // A progress report moves the bar and its text; nothing else is made again.
        presentation_ = presentDuplicates(state_, groups_);
        // The bar runs from 0 to 1000, so it moves in tenths of a percent: a fraction of 0.4237
        // becomes 423.7 and is rounded to 424.
        progress_->setValue(static_cast<int>(std::lround(presentation_.fraction * 1000)));
        progressText_->setText(presentation_.progressText);
        return;
    }
    rebuild();
}

void DuplicatesView::setTray(std::vector<FileNode*> tray) {
    // Stored before anything else, because addCards() and applyExtraCopiesOffer() read tray_.
    // Groups without a card yet need no update: their cards are built with the tray of that
    // moment.
    tray_ = std::move(tray);
    const TrayCoverage coverage(tray_);
    for (DuplicateGroupCard* card : cards_) {
        card->setTray(coverage);
    }
    applyExtraCopiesOffer();
}

// Reads presentation_, so rebuild() has to refresh that first. Only the summary case sets
// selectExtraCopies_ and extraCopiesNote_; in the others they stay null.
QWidget* DuplicatesView::headerTrailing() {
    auto* trailing = new QWidget;
    trailing->setObjectName(QStringLiteral("duplicatesTrailing"));
    auto* column = new QVBoxLayout(trailing);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    const auto button = [trailing](const QString& text, const char* name) {
        auto* made = new QPushButton(menuSafe(text), trailing);
        made->setObjectName(QString::fromLatin1(name));
        return made;
    };
    switch (presentation_.trailing) {
        case DuplicatesTrailing::findDuplicates: {
            QPushButton* find = button(uiText("Find Duplicates"), "findDuplicates");
            applyGlassProminentButtonStyle(find, true);
            find->setIcon(
                symbolIcon("magnifyingglass", 16, find->palette().color(QPalette::ButtonText)));
            connect(find, &QPushButton::clicked, this, [this] { actions_.startDuplicateSearch(); });
            column->addWidget(find, 0, Qt::AlignRight);
            break;
        }
        case DuplicatesTrailing::cancel: {
            QPushButton* cancel = button(uiText("Cancel"), "cancelDuplicates");
            applyGlassButtonStyle(cancel);
            connect(cancel, &QPushButton::clicked, this, [this] { actions_.cancelDuplicates(); });
            column->addWidget(cancel, 0, Qt::AlignRight);
            break;
        }
        case DuplicatesTrailing::wastedSummary: {
            auto* wasted = new ToneLabel(presentation_.wastedText, scaledFont(24, QFont::Bold),
                                         TextTone::primary, trailing);
            wasted->setObjectName(QStringLiteral("totalWasted"));
            column->addWidget(wasted, 0, Qt::AlignRight);
            QPushButton* select = button(uiText("Select Extra Copies"), "selectExtraCopies");
            select->setToolTip(
                uiText("Keeps the newest copy of each file and adds the others to Cleanup"));
            applyGlassProminentButtonStyle(select);
            connect(select, &QPushButton::clicked, this, [this] { actions_.selectExtraCopies(); });
            column->addWidget(select, 0, Qt::AlignRight);
            selectExtraCopies_ = select;
            // Made empty next to the button; applyExtraCopiesOffer() fills it and then shows one
            // of the two.
            extraCopiesNote_ = new ToneLabel(QString(), textFont(TextStyle::caption),
                                             TextTone::secondary, trailing);
            extraCopiesNote_->setObjectName(QStringLiteral("extraCopiesNote"));
            extraCopiesNote_->setWordWrap(true);
            extraCopiesNote_->setAlignment(Qt::AlignRight);
            extraCopiesNote_->setFixedWidth(noteWidth);
            column->addWidget(extraCopiesNote_, 0, Qt::AlignRight);
            break;
        }
        case DuplicatesTrailing::searchAgain: {
            QPushButton* again = button(uiText("Search Again"), "searchAgain");
            applyGlassButtonStyle(again);
            again->setIcon(symbolIcon("arrow.clockwise", 16, Theme::primary(again->palette())));
            connect(again, &QPushButton::clicked, this,
                    [this] { actions_.startDuplicateSearch(); });
            column->addWidget(again, 0, Qt::AlignRight);
            break;
        }
    }
    return trailing;
}

void DuplicatesView::applyExtraCopiesOffer() {
    // Null whenever the header shows something other than the summary, and then there is no offer
    // to update.
    if (selectExtraCopies_ == nullptr) {
        return;
    }
    const QString note =
        extraCopiesNote(extraCopiesOffer(groups_, TrayCoverage(tray_), isOwnCopy_));
    // Button and note hang on the same text, so exactly one of them is shown.
    selectExtraCopies_->setVisible(note.isEmpty());
    // The text goes in before the height is set, because heightForWidth() measures the text the
    // label holds at that time.
    extraCopiesNote_->setText(note);
    // The header gives its trailing side no more height than asked: every line of the note.
    // An empty label has no height for a width (Qt answers -1).
    extraCopiesNote_->setFixedHeight(std::max(0, extraCopiesNote_->heightForWidth(noteWidth)));
    extraCopiesNote_->setVisible(!note.isEmpty());
}

void DuplicatesView::rebuild() {
    // These pointers lead into the old content, which setWidget() deletes at the end. They are
    // dropped first so that no later call reaches a deleted widget, and because addCards() counts
    // on from cards_.size(): an uncleared list would make it skip the first groups.
    cards_.clear();
    list_ = nullptr;
    progress_ = nullptr;
    progressText_ = nullptr;
    selectExtraCopies_ = nullptr;
    extraCopiesNote_ = nullptr;
    presentation_ = presentDuplicates(state_, groups_);

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("duplicatesContent"));
    QVBoxLayout* column = toolScreenColumn(content);
    column->addWidget(new ScreenHeader(
        "doc.on.doc.fill", Theme::hsb(0.07, 0.7, 0.97), uiText("Duplicate Files"),
        uiText("Velmora compares the contents of files larger than 1 MB. Everything happens on "
               "this computer."),
        headerTrailing(), content));
    // Has to follow the header, since headerTrailing() has just made the button and the note it
    // works on.
    applyExtraCopiesOffer();

    switch (presentation_.content) {
        case DuplicatesContent::nothing:
            break;
        case DuplicatesContent::progress: {
            auto* card = new Card(18, 18, content);
            card->setObjectName(QStringLiteral("duplicatesProgress"));
            card->contentLayout()->setSpacing(10);
            progress_ = new QProgressBar(card);
            progress_->setRange(0, 1000);
            progress_->setTextVisible(false);
            progress_->setValue(static_cast<int>(std::lround(presentation_.fraction * 1000)));
            card->contentLayout()->addWidget(progress_);
            progressText_ = new ToneLabel(presentation_.progressText, textFont(TextStyle::callout),
                                          TextTone::secondary, card);
            progressText_->setObjectName(QStringLiteral("progressText"));
            card->contentLayout()->addWidget(progressText_);
            column->addWidget(card);
            break;
        }
        case DuplicatesContent::emptyResult:
            column->addWidget(contentUnavailable("checkmark.seal", uiText("No duplicates found"),
                                                 presentation_.emptyText, 30, content));
            break;
        case DuplicatesContent::groups: {
            list_ = new QWidget(content);
            list_->setObjectName(QStringLiteral("groupList"));
            auto* cards = new QVBoxLayout(list_);
            cards->setContentsMargins(0, 0, 0, 0);
            const QMargins room = cardShadowRoom().toMargins();
            // Aims at a gap of 14 between cards, less the room set aside for their shadows: with 4
            // above and 6 below, 4 is left. It stops at 0 because Qt takes a negative spacing as a
            // request for the style's default.
            cards->setSpacing(std::max(0, 14 - room.top() - room.bottom()));
            column->addWidget(list_);
            // The first batch is made here so that the list has content before it is shown;
            // fillView() brings the later ones.
            addCards();
            break;
        }
    }
    // Takes up the height left over, so a short list stays at the top instead of spreading out.
    column->addStretch(1);
    // The scroll area takes ownership of the new content and deletes the previous one, along with
    // its header, cards and rows.
    setWidget(content);
}

bool DuplicatesView::addCards() {
    if (list_ == nullptr || cards_.size() >= groups_.size()) {
        return false;
    }
    const TrayCoverage coverage(tray_);
    // Fixed before the loop, as cards_ grows inside it. If a batch were 20, 45 groups would come
    // in up to 20, 40 and 45 cards, and a fourth call would return false.
    const std::size_t end = std::min(groups_.size(), cards_.size() + cardsPerBatch);
    for (std::size_t i = cards_.size(); i < end; ++i) {
        auto* card = new DuplicateGroupCard(groups_[i], coverage, actions_, isOwnCopy_, list_);
        cards_.push_back(card);
        list_->layout()->addWidget(card);
    }
    return true;
}

void DuplicatesView::fillView() {
    // More cards once the end of what is made comes within a screen of the view.
    const QScrollBar* bar = verticalScrollBar();
    // The difference is what still lies below the view, in pixels. With a view 600 high and a
    // maximum of 900, nothing happens up to a value of 300; at 301 only 599 are left and one batch
    // is added.
    if (list_ != nullptr && bar->maximum() - bar->value() < viewport()->height()) {
        addCards();
    }
}

void DuplicatesView::resizeEvent(QResizeEvent* event) {
    // The base class goes first so that fillView() sees the scroll range for the new size. A
    // taller window may need more cards even though nobody scrolled.
    QScrollArea::resizeEvent(event);
    fillView();
}

}  // namespace velmora
