/*
 * Shows the map's items as painted rows and turns pointer and keyboard input into model changes
 * and actions. Model signals lead to `rebuild`, which gathers the current values, lets `listItems`
 * choose the rows and swaps the listing in. Hover and selection make a round trip: a row writes
 * them to the map state, whose signals come back through `followHover` and `followSelection` to
 * repaint the rows concerned. Painting, help texts and presses share `rowRect` and `rowGeometry`,
 * so they agree on where things lie. A click needs `pressRow` first and `releaseRow` after it,
 * tied together by `pressed_` and `clickPending_`.
 */
#include "map/item_list_view.hpp"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

#include "kit/display_text.hpp"
#include "kit/item_menu.hpp"
#include "kit/item_symbol.hpp"
#include "kit/painted_list.hpp"
#include "kit/percent_text.hpp"
#include "kit/plain_label.hpp"
#include "kit/symbol_table.hpp"
#include "kit/text_style.hpp"
#include "kit/theme.hpp"
#include "kit/tile_icon.hpp"
#include "kit/tray_button.hpp"
#include "kit/verdict_style.hpp"
#include "map/map_text.hpp"
#include "map/segmented_picker.hpp"
#include "model/map_state.hpp"
#include "model/scan_results.hpp"
#include "model/scan_state.hpp"
#include "model/tray_state.hpp"
#include "model/tree_searches.hpp"

namespace velmora {
namespace {

// Links the list's delegate calls to the item list, which holds the nodes, the insights and the
// layout. It keeps no state of its own beyond the reference, so the owner has to be there whenever
// the view paints or asks for help.
class RowDelegate : public QStyledItemDelegate {
  public:
    RowDelegate(ItemListView& owner, QObject* parent)
        : QStyledItemDelegate(parent), owner_(owner) {}

    // The row is painted in the rectangle the hit test reads, not in the one the view offers:
    // the view keeps the width its rows had before a scroll bar came.
    void paint(QPainter* painter, const QStyleOptionViewItem& /*option*/,
               const QModelIndex& index) const override {
        owner_.paintRow(*painter, owner_.rowRect(index.row()), index.row());
    }

    // The size text affects the width of a column, not the band's height, so an empty one is
    // enough here. The hint has to be the same for every index, because the list is set to uniform
    // item sizes.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return {option.rect.width(), itemRowBandHeight(itemRowMeasures(QString()))};
    }

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view,
                   const QStyleOptionViewItem& /*option*/, const QModelIndex& index) override {
        // `rowHelp` lays the row out from (0, 0), so the row's own corner is taken off the
        // pointer's position first.
        const QString help =
            owner_.rowHelp(index.row(), event->pos() - owner_.rowRect(index.row()).topLeft());
        // Moving from the button to a plain part of the same row must take the old text away;
        // without this it could stay up over a spot that has no help.
        if (help.isEmpty()) {
            QToolTip::hideText();
        } else {
            QToolTip::showText(event->globalPos(), plainToolTip(help), view);
        }
        return true;
    }

  private:
    ItemListView& owner_;
};

}  // namespace

