/*
 * Lays out, paints and drives a vertical list of equally pitched rows, and presents those rows to
 * assistive technology. RowStack's geometry turns indices into rectangles and heights into
 * indices, for painting and hit testing alike. Pointer and key events end in setHoveredRow and
 * setCurrentRow, which store an index and request repaints; paintEvent then hands the exposed rows
 * to the subclass's paintRow. The accessible objects keep only indices and ids and ask the list
 * afresh on each call, so they follow a new row count without being told.
 */
#include "kit/painted_list.hpp"

#include <algorithm>
#include <unordered_map>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>

#include "kit/focus_ring.hpp"
#include "kit/theme.hpp"

namespace velmora {

// With a pitch of 50, a row height of 44 and an inset of 3, row 2 covers y 103 to 146 within its
// band of 100 to 149. The index is not checked against a row count.
QRect RowStack::rowRect(int index, int width) const {
    return {0, index * pitch + inset, width, rowHeight};
}

int RowStack::bandAt(int y, int count) const {
    // Integer division rounds towards zero, so without this test a y of -10 at pitch 50 would
    // count as row 0.
    if (y < 0 || pitch <= 0) {
        return -1;
    }
    const int row = y / pitch;
    return row < count ? row : -1;
}

std::pair<int, int> RowStack::rowsMeeting(const QRect& exposed, int count) const {
    if (pitch <= 0) {
        return {0, -1};
    }
    // QRect::bottom() is the last line inside the rectangle, so an exposed area of y 0 to 99 at
    // pitch 50 ends at row 1, not 2. For y 120 to 260 and 4 rows the result is 2 and 3. A count of
    // 0 makes the last row -1, and a loop from first to last does not run.
    return {std::max(0, exposed.top() / pitch), std::min(count - 1, exposed.bottom() / pitch)};
}

QColor solidSelectionColor(const QPalette& palette) {
    return readableOn(Theme::accent(palette), palette.color(QPalette::HighlightedText), 4.5);
}

void paintRowHighlight(QPainter& painter, const QRectF& area, const RowState& state,
                       const RowHighlight& look, const QPalette& palette) {
    // Stays invalid for a row that is neither selected, pressed nor hovered, which skips the fill
    // below. Selection wins over a press, and a press over the hover.
    QColor fill;
    const bool solid = state.selected && look.solidSelection;
    if (state.selected) {
        fill =
            solid ? solidSelectionColor(palette) : Theme::withOpacity(Theme::accent(palette), 0.18);
    } else if (state.pressed) {
        fill = Theme::primary(palette, look.pressedOpacity);
    } else if (state.hovered) {
        fill = Theme::primary(palette, look.hoverOpacity);
    }
    if (fill.isValid()) {
        QPainterPath shape;
        shape.addRoundedRect(area, look.radius, look.radius);
        painter.fillPath(shape, fill);
    }
    if (state.focused && solid) {
        painter.save();
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(palette.color(QPalette::HighlightedText), 2));
        // The ring lies 2 inside the fill, so its corners take a radius smaller by 2 to stay
        // parallel (10 becomes 8); a radius below 2 stops at 0.
        const double radius = std::max(0.0, look.radius - 2);
        painter.drawRoundedRect(area.adjusted(2, 2, -2, -2), radius, radius);
        painter.restore();
    } else if (state.focused) {
        paintFocusRing(painter, area.adjusted(-1, 0, 1, 0), look.radius + 1, palette);
    }
}

int rowAfterKey(int key, int current, int count, int page) {
    if (count <= 0) {
        return -1;
    }
    const int last = count - 1;
    // The clamp needs last to be at least 0, which the early return for an empty list ensures.
    // With no current row the page keys count from row 0, so Page Down with a page of 4 goes to
    // row 4, while Up and Down land on row 0 itself.
    const int from = std::clamp(current, 0, last);
    page = std::max(page, 1);
    switch (key) {
        case Qt::Key_Up:
            return current < 0 ? 0 : std::max(from - 1, 0);
        case Qt::Key_Down:
            return current < 0 ? 0 : std::min(from + 1, last);
        case Qt::Key_PageUp:
            return std::max(from - page, 0);
        case Qt::Key_PageDown:
            return std::min(from + page, last);
        case Qt::Key_Home:
            return 0;
        case Qt::Key_End:
            return last;
        default:
            return current;
    }
}

namespace {

// One row as assistive technology sees it: a list item named by the list.
class PaintedRowAccessible : public QAccessibleInterface {
  public:
    PaintedRowAccessible(PaintedList* list, int index) : list_(list), index_(index) {}

