#pragma once

#include <QPalette>
#include <QRect>
#include <QRectF>
#include <QWidget>

#include "kit/kept_focus.hpp"

class QPainter;

namespace velmora {

// Where the rows of a painted list lie: one row height at a fixed pitch. Row i owns the band
// from i × pitch to (i + 1) × pitch and is drawn `inset` below the band's top; the rest of the
// band is the gap to the next row.
struct RowStack {
    int rowHeight = 0;
    int pitch = 0;
    int inset = 0;

    // Row `index`'s rectangle in a list `width` wide.
    QRect rowRect(int index, int width) const;
    // The row whose band holds `y` among `count` rows, or -1 above the first band and below the
    // last (a point in a gap counts as the row above it).
    int bandAt(int y, int count) const;
    // The first and last rows whose bands meet `exposed` vertically; first > last when none do.
    std::pair<int, int> rowsMeeting(const QRect& exposed, int count) const;
    // The height of `count` rows with their gaps.
    int height(int count) const { return count * pitch; }
};

// What a row shows of its state.
struct RowState {
    bool selected = false;
    bool hovered = false;
    bool pressed = false;
    bool focused = false;
};

// How a list marks a row's state on its background: a rounded shape of `radius`, filled for the
// selection (with the accent at 0.18, or `solidSelectionColor` when `solidSelection`; the row's
// text then takes the highlighted text colour), else while pressed or under the pointer with the
// primary colour at `pressedOpacity` or `hoverOpacity`; the focus ring goes around it.
struct RowHighlight {
    double radius = 10;
    double hoverOpacity = 0.06;
    double pressedOpacity = 0.06;
    bool solidSelection = false;
};

// The fill of a solid selection: the accent, darkened (or lightened) just enough for the
// palette's highlighted text to read on it at 4.5:1.
QColor solidSelectionColor(const QPalette& palette);

// Paints the background of a row of `area` in `state`; nothing for a plain row. On a solid
// selection the focus ring is drawn inside the fill in the highlighted text colour, where an
// accent ring would vanish against the accent.
void paintRowHighlight(QPainter& painter, const QRectF& area, const RowState& state,
                       const RowHighlight& look, const QPalette& palette);

// The row a key moves the current row to among `count` rows, from `current` (-1: none yet),
// with `page` rows to a page; `current` itself for a key that moves nothing. Up and Down step,
// Page Up and Page Down go a page, Home and End to the ends, all stopping at the ends.
int rowAfterKey(int key, int current, int count, int page);

// A list that paints its rows itself (no widget per row), so thousands of rows cost only the
// ones in view: it is as tall as all its rows, paints only those an update exposes, and keeps
// the row under the pointer. The keyboard reaches it with Tab and moves a current row with the
// arrows, Home, End and the page keys (scrolling it into view in an enclosing scroll area);
// Return or Space activates it as a click does. Assistive technology sees a list whose children
// are the rows, each named by `rowAccessibleName`. Subclasses paint a row (with the focus ring
// where `showsFocus` says), say what a press and an activation do, and name the item of a row
// (`rowKey`) so a refresh keeps the current row on it.
class PaintedList : public QWidget, public KeyedList {
    Q_OBJECT

  public:
    PaintedList(RowStack stack, QWidget* parent = nullptr);

    int rowCount() const { return rowCount_; }
    // The row under the pointer, or -1.
    int hoveredRow() const { return hoveredRow_; }
    // The row the keyboard acts on, or -1.
    int currentRow() const { return currentRow_; }
    void setCurrentRow(int index);
    QRect rowRect(int index) const { return stack_.rowRect(index, width()); }
    // The row whose band holds `point`, or -1.
    int rowAt(QPoint point) const { return stack_.bandAt(point.y(), rowCount_); }
    // Whether row `index` shows the focus ring: it is current and the list has the focus. The
    // ring may reach `focusRingReach` above and below the row.
    static constexpr int focusRingReach = 4;
    bool showsFocus(int index) const { return index == currentRow_ && hasFocus(); }
    // What assistive technology reads for row `index`; empty by default.
    virtual QString rowAccessibleName(int index) const;
    // The item row `index` stands for, by identity; null by default (rows are kept by place).
    virtual const void* rowKey(int index) const;

    std::vector<const void*> rowKeys() const override;
    int keyedCurrentRow() const override { return currentRow_; }
    void setKeyedCurrentRow(int row) override { setCurrentRow(row); }

  protected:
    // Sets the number of rows: the list takes their height, forgets the hover and repaints. The
    // current row stays where it was, within the new rows.
    void setRowCount(int count);
    // Paints row `index` in `rect`; the painter is antialiased.
    virtual void paintRow(QPainter& painter, const QRect& rect, int index) = 0;
    // The pointer moved onto another row (-1: none); repaints by default.
    virtual void hoveredRowChanged(int before, int now);
    // Return or Space on the current row: what a click on it does. Nothing by default.
    virtual void activateRow(int index);

    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void setHoveredRow(int row);
    // Rows of the scroll area's viewport the list lies in, or of the list itself.
    int pageRows() const;
    void scrollToRow(int index);
    void updateRing(int index);
    void announceCurrentRow();

    RowStack stack_;
    int rowCount_ = 0;
    int hoveredRow_ = -1;
    int currentRow_ = -1;
};

}  // namespace velmora