// The view's own selection is off because the selected item belongs to the map state; Qt's current
// index serves only as the keyboard's row.
ItemRows::ItemRows(ItemListView& owner) : QListView(&owner), owner_(owner) {
    // Without tracking, Qt sends move events only while a button is held, and rows would not light
    // up under a free pointer.
    setMouseTracking(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
    // Lets the view measure one row and reuse the result, which is valid only while `sizeHint`
    // does not depend on the index.
    setUniformItemSizes(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    // The viewport neither fills itself nor has an opaque base colour, so the translucent
    // background painted by `ItemListView::paintEvent` shows between and behind the rows.
    viewport()->setAutoFillBackground(false);
    QPalette clear = palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    setPalette(clear);
}

// One key per row, in row order: the node's address. Since the key is the node and not the row
// number, an item that moves from row 3 to row 7 in a new listing can be found again.
std::vector<const void*> ItemRows::rowKeys() const {
    const std::vector<FileNode*>& items = owner_.rows().listing().items;
    return {items.begin(), items.end()};
}

// A negative row means no current row, the same convention `keyedCurrentRow` follows, as an
// invalid index reports row -1.
void ItemRows::setKeyedCurrentRow(int row) {
    setCurrentIndex(row < 0 ? QModelIndex() : model()->index(row, 0));
}

void ItemRows::mouseMoveEvent(QMouseEvent* event) {
    // A pressed button keeps the events coming after the pointer left the list; outside it, no
    // row is under the pointer, even one scrolled out of view there.
    const QPoint point = event->position().toPoint();
    owner_.hoverRow(viewport()->rect().contains(point) ? indexAt(point).row() : -1);
    // The base class needs the moves as well: it measures the distance from the press to decide
    // when a drag starts.
    QListView::mouseMoveEvent(event);
}

void ItemRows::mouseReleaseEvent(QMouseEvent* event) {
    QListView::mouseReleaseEvent(event);
    const QPoint point = event->position().toPoint();
    // A release of any button outside the viewport drops both the hover and the pending click.
    // Inside, only the left button's release counts, so letting go of the right button cannot
    // select a row.
    if (!viewport()->rect().contains(point)) {
        owner_.leaveRows();
        owner_.releaseRow(-1);
    } else if (event->button() == Qt::LeftButton) {
        owner_.releaseRow(indexAt(point).row());
    }
}

void ItemRows::startDrag(Qt::DropActions supportedActions) {
    // The drag carries the pointer away; no leave comes for the row it started on, and the press
    // it started from is no click.
    owner_.leaveRows();
    // Both calls come before the base class's, which runs the drag to its end before it returns;
    // cleared later, the row would stay highlighted during the whole drag.
    owner_.releaseRow(-1);
    QListView::startDrag(supportedActions);
}

void ItemRows::keyPressEvent(QKeyEvent* event) {
    const int row = currentIndex().row();
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (row >= 0) {
                owner_.activateRow(row);
            }
            // The key is taken even when there is no current row, so that it does not travel on to
            // a parent widget or to the base class's own key handling.
            event->accept();
            return;
        case Qt::Key_Space:
            if (row >= 0) {
                owner_.selectRow(row);
            }
            event->accept();
            return;
        default:
            QListView::keyPressEvent(event);
    }
}

void ItemRows::focusInEvent(QFocusEvent* event) {
    QListView::focusInEvent(event);
    // Gives the keyboard a row to start from when focus arrives and none is current. A row kept
    // from before stays as it is.
    if (!currentIndex().isValid() && model()->rowCount() > 0) {
        setCurrentIndex(model()->index(0, 0));
    }
    // `paintRow` draws the focus look only while the list has focus, so gaining it changes the
    // current row's appearance without any index changing.
    viewport()->update();
}

void ItemRows::focusOutEvent(QFocusEvent* event) {
    QListView::focusOutEvent(event);
    viewport()->update();
}

// Only the row that lost the keyboard's place and the one that gained it look different, so just
// these two are repainted.
void ItemRows::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QListView::currentChanged(current, previous);
    viewport()->update(owner_.rowRect(previous.row()));
    viewport()->update(owner_.rowRect(current.row()));
}

void ItemRows::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid()) {
            // The position is passed relative to the row's corner because `pressRow` tests it
            // against a layout that starts at (0, 0).
            owner_.pressRow(index.row(), event->position() - QPointF(visualRect(index).topLeft()));
        }
    }
    // The base class keeps track of the press so a drag can start from it.
    QListView::mousePressEvent(event);
}

// Qt delivers press, release, double click, release, the double click standing in for the second
// press. `pressRow` therefore does not run again, `clickPending_` is still false, and the last
// release selects nothing.
void ItemRows::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid()) {
        owner_.activateRow(index.row());
        event->accept();
        return;
    }
    QListView::mouseDoubleClickEvent(event);
}

void ItemRows::leaveEvent(QEvent* event) {
    owner_.leaveRows();
    QListView::leaveEvent(event);
}

