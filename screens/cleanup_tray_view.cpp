/*
 * Shows the cleanup tray as a panel with a header, a painted list, chips and buttons, and passes
 * clicks and drops on to `ToolActions`. Each `setData` makes a new presentation and rebuilds the
 * content widget from scratch. What must outlive a rebuild stays in the panel: the data, the list
 * height on screen, the rolling total and the open confirmation. Springs and counter start from
 * those, so that a rebuild looks like a change in place. The list never edits its rows itself: it
 * asks the actions for a removal and is replaced when new data arrives.
 */
#include "screens/cleanup_tray_view.hpp"

#include <QBoxLayout>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHelpEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "kit/display_text.hpp"
#include "kit/flow_layout.hpp"
#include "kit/kept_focus.hpp"
#include "kit/message_box_text.hpp"
#include "kit/motion.hpp"
#include "kit/screen_widgets.hpp"
#include "kit/size_text.hpp"
#include "kit/surface_style.hpp"
#include "kit/symbol_table.hpp"
#include "kit/text_style.hpp"
#include "kit/theme.hpp"
#include "kit/verdict_style.hpp"
#include "screens/tool_actions.hpp"

namespace velmora {

namespace {

constexpr int rowSpacing = 7;
// Also the limit for tooltips: left of it the pointer gets the verdict, further on the path.
constexpr int symbolWidth = 16;
constexpr int removeWidth = 16;
// A change to the tray moves the panel with this spring.
constexpr Spring traySpring{0.5, 0.85};

// The font of the list's rows; their height and pitch follow its line.
QFont rowFont() {
    return textFont(TextStyle::caption);
}

TrayRowMetrics rowMetrics() {
    // The presentation's list height and the list's own pitch both come from here, and the list
    // draws in the same `rowFont`; a different font in one of them would put text and rows out of
    // step.
    return trayRowMetrics(QFontMetrics(rowFont()).height());
}

// Only drags that carry local files are offered the tray.
bool carriesFiles(const QMimeData* mime) {
    if (mime == nullptr || !mime->hasUrls()) {
        return false;
    }
    const QList<QUrl> urls = mime->urls();
    // One local file is enough to accept a mixed drag; `droppedPaths` leaves out the other URLs at
    // the drop.
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

// What the tray frees per verdict, as chips, with the one warning below them.
QLayout* impactRows(const CleanupTrayPresentation& presentation, QWidget* parent) {
    // Returned without a parent: the caller adds it to a column, which takes it over. The labels
    // belong to `parent` and go with it.
    auto* impact = new QVBoxLayout;
    impact->setSpacing(4);
    // The chips go onto a second line rather than cut a figure in a narrow panel.
    auto* chips = new FlowLayout(10, 4);
    const QFont chipFont = textFont(TextStyle::caption, QFont::DemiBold);
    for (const TrayChip& chip : presentation.chips) {
        const VerdictStyle style = verdictStyle(chip.verdict);
        auto* label = new SymbolLabel(style.symbol, chip.bytesText, chipFont, TextTone::tinted,
                                      style.color, false, parent);
        label->setObjectName(QStringLiteral("trayChip"));
        label->setToolTip(plainToolTip(chip.tooltip));
        chips->addWidget(label);
    }
    impact->addLayout(chips);
    if (presentation.warning) {
        auto* warning = new ClampedText(*presentation.warning, scaledFont(10), TextTone::secondary,
                                        0, QWIDGETSIZE_MAX, parent);
        warning->setObjectName(QStringLiteral("trayWarning"));
        warning->setMinimumHeight(28);
        impact->addWidget(warning);
    }
    return impact;
}

}  // namespace

TrayList::TrayList(ToolActions& actions, TrayRowMetrics metrics, QWidget* parent)
    : PaintedList({metrics.rowHeight, metrics.pitch, 0}, parent),
      actions_(actions),
      metrics_(metrics) {
    setObjectName(QStringLiteral("trayList"));
    // Painting reads `font()`, so this must be the font the metrics were taken from.
    setFont(rowFont());
}

void TrayList::setRows(std::vector<TrayRowPresentation> rows) {
    rows_ = std::move(rows);
    // Makes one flag per row, all settled, and so must run before `enterNew`, which writes into
    // these flags by index.
    entering_.assign(rows_.size(), false);
    stopSpring(this, "entrance");
    entrance_ = 1;
    // The old index may now belong to another row.
    hoveredRemove_.reset();
    // Comes last, so that the overrides that look up `rows_` by index find the new rows once the
    // count changes.
    setRowCount(static_cast<int>(rows_.size()));
}

void TrayList::enterNew(const std::unordered_set<const FileNode*>& shownBefore) {
    bool any = false;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        // Only addresses are compared, so the set may name nodes that have left the tray. With A
        // and B shown before and A, B, C now, only C enters.
        entering_[i] = !shownBefore.contains(rows_[i].node);
        any = any || entering_[i];
    }
    if (!any) {
        return;
    }
    // One value from 0 to 1 drives all the new rows, so they slide in together however many there
    // are.
    animateSpring(this, "entrance", traySpring, 0.0, 1.0, [this](const QVariant& value) {
        entrance_ = value.toDouble();
        update();
    });
}

bool TrayList::isEntering(int index) const {
    // The range is checked before the flag is read, so -1 for "no row" is a valid question. From 1
    // on, a row counts as settled.
    return index >= 0 && static_cast<std::size_t>(index) < entering_.size() &&
           entering_[static_cast<std::size_t>(index)] && entrance_ < 1;
}

QSize TrayList::sizeHint() const {
    // The full height, not capped at six rows: ten rows 19 apart make a list of 190 px, which
    // scrolls inside a scroll area of 114.
    return {160, static_cast<int>(rows_.size()) * metrics_.pitch};
}

QRect TrayList::removeButtonRect(int index) const {
    const QRect row = rowRect(index);
    // `QRect::right()` is the last pixel inside, hence the + 1: a row from 0 with a width of 200
    // has its button on pixels 184 to 199.
    return {row.right() - removeWidth + 1, row.top(), removeWidth, row.height()};
}

std::optional<int> TrayList::drawnRowAt(QPoint point) const {
    const int index = rowAt(point);
    // Turns down a point in the gap between rows, so that a click just below a row removes
    // nothing.
    if (index < 0 || !rowRect(index).contains(point)) {
        return std::nullopt;
    }
    return index;
}

// Empty on purpose: a row doesn't change under the pointer, only its remove button does, and
// `mouseMoveEvent` follows that.
void TrayList::hoveredRowChanged(int /*before*/, int /*now*/) {}

void TrayList::paintRow(QPainter& painter, const QRect& rect, int index) {
    // Drawn before the painter is moved or faded, so the ring stands still at full strength while
    // its row slides in.
    if (showsFocus(index)) {
        paintRowHighlight(painter, TrayRowMetrics::ring(rect), {.focused = true}, {.radius = 5},
                          palette());
    }
    if (!isEntering(index)) {
        paintRowContent(painter, rect, index);
        return;
    }
    // An entering row slides in from the leading edge as it fades in; past its place (the
    // spring's overshoot) it stays in place.
    const double entrance = std::clamp(entrance_, 0.0, 1.0);
    // Saved and restored so that the fade and the shift don't carry over to the next row.
    painter.save();
    painter.setOpacity(painter.opacity() * entrance);
    // At an entrance of 0.25 a row 200 px wide is 150 px away from its place and a quarter opaque.
    const double away = (1 - entrance) * rect.width();
    painter.translate(layoutDirection() == Qt::RightToLeft ? away : -away, 0);
    paintRowContent(painter, rect, index);
    painter.restore();
}

void TrayList::paintRowContent(QPainter& painter, const QRect& rect, int index) {
    const QPalette& colors = palette();
    const QFontMetrics metrics(font());
    // `QFontInfo` gives the real pixel size; `QFont::pixelSize()` is -1 for a font set in points.
    const double symbolSize = QFontInfo(font()).pixelSize() * 1.1;
    const TrayRowPresentation& row = rows_[static_cast<std::size_t>(index)];
    const VerdictStyle style = verdictStyle(row.verdict);
    drawSymbol(painter, QRectF(rect.left(), rect.top(), symbolWidth, rect.height()), style.symbol,
               symbolSize, style.color);
    const QRect remove = removeButtonRect(index);
    // An empty optional equals no index, so no button is hot while none is hovered.
    const bool hot = hoveredRemove_ == index;
    drawSymbol(painter, QRectF(remove), "xmark.circle.fill", symbolSize,
               hot ? Theme::secondary(colors) : Theme::tertiary(colors));
    // The size gets its full width first and the name takes what is left. In a row of 200 px with
    // a size of 40, the button starts at 184, the size spans 137 to 177 and the name has 107 px
    // from 23 on.
    const int sizeWidth = metrics.horizontalAdvance(row.sizeText);
    const int sizeRight = remove.left() - rowSpacing;
    painter.setFont(font());
    painter.setPen(Theme::secondary(colors));
    painter.drawText(QRect(sizeRight - sizeWidth, rect.top(), sizeWidth, rect.height()),
                     Qt::AlignVCenter | Qt::AlignRight, row.sizeText);
    const int nameLeft = rect.left() + symbolWidth + rowSpacing;
    // Never negative, even where the size alone fills the row.
    const int nameWidth = std::max(0, sizeRight - sizeWidth - rowSpacing - nameLeft);
    painter.setPen(Theme::primary(colors));
    // Elided in the middle, which keeps the start of the name and its extension readable.
    painter.drawText(QRect(nameLeft, rect.top(), nameWidth, rect.height()),
                     Qt::AlignVCenter | Qt::AlignLeft,
                     metrics.elidedText(row.name, Qt::ElideMiddle, nameWidth));
}

bool TrayList::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const auto index = drawnRowAt(help->pos());
        // Three zones: the symbol explains the verdict, the middle gives the full path, and the
        // remove button, like the gaps, gets no tooltip.
        if (index && help->pos().x() < symbolWidth) {
            // The row's rectangle makes Qt hide the tooltip as soon as the pointer leaves that
            // row.
            QToolTip::showText(help->globalPos(),
                               plainToolTip(rows_[static_cast<std::size_t>(*index)].verdictTooltip),
                               this, rowRect(*index));
        } else if (index && !removeButtonRect(*index).contains(help->pos())) {
            QToolTip::showText(help->globalPos(),
                               plainToolTip(rows_[static_cast<std::size_t>(*index)].path), this,
                               rowRect(*index));
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

void TrayList::mouseMoveEvent(QMouseEvent* event) {
    PaintedList::mouseMoveEvent(event);
    const auto index = drawnRowAt(event->position().toPoint());
    std::optional<int> hot;
    if (index && removeButtonRect(*index).contains(event->position().toPoint())) {
        hot = index;
    }
    // Repaints only when the hot button changes, not on every pixel the pointer travels.
    if (hot != hoveredRemove_) {
        hoveredRemove_ = hot;
        setCursor(hot ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
}

void TrayList::leaveEvent(QEvent* event) {
    PaintedList::leaveEvent(event);
    // No move event follows once the pointer is outside, so the button would otherwise stay
    // highlighted.
    if (hoveredRemove_) {
        hoveredRemove_.reset();
        update();
    }
}

void TrayList::activateRow(int index) {
    // Has the same effect as a click on the row's remove button.
    actions_.removeFromTray(*rows_[static_cast<std::size_t>(index)].node);
}

QString TrayList::rowAccessibleName(int index) const {
    const TrayRowPresentation& row = rows_[static_cast<std::size_t>(index)];
    return uiText("%1, %2", {row.name, row.sizeText});
}

const void* TrayList::rowKey(int index) const {
    // The node identifies an entry where the index can't: when A leaves A, B, C, B moves from 1 to
    // 0 but keeps its key.
    return rows_[static_cast<std::size_t>(index)].node;
}

void TrayList::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const auto index = drawnRowAt(event->position().toPoint());
    // The place of the release decides: a press dragged off the button removes nothing.
    if (index && removeButtonRect(*index).contains(event->position().toPoint())) {
        // Keep this the last step: a rebuild deletes the list along with the panel's content, so
        // no member may be used after it.
        actions_.removeFromTray(*rows_[static_cast<std::size_t>(*index)].node);
    }
}

CleanupTrayView::CleanupTrayView(ToolActions& actions, QWidget* parent)
    : QWidget(parent), actions_(actions), totalCounter_(this, [this](std::int64_t bytes) {
          // Looks up `header_` at each step instead of capturing a header, because every rebuild
          // makes a new one.
          if (header_ != nullptr) {
              header_->setTotal(bytesText(bytes));
          }
      }) {
    setObjectName(QStringLiteral("cleanupTray"));
    setAcceptDrops(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    // Needs the column set above, as it adds the content to `layout()`. With no data yet, it shows
    // the empty tray.
    rebuild();
}

void CleanupTrayView::setData(CleanupTrayData data) {
    // Replaces everything, including the `moving` flag that `confirmMove` sets on its own, so new
    // data can switch the button on again.
    data_ = std::move(data);
    rebuild();
}

void CleanupTrayView::rebuild() {
    // Sets, not lists: "Select Extra Copies" may put thousands of entries in at once.
    std::unordered_set<const FileNode*> before;
    before.reserve(presentation_.rows.size());
    // Must be gathered before `presentation_` is replaced below: the old rows are the record of
    // what was on screen.
    for (const TrayRowPresentation& row : presentation_.rows) {
        before.insert(row.node);
    }
    presentation_ = presentCleanupTray(data_, rowMetrics());
    // Takes the header, list, chips and buttons of the last build with it; on the first call there
    // is nothing to delete.
    delete content_;
    content_ = new QWidget(this);
    layout()->addWidget(content_);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    // An empty tray's header has no total, so the counter's reset in `showEmpty` changes no text.
    header_ = new CleanupTrayHeader(
        presentation_.isEmpty ? std::nullopt : std::optional(presentation_.totalText), content_);
    column->addWidget(header_);
    if (presentation_.isEmpty) {
        showEmpty(column);
        return;
    }
    addList(column, before);
    column->addLayout(impactRows(presentation_, content_));
    column->addLayout(buttonRow());
    // Asked for here because new content in a panel of unchanged width brings no resize event to
    // the panel.
    placeButtons();
}

void CleanupTrayView::showEmpty(QVBoxLayout* column) {
    auto* text = new ClampedText(presentation_.emptyText, textFont(TextStyle::caption),
                                 TextTone::secondary, 0, QWIDGETSIZE_MAX, content_);
    text->setObjectName(QStringLiteral("trayEmptyText"));
    text->setMinimumHeight(36);
    column->addWidget(text);
    // A spring still running would go on writing the old list's height. From 0, the next list
    // grows in full: three rows 19 apart go from 0 to 57.
    stopSpring(this, "listHeight");
    shownListHeight_ = 0;
    totalCounter_.rollTo(0, false);
}

void CleanupTrayView::addList(QVBoxLayout* column,
                              const std::unordered_set<const FileNode*>& before) {
    auto* scroll = new QScrollArea(content_);
    scroll->setObjectName(QStringLiteral("trayScroll"));
    // The list takes the focus and scrolls to its current row: one stop for Tab.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    // Made without a parent, since `setWidget` below hands it to the scroll area.
    auto* list = new TrayList(actions_, rowMetrics());
    list->setRows(presentation_.rows);
    scroll->setWidget(list);
    // The final height, which stands where nothing is animated; otherwise the spring in
    // `animateChange` takes over from the height last shown.
    scroll->setFixedHeight(presentation_.listHeight);
    column->addWidget(scroll);
    animateChange(scroll, list, before);
}

QLayout* CleanupTrayView::buttonRow() {
    // A plain `QBoxLayout`, because `placeButtons` turns its direction.
    auto* buttons = new QBoxLayout(QBoxLayout::LeftToRight);
    buttons_ = buttons;
    QPushButton* clear = linkButton(uiText("Clear"), textFont(TextStyle::caption), content_);
    clear_ = clear;
    clear->setObjectName(QStringLiteral("trayClear"));
    connect(clear, &QPushButton::clicked, this, [this] { actions_.clearTray(); });
    buttons->addWidget(clear, 0, Qt::AlignLeft);
    buttons->addStretch(1);
    auto* move = new QPushButton(menuSafe(uiText("Move to Trash")), content_);
    move_ = move;
    move->setObjectName(QStringLiteral("moveToTrash"));
    // A changed copy of this button's own palette, so the danger colour reaches no other control.
    QPalette tinted = move->palette();
    tinted.setColor(QPalette::Highlight, Theme::danger());
    tinted.setColor(QPalette::HighlightedText, Qt::white);
    move->setPalette(tinted);
    applyGlassProminentButtonStyle(move);
    move->setIcon(symbolIcon("trash", 14, Qt::white));
    move->setEnabled(presentation_.canMove);
    connect(move, &QPushButton::clicked, this, [this] { confirmMove(); });
    buttons->addWidget(move, 0, Qt::AlignRight);
    return buttons;
}

void CleanupTrayView::placeButtons() {
    // A resize can arrive before any button row has been made, as while the tray starts out empty.
    if (buttons_ == nullptr || clear_ == nullptr || move_ == nullptr) {
        return;
    }
    // The content has no margins of its own, so these are all that is lost: a panel of 200 px
    // leaves 176 for the buttons.
    const QMargins margins = layout()->contentsMargins();
    // A layout spacing below 6, even a negative one, counts as 6.
    const bool stack =
        trayButtonsStack(width() - margins.left() - margins.right(), clear_->sizeHint().width(),
                         move_->sizeHint().width(), std::max(6, buttons_->spacing()));
    const auto direction = stack ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    // Runs on every resize, so the layout is disturbed only when the direction really changes.
    if (buttons_->direction() != direction) {
        buttons_->setDirection(direction);
    }
}

void CleanupTrayView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeButtons();
}

void CleanupTrayView::animateChange(QScrollArea* scroll, TrayList* list,
                                    const std::unordered_set<const FileNode*>& before) {
    // Set before any spring starts, as the spring's steps reach the scroll area through this
    // member.
    scroll_ = scroll;
    if (!isVisible()) {
        // A panel not on screen takes its new figures at once.
        stopSpring(this, "listHeight");
        // Recorded even while hidden, so the next visible change starts from the right height.
        shownListHeight_ = presentation_.listHeight;
        totalCounter_.rollTo(presentation_.total, false);
        return;
    }
    // Relies on the `setRows` call in `addList`, which made the flags it fills.
    list->enterNew(before);
    if (shownListHeight_ != presentation_.listHeight) {
        const int target = presentation_.listHeight;
        // Starts from the height on screen, not the last target: a list growing from 57 to 95 that
        // is interrupted at 70 goes on from 70.
        animateSpring(this, "listHeight", traySpring, shownListHeight_, target,
                      [this, target](const QVariant& value) {
                          // A spring past its end stretches the list, never folds it away.
                          shownListHeight_ = std::max(0, value.toInt());
                          // The spring runs on the panel, not on the scroll area, which a rebuild
                          // can delete in the meantime.
                          if (scroll_ != nullptr) {
                              scroll_->setFixedHeight(shownListHeight_);
                              // Rows cut by a list on its way to its height are no reason to
                              // show a scroll bar for a moment.
                              scroll_->setVerticalScrollBarPolicy(shownListHeight_ == target
                                                                      ? Qt::ScrollBarAsNeeded
                                                                      : Qt::ScrollBarAlwaysOff);
                          }
                      });
    }
    // The other calls pass `false` to set the figure at once; here it rolls.
    totalCounter_.rollTo(presentation_.total);
}

QMessageBox* CleanupTrayView::confirmation() const {
    return confirmation_.data();
}

void CleanupTrayView::confirmMove() {
    // Checked again although the button is disabled when a move isn't possible; the second test
    // keeps a repeated click from opening another box.
    if (!presentation_.canMove || confirmation_ != nullptr) {
        return;
    }
    confirmation_ = askBeforeDestroying(
        *this,
        {QStringLiteral("moveConfirmation"), presentation_.confirmTitle,
         presentation_.confirmMessage, uiText("Move to Trash"), QStringLiteral("confirmMove")},
        [this] {
            actions_.moveTrayToTrash();
            // The button stays off until the model's next word on the tray: a second move while
            // this one waits would act on a tray the user has not confirmed.
            data_.moving = true;
            // Made before the rebuild, which deletes the widget that may have the focus, and kept
            // until the new widgets are there.
            const KeptFocus kept(*this);
            rebuild();
        });
}

void CleanupTrayView::setDropTargeted(bool targeted) {
    // Drag moves arrive in a stream; only a real change is worth a repaint.
    if (dropTargeted_ != targeted) {
        dropTargeted_ = targeted;
        update();
    }
}

void CleanupTrayView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(rect());
    paintGlassBackground(painter, frame, SurfaceShape::roundedRect(16), palette());
    if (dropTargeted_) {
        // The 2 px pen runs along the middle of its path, so an inset of 1 keeps the whole stroke
        // inside the panel, and a radius of 15 instead of 16 keeps its corners parallel to the
        // edge.
        painter.strokePath(surfacePath(frame.adjusted(1, 1, -1, -1), SurfaceShape::roundedRect(15)),
                           QPen(Theme::accent(palette()), 2));
    }
}

void CleanupTrayView::dragEnterEvent(QDragEnterEvent* event) {
    // An entering drag is answered as every later move of it is.
    dragMoveEvent(event);
}

void CleanupTrayView::dragMoveEvent(QDragMoveEvent* event) {
    if (!carriesFiles(event->mimeData())) {
        event->ignore();
        return;
    }
    // Always a copy, even if the source proposes a move: a source may delete its files after a
    // move, and the tray only takes note of them.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    setDropTargeted(true);
}

void CleanupTrayView::dragLeaveEvent(QDragLeaveEvent* event) {
    event->accept();
    setDropTargeted(false);
}

void CleanupTrayView::dropEvent(QDropEvent* event) {
    // Qt sends no leave event after a drop, so the outline has to be cleared here too.
    setDropTargeted(false);
    if (!carriesFiles(event->mimeData())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    actions_.addPathsToTray(droppedPaths(event->mimeData()->urls()));
}

}  // namespace velmora