    // The QPointer turns null when the list is destroyed, and the count is read anew, so a row
    // object outliving its row turns invalid instead of reaching past the end. It becomes valid
    // again if the list grows back.
    bool isValid() const override { return !list_.isNull() && index_ < list_->rowCount(); }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(list_.data());
    }
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name && isValid() ? list_->rowAccessibleName(index_)
                                                      : QString();
    }
    void setText(QAccessible::Text /*kind*/, const QString& /*text*/) override {}
    // In screen coordinates, worked out at each call, so it follows scrolling and a moved window.
    QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        const QRect row = list_->rowRect(index_);
        return {list_->mapToGlobal(row.topLeft()), row.size()};
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.focusable = true;
        state.focused = isValid() && list_->showsFocus(index_);
        return state;
    }
    int index() const { return index_; }

  private:
    QPointer<PaintedList> list_;
    int index_;
};

// The list as assistive technology sees it: its rows are its children, made when first asked
// for and kept as long as the list.
class PaintedListAccessible : public QAccessibleWidget {
  public:
    explicit PaintedListAccessible(PaintedList* list)
        : QAccessibleWidget(list, QAccessible::List) {}
    // The row objects are registered with Qt's accessibility cache, which holds them by id; they
    // would stay there after the list if they were not deleted here.
    ~PaintedListAccessible() override {
        for (const auto& [index, id] : rows_) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }
    PaintedListAccessible(const PaintedListAccessible&) = delete;
    PaintedListAccessible& operator=(const PaintedListAccessible&) = delete;

    int childCount() const override { return list().rowCount(); }
    // Repeated calls for one index give the same object, since it is looked up by its id once
    // made. Rows beyond a count that has shrunk stay in the map, but the range check comes first
    // and hides them.
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) {
            return nullptr;
        }
        if (const auto found = rows_.find(index); found != rows_.end()) {
            return QAccessible::accessibleInterface(found->second);
        }
        auto* row = new PaintedRowAccessible(&list(), index);
        rows_.emplace(index, QAccessible::registerAccessibleInterface(row));
        return row;
    }
    // Searches only the rows already handed out by child(); anything else gives -1.
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (const auto& [index, id] : rows_) {
            if (QAccessible::accessibleInterface(id) == child) {
                return index;
            }
        }
        return -1;
    }
    // Takes screen coordinates. Outside the rows rowAt gives -1, which child() turns into null;
    // the same range check covers a focused list without a current row in focusChild().
    QAccessibleInterface* childAt(int x, int y) const override {
        return child(list().rowAt(list().mapFromGlobal(QPoint(x, y))));
    }
    QAccessibleInterface* focusChild() const override {
        return list().hasFocus() ? child(list().currentRow()) : nullptr;
    }

  private:
    // The cast holds because the constructor accepts nothing but a PaintedList.
    PaintedList& list() const { return *static_cast<PaintedList*>(widget()); }

    // Accessibility ids by row index; mutable because child() is const and fills the map on
    // demand.
    mutable std::unordered_map<int, QAccessible::Id> rows_;
};

// The cast recognises subclasses too, whatever their class name. Null leaves the object to Qt's
// other factories.
QAccessibleInterface* paintedListAccessible(const QString& /*className*/, QObject* object) {
    if (auto* list = dynamic_cast<PaintedList*>(object)) {
        return new PaintedListAccessible(list);
    }
    return nullptr;
}

}  // namespace

PaintedList::PaintedList(RowStack stack, QWidget* parent) : QWidget(parent), stack_(stack) {
    // A local static is initialised once, so the factory is installed with the first list and not
    // again for later ones.
    static const bool accessible = [] {
        QAccessible::installFactory(&paintedListAccessible);
        return true;
    }();
    (void)accessible;
    // Without tracking, Qt sends move events only while a button is held, and the hover would not
    // follow the pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

// The current row is only pulled in when it lies past the new end: row 8 of 10 becomes row 4 when
// 5 remain, and -1 when none do. This neither scrolls nor announces, and the hover is cleared
// without calling hoveredRowChanged.
void PaintedList::setRowCount(int count) {
    rowCount_ = count;
    hoveredRow_ = -1;
    currentRow_ = std::min(currentRow_, count - 1);
    setFixedHeight(stack_.height(count));
    updateGeometry();
    update();
}

QString PaintedList::rowAccessibleName(int /*index*/) const {
    return {};
}

const void* PaintedList::rowKey(int /*index*/) const {
    return nullptr;
}

std::vector<const void*> PaintedList::rowKeys() const {
    std::vector<const void*> keys;
    keys.reserve(static_cast<std::size_t>(rowCount_));
    for (int i = 0; i < rowCount_; ++i) {
        keys.push_back(rowKey(i));
    }
    return keys;
}

void PaintedList::activateRow(int /*index*/) {}

// Any index outside the rows means no current row. Setting the row that is already current does
// nothing, so it does not scroll back to it either.
void PaintedList::setCurrentRow(int index) {
    index = index < 0 || index >= rowCount_ ? -1 : index;
    if (index == currentRow_) {
        return;
    }
    // The ring leaves one row and enters another, so both areas need a repaint. update() only
    // queues it, and painting sees the new index.
    updateRing(currentRow_);
    currentRow_ = index;
    updateRing(index);
    if (index >= 0) {
        scrollToRow(index);
        announceCurrentRow();
    }
}

void PaintedList::updateRing(int index) {
    if (index >= 0) {
        // A ring may reach a little past its row.
        update(rowRect(index).adjusted(0, -focusRingReach, 0, focusRingReach));
    }
}

// A viewport 420 high at pitch 50 gives 8 rows. Outside a scroll area the list's own height
// counts, and the result is at least 1 so that a page key still moves.
int PaintedList::pageRows() const {
    int height = this->height();
    for (QWidget* above = parentWidget(); above != nullptr; above = above->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(above)) {
            height = area->viewport()->height();
            break;
        }
    }
    return stack_.pitch > 0 ? std::max(1, height / stack_.pitch) : 1;
}

