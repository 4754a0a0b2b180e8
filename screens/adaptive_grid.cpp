/*
 * Arranges items in rows of equally wide columns, with as many columns as the width allows.
 * arrange does the work for both measuring and placing: heightForWidth calls it without applying,
 * setGeometry with, so the reported height and the real positions follow the same arithmetic.
 * columnMinimum feeds the column count from the items' own needs. The outset is a border of each
 * item that lies outside its column and is taken off when measuring and added when placing.
 */
#include "screens/adaptive_grid.hpp"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace velmora {

AdaptiveGridLayout::AdaptiveGridLayout(double minimumColumnWidth, double spacing, QWidget* parent)
    : QLayout(parent), minimumColumnWidth_(minimumColumnWidth), spacing_(spacing) {
    setContentsMargins(0, 0, 0, 0);
}

AdaptiveGridLayout::~AdaptiveGridLayout() {
    // The layout owns its items; takeAt gives null once the list is empty, which ends the loop.
    while (QLayoutItem* item = takeAt(0)) {
        delete item;
    }
}

int AdaptiveGridLayout::columnCount() const {
    const QRect area = geometry().marginsRemoved(contentsMargins());
    return adaptiveColumns(area.width(), columnMinimum(), spacing_);
}

double AdaptiveGridLayout::columnMinimum() const {
    // A larger desktop font makes a card need more than the columns' own minimum: the columns
    // then grow with it instead of cutting its texts.
    double widest = minimumColumnWidth_;
    for (QLayoutItem* item : items_) {
        if (!item->isEmpty()) {
            // The outset is taken off because it lies outside the column: a minimum of 216 with 8
            // on either side asks for 200.
            widest = std::max(
                widest, double(item->minimumSize().width() - outset_.left() - outset_.right()));
        }
    }
    return widest;
}

void AdaptiveGridLayout::setItemOutset(const QMargins& outset) {
    outset_ = outset;
    // Column widths and item heights depend on the outset, so sizes computed earlier no longer
    // hold.
    invalidate();
}

void AdaptiveGridLayout::addItem(QLayoutItem* item) {
    items_.append(item);
}

int AdaptiveGridLayout::count() const {
    return static_cast<int>(items_.size());
}

QLayoutItem* AdaptiveGridLayout::itemAt(int index) const {
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* AdaptiveGridLayout::takeAt(int index) {
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

Qt::Orientations AdaptiveGridLayout::expandingDirections() const {
    return Qt::Horizontal;
}

int AdaptiveGridLayout::heightForWidth(int width) const {
    // The height of the rectangle plays no part in the result, so 0 will do.
    return arrange(QRect(0, 0, width, 0), false);
}

QSize AdaptiveGridLayout::sizeHint() const {
    // Rounded up, so the hinted width is not below a fractional column minimum.
    const int width = static_cast<int>(std::ceil(columnMinimum()));
    return {width, heightForWidth(width)};
}

QSize AdaptiveGridLayout::minimumSize() const {
    // Lets the layout be made narrower than one column.
    return {0, 0};
}

void AdaptiveGridLayout::setGeometry(const QRect& rect) {
    // Stores the rectangle that columnCount later reads back through geometry().
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int AdaptiveGridLayout::arrange(const QRect& outer, bool apply) const {
    const QMargins margins = contentsMargins();
    const QRect rect = outer.marginsRemoved(margins);
    QList<QLayoutItem*> shown;
    for (QLayoutItem* item : items_) {
        if (!item->isEmpty()) {
            shown.append(item);
        }
    }
    if (shown.isEmpty()) {
        // With nothing to show the height is 0, without even the margins.
        return 0;
    }
    const int outsetWidth = outset_.left() + outset_.right();
    const int outsetHeight = outset_.top() + outset_.bottom();
    const int columns = adaptiveColumns(rect.width(), columnMinimum(), spacing_);
    // Relies on at least one column, both as the divisor here and as the step of the row loop. A
    // width of 620 with spacing 10 and three columns gives (620 - 20) / 3 = 200; the lower bound
    // covers an area too narrow for its gaps.
    const double columnWidth =
        std::max(0.0, (rect.width() - spacing_ * (columns - 1)) / double(columns));
    double y = rect.y();
    for (qsizetype start = 0; start < shown.size(); start += columns) {
        const qsizetype end = std::min<qsizetype>(start + columns, shown.size());
        int rowHeight = 0;
        const int width = static_cast<int>(std::floor(columnWidth));
        for (qsizetype i = start; i < end; ++i) {
            QLayoutItem* item = shown.at(i);
            const int itemWidth = width + outsetWidth;
            // The item is asked for its height at the width it will really get, outset included;
            // only the part inside the column counts towards the row.
            const int height = (item->hasHeightForWidth() ? item->heightForWidth(itemWidth)
                                                          : item->sizeHint().height()) -
                               outsetHeight;
            rowHeight = std::max(rowHeight, height);
            if (apply) {
                // Uses the unrounded column width so rounding does not add up. At width 400,
                // spacing 10 and three columns, the column is 126.67: items are 126 wide and start
                // at 0, 137 and 273.
                const double x = rect.x() + double(i - start) * (columnWidth + spacing_);
                const QRect visible(static_cast<int>(std::round(x)), static_cast<int>(y), width,
                                    height);
                // Items keep their own height at the top of the row and are not stretched to its
                // tallest.
                item->setGeometry(visible.marginsAdded(outset_));
            }
        }
        // Spacing goes between rows, not after the last: two rows of 50 with spacing 10 make 110.
        y += rowHeight + (end < shown.size() ? spacing_ : 0);
    }
    return static_cast<int>(std::ceil(y - rect.y())) + margins.top() + margins.bottom();
}

}  // namespace velmora
