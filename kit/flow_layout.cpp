/*
 * Wraps items into rows, with the arithmetic kept apart from the widgets. The static functions
 * work on plain sizes: `rows` decides the breaks and sizeThatFits measures the outcome. The layout
 * overrides collect the items' ideal sizes, take off the margins and call them. Measuring and
 * placing both go through `rows`, so the height promised for a width matches the rows that are
 * later laid out; a change to the breaking rule belongs there.
 */
#include "kit/flow_layout.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QWidget>

namespace velmora {

FlowLayout::FlowLayout(double spacing, double lineSpacing, QWidget* parent)
    : QLayout(parent), spacing_(spacing), lineSpacing_(lineSpacing) {
    setContentsMargins(0, 0, 0, 0);
}

// QLayout leaves its items to the subclass, so they are deleted here. takeAt returns null once the
// list is empty, which ends the loop.
FlowLayout::~FlowLayout() {
    while (QLayoutItem* item = takeAt(0)) {
        delete item;
    }
}

std::vector<FlowLayout::Row> FlowLayout::rows(std::span<const QSizeF> sizes, double spacing,
                                              double lineSpacing, double maxWidth) {
    std::vector<Row> result;
    Row current;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const double w = sizes[i].width();
        const double h = sizes[i].height();
        double gap = 0;
        // With widths of 40, spacing 10 and a space of 100, the second item gives 10 + 40 + 40 =
        // 90 and stays; the third gives 10 + 90 + 40 = 140 and wraps. The check for an empty row
        // lets an item wider than the space be placed without leaving an empty row before it.
        if (!current.indices.empty() && spacing + current.width + w > maxWidth) {
            // Worked out before `current` is reset. A row at 0 with height 20 and line spacing 8
            // puts the next one at 28.
            const double nextY = current.y + current.height + lineSpacing;
            result.push_back(std::move(current));
            current = Row{};
            current.y = nextY;
        } else if (!current.indices.empty()) {
            gap = spacing;
        }
        if (h >= current.height) {
            current.height = h;
        }
        current.indices.push_back(static_cast<int>(i));
        // `gap` is still 0 for the first item of a row, so the width has no leading spacing.
        current.width += w + gap;
    }
    // The loop stores a row only when the next one starts, so the last is added here. Without
    // items there are no rows.
    if (!current.indices.empty()) {
        result.push_back(std::move(current));
    }
    return result;
}

QSizeF FlowLayout::sizeThatFits(std::span<const QSizeF> sizes, double spacing, double lineSpacing,
                                std::optional<double> proposedWidth) {
    // Without a proposed width nothing exceeds the limit, so all items form a single row.
    const double maxWidth = proposedWidth.value_or(std::numeric_limits<double>::infinity());
    const std::vector<Row> formed = rows(sizes, spacing, lineSpacing, maxWidth);
    const double height = formed.empty() ? 0 : formed.back().y + formed.back().height;
    if (proposedWidth) {
        return {*proposedWidth, height};
    }
    double widest = 0;
    for (const Row& row : formed) {
        widest = std::max(widest, row.width);
    }
    return {widest, height};
}

// One entry per item, in the order of `items_`, because the indices in a Row are used for both
// lists. An empty item, such as a hidden widget, therefore gets a zero size instead of being left
// out.
std::vector<QSizeF> FlowLayout::idealSizes() const {
    std::vector<QSizeF> sizes;
    sizes.reserve(static_cast<std::size_t>(items_.size()));
    for (QLayoutItem* item : items_) {
        sizes.emplace_back(item->isEmpty() ? QSizeF(0, 0) : QSizeF(item->sizeHint()));
    }
    return sizes;
}

// The layout owns the item from here until takeAt hands it back to the caller.
void FlowLayout::addItem(QLayoutItem* item) {
    items_.append(item);
    invalidate();
}

int FlowLayout::count() const {
    return static_cast<int>(items_.size());
}

QLayoutItem* FlowLayout::itemAt(int index) const {
    // Qt walks a layout by raising the index until it gets null, so an index past the end is a
    // normal call.
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index) {
    if (index < 0 || index >= items_.size()) {
        return nullptr;
    }
    QLayoutItem* item = items_.takeAt(index);
    invalidate();
    return item;
}

Qt::Orientations FlowLayout::expandingDirections() const {
    return {};
}

bool FlowLayout::hasHeightForWidth() const {
    // Without this Qt would not ask heightForWidth and would go by the size hint, whose height is
    // that of a single row.
    return true;
}

int FlowLayout::heightForWidth(int width) const {
    const QMargins m = contentsMargins();
    const std::vector<QSizeF> sizes = idealSizes();
    const QSizeF size = sizeThatFits(sizes, spacing_, lineSpacing_,
                                     static_cast<double>(width - m.left() - m.right()));
    // Rounded up so that a fractional height does not cut off the last row.
    return static_cast<int>(std::ceil(size.height())) + m.top() + m.bottom();
}

QSize FlowLayout::sizeHint() const {
    const QMargins m = contentsMargins();
    const std::vector<QSizeF> sizes = idealSizes();
    const QSizeF size = sizeThatFits(sizes, spacing_, lineSpacing_, std::nullopt);
    return QSize(static_cast<int>(std::ceil(size.width())),
                 static_cast<int>(std::ceil(size.height()))) +
           QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::minimumSize() const {
    // The narrowest sensible width is the widest single item; the height follows from it.
    int widest = 0;
    for (QLayoutItem* item : items_) {
        widest = std::max(widest, item->sizeHint().width());
    }
    // heightForWidth expects the outer width and takes the margins off again: a widest item of 80
    // with side margins of 5 asks for 90, and the rows are formed in 80.
    const QMargins m = contentsMargins();
    return {widest + m.left() + m.right(), heightForWidth(widest + m.left() + m.right())};
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const QRect area = rect.marginsRemoved(contentsMargins());
    const std::vector<QSizeF> sizes = idealSizes();
    for (const Row& row : rows(sizes, spacing_, lineSpacing_, area.width())) {
        // The position stays fractional and is rounded per item, so errors do not add up: from 0,
        // widths of 10 with spacing 2.5 land at 0, 13 and 25.
        double x = area.left();
        for (const int index : row.indices) {
            const QSizeF size = sizes[static_cast<std::size_t>(index)];
            items_.at(index)->setGeometry(
                QRect(QPoint(static_cast<int>(std::lround(x)),
                             static_cast<int>(std::lround(area.top() + row.y))),
                      size.toSize()));
            x += size.width() + spacing_;
        }
    }
}

}  // namespace velmora