void PaintedList::scrollToRow(int index) {
    for (QWidget* above = parentWidget(); above != nullptr; above = above->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(above)) {
            // mapTo needs a target that is an ancestor of this widget, which this test ensures.
            // Only the nearest scroll area is scrolled.
            if (area->widget() != nullptr && area->widget()->isAncestorOf(this)) {
                // The row's whole band, gap included, so the last row shows to the list's end.
                const QPoint middle =
                    mapTo(area->widget(), QPoint(0, index * stack_.pitch + stack_.pitch / 2));
                // The margin is half a band, rounded up: for a pitch of 51 the middle is 25 and
                // the margin 26, which reaches the band's far edge.
                area->ensureVisible(middle.x(), middle.y(), 0, (stack_.pitch + 1) / 2);
            }
            return;
        }
    }
}

void PaintedList::announceCurrentRow() {
    // A row changed while the list lacks the focus is not announced here; focusInEvent does it
    // once the focus arrives.
    if (!hasFocus() || currentRow_ < 0 || !QAccessible::isActive()) {
        return;
    }
    QAccessibleEvent event(this, QAccessible::Focus);
    // The event carries the row index, which Qt resolves through the child() of the list's
    // accessible object.
    event.setChild(currentRow_);
    QAccessible::updateAccessibility(&event);
}

void PaintedList::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) &&
        event->modifiers() == Qt::NoModifier) {
        if (currentRow_ >= 0) {
            activateRow(currentRow_);
        }
        // Accepted even without a current row, so the key does not go on to the parent.
        event->accept();
        return;
    }
    constexpr int movingKeys[] = {Qt::Key_Up,       Qt::Key_Down, Qt::Key_PageUp,
                                  Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
    if (std::find(std::begin(movingKeys), std::end(movingKeys), key) == std::end(movingKeys)) {
        QWidget::keyPressEvent(event);
        return;
    }
    // The list keeps the keys that move it even at its ends, so they never scroll its parent.
    setCurrentRow(rowAfterKey(key, currentRow_, rowCount_, pageRows()));
    event->accept();
}

void PaintedList::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // The first focus makes row 0 current, and setCurrentRow then repaints and announces it. A row
    // that is already current would be ignored there, so the other branch does both itself.
    if (currentRow_ < 0 && rowCount_ > 0) {
        setCurrentRow(0);
    } else {
        updateRing(currentRow_);
        announceCurrentRow();
    }
}

void PaintedList::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    updateRing(currentRow_);
}

void PaintedList::hoveredRowChanged(int /*before*/, int /*now*/) {
    update();
}

// Pointer moves within one row stop at the comparison, so hoveredRowChanged runs only when the row
// changes, with the new index already stored.
void PaintedList::setHoveredRow(int row) {
    if (row == hoveredRow_) {
        return;
    }
    const int before = hoveredRow_;
    hoveredRow_ = row;
    hoveredRowChanged(before, row);
}

void PaintedList::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto [first, last] = stack_.rowsMeeting(event->rect(), rowCount_);
    for (int i = first; i <= last; ++i) {
        const QRect rect = rowRect(i);
        // A band's gap may be exposed while its row is not.
        if (rect.intersects(event->rect())) {
            paintRow(painter, rect, i);
        }
    }
}

void PaintedList::mouseMoveEvent(QMouseEvent* event) {
    setHoveredRow(rowAt(event->position().toPoint()));
}

void PaintedList::leaveEvent(QEvent* event) {
    setHoveredRow(-1);
    QWidget::leaveEvent(event);
}

}  // namespace velmora
