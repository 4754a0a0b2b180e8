#pragma once

#include <QLayout>
#include <QList>

#include "kit/adaptive_columns.hpp"

namespace velmora {

// A grid with as many equal columns as `adaptiveColumns` allows, filled row by row; each item is
// as wide as its column, as high as it asks for that width, and aligned to the top of its row.
class AdaptiveGridLayout : public QLayout {
  public:
    AdaptiveGridLayout(double minimumColumnWidth, double spacing, QWidget* parent = nullptr);
    ~AdaptiveGridLayout() override;

    int columnCount() const;  // for the current width

    // Room each item keeps around its visible part (a card's shadow): the columns, their spacing
    // and the minimum width count the visible parts, and the items reach that far beyond them.
    void setItemOutset(const QMargins& outset);

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

  private:
    // Lays the items out in `rect` (only measuring unless `apply`) and gives the height used.
    int arrange(const QRect& rect, bool apply) const;
    // The columns' least width: the one given, or the widest minimum of a shown item's visible
    // part when that is more.
    double columnMinimum() const;

    QList<QLayoutItem*> items_;
    double minimumColumnWidth_;
    double spacing_;
    QMargins outset_;
};

}  // namespace velmora