void ItemRows::contextMenuEvent(QContextMenuEvent* event) {
    const bool byKeyboard = event->reason() == QContextMenuEvent::Keyboard;
    // A menu key has no meaningful pointer position, so it acts on the current row and opens the
    // menu at that row's centre; a mouse click uses the row beneath it.
    const QModelIndex index = byKeyboard ? currentIndex() : indexAt(event->pos());
    if (byKeyboard && index.isValid()) {
        owner_.showRowMenu(index.row(),
                           viewport()->mapToGlobal(owner_.rowRect(index.row()).center()));
        event->accept();
        return;
    }
    if (index.isValid()) {
        owner_.showRowMenu(index.row(), event->globalPos());
    }
    // Accepted even over blank space, so that a parent widget does not answer with a menu of its
    // own.
    event->accept();
}

// Builds the header and the two stacked pages first, then connects the model, and calls `refresh`
// last: `rebuild` touches the picker, the labels and both pages, so all of them must exist by
// then.
ItemListView::ItemListView(MapParts parts, QWidget* parent)
    : QWidget(parent), parts_(parts), rows_(this) {
    setObjectName(QStringLiteral("itemList"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    header_ = new QWidget(this);
    auto* headerRow = new QHBoxLayout(header_);
    headerRow->setContentsMargins(14, 12, 14, 12);
    picker_ =
        new SegmentedPicker({{uiText("Contents"), {}}, {uiText("Largest Files"), {}}}, header_);
    picker_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The picker only writes the mode. The rows change when `listModeChanged` comes back, so a
    // mode set from elsewhere takes the same path.
    picker_->setOnChoose([this](int index) {
        parts_.map.setListMode(index == 0 ? MapState::ListMode::contents
                                          : MapState::ListMode::largest);
    });
    headerRow->addWidget(picker_, 1);
    results_ = plainLabel({}, textFont(TextStyle::headline), header_);
    // The label takes the picker's height, so the rows below do not jump when a search swaps one
    // for the other.
    results_->setFixedHeight(picker_->sizeHint().height());
    headerRow->addWidget(results_, 1);
    column->addWidget(header_);

    body_ = new QStackedWidget(this);
    list_ = new ItemRows(*this);
    list_->setModel(&rows_);
    list_->setItemDelegate(new RowDelegate(*this, list_));
    body_->addWidget(list_);
    empty_ = new QWidget(body_);
    auto* emptyColumn = new QVBoxLayout(empty_);
    emptyColumn->addStretch(1);
    emptySymbol_ = new QLabel(empty_);
    emptySymbol_->setAlignment(Qt::AlignCenter);
    emptySymbol_->setFont(symbolFont(40));
    emptyTitle_ = plainLabel({}, empty_);
    emptyTitle_->setAlignment(Qt::AlignCenter);
    emptyTitle_->setFont(textFont(TextStyle::title3, QFont::Bold));
    QPalette secondary = empty_->palette();
    secondary.setColor(QPalette::WindowText, Theme::secondary(palette()));
    emptySymbol_->setPalette(secondary);
    emptyColumn->addWidget(emptySymbol_);
    emptyColumn->addWidget(emptyTitle_);
    emptyColumn->addStretch(1);
    body_->addWidget(empty_);
    column->addWidget(body_, 1);

    // These signals change which items are listed or what they are measured against, so they ask
    // for a rebuild. That comes on the next turn of the event loop, unlike a direct `refresh`.
    refresh_.followRebuild(&parts_.searches, &TreeSearches::searchTextChanged,
                           &TreeSearches::searchResultsChanged);
    refresh_.followRebuild(&parts_.results, &ScanResults::largestFilesChanged);
    refresh_.followRebuild(&parts_.map, &MapState::listModeChanged, &MapState::focusChanged,
                           &MapState::kindFilterChanged, &MapState::layoutVersionChanged);
    // A new tree drops every node at once: nothing of the old one may be painted again.
    connect(&parts_.scan, &ScanState::rootChanged, this, [this] {
        // Insights and remembered pointers go before the refresh, since `rebuild` compares
        // `rowHover_` and `ownHover_` with current nodes, and a new node could sit at an old one's
        // address.
        insights_.clear();
        rowHover_ = nullptr;
        ownHover_ = nullptr;
        // `clickPending_` may stay set: `releaseRow` also asks for a node equal to `pressed_`, and
        // with null here no node is, so a press on the old tree cannot select in the new one.
        pressed_ = nullptr;
        paintedHover_ = nullptr;
        paintedSelection_ = nullptr;
        refresh();
    });
    // The tray changes how buttons look, not which items are listed, so a repaint is enough; the
    // colour mode below is the same case. `qOverload<>` picks the `update` without arguments.
    connect(&parts_.tray, &TrayState::trayChanged, list_->viewport(),
            qOverload<>(&QWidget::update));
    connect(&parts_.map, &MapState::colorModeChanged, list_->viewport(),
            qOverload<>(&QWidget::update));
    connect(&parts_.map, &MapState::hoveredChanged, this, &ItemListView::followHover);
    connect(&parts_.map, &MapState::selectedChanged, this, &ItemListView::followSelection);
    // Starts the record of what is painted at the model's present values, so the first change
    // repaints the row that is losing its highlight too.
    paintedHover_ = parts_.map.hovered();
    paintedSelection_ = parts_.map.selected();
    refresh();
}

void ItemListView::refresh() {
    // The listing is replaced whole; the keyboard's row stays on its node, or the next one.
    refresh_.rebuildNow();
}

// Reads everything anew rather than patching the old listing, so it makes no difference which
// signal asked for it or how many changes came before.
void ItemListView::rebuild() {
    ItemListSource source;
    source.searchText = parts_.searches.searchText();
    source.searchResults = parts_.searches.searchResults();
    source.largestMode = parts_.map.listMode() == MapState::ListMode::largest;
    source.largestFiles = parts_.results.largestFiles();
    source.focus = parts_.map.focus();
    source.kindFilter = parts_.map.kindFilter();
    ItemListing listing = listItems(source);
    // Both flags are read now because the listing is moved into the model below and must not be
    // read after that.
    const bool searching = listing.isSearch;
    const bool empty = listing.items.empty();
    if (rowHover_ != nullptr &&
        std::find(listing.items.begin(), listing.items.end(), rowHover_) == listing.items.end()) {
        // The row under a still pointer went away: the hover it gave the model goes with it.
        rowHover_ = nullptr;
        // Runs while the old listing is still in place, so the row can still be found if clearing
        // the hover asks for its repaint.
        releaseHover();
    }
    rows_.setListing(std::move(listing));

    picker_->setVisible(!searching);
    // Kept up to date even while a search hides the picker, so it shows the right mode when it
    // returns.
    picker_->setCurrent(source.largestMode ? 1 : 0);
    results_->setVisible(searching);
    // Counts all results, not the rows: with 1200 matches the header says 1200 while the list
    // holds at most 500, or fewer under a kind filter.
    results_->setText(
        uiText("Results: %1", {QString::number(parts_.searches.searchResults().size())}));
    emptySymbol_->setText(symbolText(searching ? "magnifyingglass" : "folder"));
    emptyTitle_->setText(searching ? uiText("Nothing found") : uiText("Empty folder"));
    body_->setCurrentWidget(empty ? empty_ : static_cast<QWidget*>(list_));
}

bool ItemListView::isShowingEmptyState() const {
    return body_->currentWidget() == empty_;
}

QString ItemListView::emptyTitle() const {
    return emptyTitle_->text();
}

// Asks whether the picker was hidden, not whether it is on screen: `isVisible` would be false for
// as long as the window itself is not shown. `resultsText` does the same.
bool ItemListView::isShowingPicker() const {
    return !picker_->isHidden();
}

QString ItemListView::resultsText() const {
    return results_->isHidden() ? QString() : results_->text();
}

// The rectangle is in viewport coordinates and moves with scrolling. A row the view cannot place
// gives an invalid rectangle, which is passed on unchanged.
QRect ItemListView::rowRect(int row) const {
    QRect rect = list_->visualRect(rows_.index(row));
    if (rect.isValid()) {
        // Every row spans the viewport, whatever width the view measured it at.
        rect.setLeft(0);
        rect.setWidth(list_->viewport()->width());
    }
    return rect;
}

// A row number equals the child's place in the map only while the rows are the focus's unfiltered
// children. With a filter, row 2 might be the seventh child and would take another item's colour,
// so no index is given.
std::optional<int> ItemListView::colorIndex(int row) const {
    if (rows_.listing().hasColorIndices) {
        return row;
    }
    return std::nullopt;
}

// Items are classified on demand, when a row is painted, asked for help or pressed on its button,
// so those never scrolled into view need not be.
const Insight& ItemListView::insightOf(const FileNode& node) {
    return insights_.of(parts_.tray, node);
}

// The result is in the coordinates of `rect`: painting passes the row's place in the viewport, the
// hit tests a rectangle at (0, 0). The node's own size text is measured, as a long one may widen
// its column.
ItemRowGeometry ItemListView::rowGeometry(const QRect& rect, const FileNode& node,
                                          bool marked) const {
    return itemRowGeometry(QRectF(rect), itemRowMeasures(nodeSizeText(node)), marked);
}

// Draws from back to front: highlight, tile, name, second line, mark, size, button. The node is
// looked up by row each time, and a row without one paints nothing.
void ItemListView::paintRow(QPainter& painter, const QRect& rect, int row) {
    FileNode* node = rows_.nodeAt(row);
    if (node == nullptr) {
        return;
    }
    const Insight& insight = insightOf(*node);
    const bool inTray = parts_.tray.covers(*node);
    // Either source lights the row: the model's hover, which a map may have set, or the pointer
    // resting on this row even after the model's hover has moved elsewhere.
    const bool highlighted = parts_.map.hovered() == node || rowHover_ == node;
    const bool selected = parts_.map.selected() == node;
    const QPalette& colors = palette();
    const bool marked = hasVerdictMark(insight.verdict);
    const ItemRowGeometry parts = rowGeometry(rect, *node, marked);
    const QFont captionFont = textFont(TextStyle::caption);
    const QFontMetricsF captionMetrics(captionFont);

    // The view uses one painter for all rows, so pens, brushes, fonts and hints set here are
    // undone at the end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const bool focused = list_->hasFocus() && list_->currentIndex().row() == row;
    paintRowHighlight(painter, parts.background,
                      {.selected = selected, .hovered = highlighted, .focused = focused},
                      {.radius = 10, .hoverOpacity = 0.06}, colors);

    const QColor tint = Theme::hsb(parts_.map.rowTint(*node, colorIndex(row)));
    TileIcon::paint(painter, parts.tile.topLeft(), itemSymbol(*node), tint, parts.tile.width());

    const QFont nameFont = textFont(TextStyle::body);
    const QFontMetricsF nameMetrics(nameFont);
    painter.setFont(nameFont);
    painter.setPen(Theme::primary(colors));
    // Cutting in the middle keeps the start of a long name and its extension; the folder below is
    // cut on the left, keeping its innermost part.
    painter.drawText(
        parts.name, Qt::AlignLeft | Qt::AlignVCenter,
        nameMetrics.elidedText(displayLine(node->name()), Qt::ElideMiddle, parts.name.width()));
    const ItemListing& listing = rows_.listing();
    painter.setFont(captionFont);
    // An item without a parent has no folder to name and gets the share bar even in a list that
    // shows paths.
    if (listing.showsPath && node->parent() != nullptr) {
        painter.setPen(Theme::tertiary(colors));
        painter.drawText(parts.line, Qt::AlignLeft | Qt::AlignVCenter,
                         captionMetrics.elidedText(displayLine(node->parent()->url()),
                                                   Qt::ElideLeft, parts.line.width()));
    } else {
        // For example, 250 bytes against a reference of 1000 give 0.25, which fills 50 of a track
        // 200 wide. An item of 0 bytes still gets the stub of 3.
        const double fraction = shareFraction(node->size(), listing.reference);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::primary(colors, 0.07));
        painter.drawRoundedRect(parts.bar, 2, 2);
        const QRectF fill = shareBarFill(parts.bar, fraction);
        // The gradient spans the filled part, not the track, so a short bar also ends in the full
        // tint.
        QLinearGradient gradient(fill.topLeft(), fill.topRight());
        gradient.setColorAt(0, Theme::withOpacity(tint, 0.75));
        gradient.setColorAt(1, tint);
        painter.setBrush(gradient);
        painter.drawRoundedRect(fill, 2, 2);
        painter.setPen(Theme::secondary(colors));
        painter.drawText(parts.percent, Qt::AlignRight | Qt::AlignVCenter,
                         percentText(fraction, 1));
    }

    if (marked) {
        const VerdictStyle style = verdictStyle(insight.verdict);
        drawSymbol(painter, parts.mark, style.symbol, parts.mark.height(),
                   Theme::withOpacity(style.color, 0.9));
    }
    painter.setFont(textFont(TextStyle::callout, QFont::Medium));
    painter.setPen(Theme::secondary(colors));
    painter.drawText(parts.size, Qt::AlignRight | Qt::AlignVCenter, nodeSizeText(*node));

    const double opacity = trayButtonOpacity(inTray, highlighted, selected);
    if (opacity > 0) {
        // `rowHelp` and `pressRow` derive their action from the same two facts, so symbol, help
        // text and click agree. A new condition has to go into all three.
        const TrayButtonLook look = trayButtonLook(trayAction(inTray, insight.isProtected()));
        drawSymbol(painter, parts.button, look.symbol, parts.button.height(), look.color(colors));
    }
    painter.restore();
}

QString ItemListView::rowHelp(int row, QPointF position) {
    FileNode* node = rows_.nodeAt(row);
    if (node == nullptr) {
        return {};
    }
    const QRect local(QPoint(0, 0), rowRect(row).size());
    const Insight& insight = insightOf(*node);
    const ItemRowGeometry parts = rowGeometry(local, *node, hasVerdictMark(insight.verdict));
    if (parts.button.contains(position)) {
        return trayButtonLook(trayAction(parts_.tray.covers(*node), insight.isProtected())).toolTip;
    }
    if (parts.mark.adjusted(-3, -3, 3, 3).contains(position)) {
        return verdictMarkHelp(insight);
    }
    return {};
}

QRectF ItemListView::trayButtonRect(int row) const {
    FileNode* node = rows_.nodeAt(row);
    if (node == nullptr) {
        return {};
    }
    // The button's place does not depend on the mark.
    return rowGeometry(rowRect(row), *node, false).button;
}

// Does nothing for a node that is not listed, so callers may pass the previous hover or selection
// without checking that it still has a row.
void ItemListView::repaintNode(const FileNode* node) {
    const int row = rows_.rowOf(node);
    if (row >= 0) {
        list_->viewport()->update(rowRect(row));
    }
}

void ItemListView::hoverRow(int row) {
    FileNode* node = rows_.nodeAt(row);
    // Moves within one row end here. It also means that a hover taken over by a map is not claimed
    // back until the pointer reaches another row.
    if (node == rowHover_) {
        return;
    }
    FileNode* before = rowHover_;
    rowHover_ = node;
    repaintNode(before);
    repaintNode(node);
    if (node != nullptr) {
        // Going from one row to the next sets the new node directly, with no empty hover in
        // between for other views to react to.
        parts_.map.setHovered(node);
        ownHover_ = node;
    } else {
        releaseHover();
    }
}

void ItemListView::leaveRows() {
    FileNode* before = rowHover_;
    rowHover_ = nullptr;
    // Repainted here and not left to the model's signal: the row is lit through `rowHover_` too,
    // and the model may hold another node's hover, in which case no signal comes.
    repaintNode(before);
    releaseHover();
}

void ItemListView::releaseHover() {
    // Another row or a map may hold the hover by now; that value stands.
    if (ownHover_ != nullptr && parts_.map.hovered() == ownHover_) {
        parts_.map.setHovered(nullptr);
    }
    ownHover_ = nullptr;
}

// Presses on the tray button act at once; presses elsewhere only prepare a click. As
// `clickPending_` is cleared first and set again only at the end, using the button does not select
// the row as well.
void ItemListView::pressRow(int row, QPointF position) {
    FileNode* node = rows_.nodeAt(row);
    pressed_ = node;
    clickPending_ = false;
    if (node == nullptr) {
        return;
    }
    const QRect local(QPoint(0, 0), rowRect(row).size());
    // The layout is made without the mark, which does not move the button, so a press elsewhere on
    // the row needs no classification.
    if (rowGeometry(local, *node, false).button.contains(position)) {
        switch (trayAction(parts_.tray.covers(*node), insightOf(*node).isProtected())) {
            case TrayAction::remove:
                parts_.actions.removeFromTray(*node);
                break;
            case TrayAction::explain:
                parts_.actions.explainProtection(*node);
                break;
            case TrayAction::add:
                parts_.actions.addToTray(*node, true);
                break;
        }
        return;
    }
    // A click selects when it is released on the row it pressed; a press dragged away is none.
    clickPending_ = true;
}

// Compares nodes, not row numbers, since the listing may change between press and release. If A is
// pressed in row 3 and a rebuild puts B there, releasing over row 3 selects nothing. The pending
// click is used up either way.
void ItemListView::releaseRow(int row) {
    FileNode* node = rows_.nodeAt(row);
    if (clickPending_ && node != nullptr && node == pressed_) {
        parts_.map.setSelected(node);
    }
    clickPending_ = false;
}

void ItemListView::selectRow(int row) {
    if (FileNode* node = rows_.nodeAt(row)) {
        parts_.map.setSelected(node);
    }
}

void ItemListView::activateRow(int row) {
    // A double click acts on the row its first click pressed: that click may have selected a row
    // and scrolled the list, so the second one lands on whatever moved under the pointer.
    FileNode* node =
        pressed_ != nullptr && rows_.rowOf(pressed_) >= 0 ? pressed_ : rows_.nodeAt(row);
    pressed_ = nullptr;
    if (node == nullptr) {
        return;
    }
    // A search result or one of the largest files lies in a folder the map may not show: it is
    // shown there, in its own folder.
    if (rows_.listing().showsPath && !(node->isDirectory() && !node->isPackage())) {
        // Files and packages come here. A plain folder goes on to `activate` even when it was
        // found by a search.
        parts_.actions.showInMap(*node);
        return;
    }
    parts_.actions.activate(*node);
}

void ItemListView::showRowMenu(int row, QPoint globalPosition) {
    showItemMenu(itemMenu_.get(), rows_.nodeAt(row), list_, globalPosition);
}

void ItemListView::followHover() {
    FileNode* now = parts_.map.hovered();
    if (now == paintedHover_) {
        return;
    }
    // When the signal arrives the model already holds the new node, so the row to be dimmed is
    // known only from `paintedHover_`.
    repaintNode(paintedHover_);
    repaintNode(now);
    paintedHover_ = now;
}

void ItemListView::followSelection() {
    FileNode* now = parts_.map.selected();
    if (now == paintedSelection_) {
        return;
    }
    repaintNode(paintedSelection_);
    // Recorded even when the new selection is not listed, so the next change starts from the right
    // node. In that case nothing scrolls.
    paintedSelection_ = now;
    const int row = rows_.rowOf(now);
    if (row >= 0) {
        list_->viewport()->update(rowRect(row));
        // Centres the row even if it was already in view, so selecting by a click can move the
        // rows under the pointer.
        list_->scrollTo(rows_.index(row), QAbstractItemView::PositionAtCenter);
    }
}

// Fills the whole column, header included, with a partly transparent window colour; child widgets
// that leave their background unpainted let it through.
void ItemListView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Theme::withOpacity(Theme::windowBackground(palette()), 0.55));
}

}  // namespace velmora
