#pragma once

#include <optional>
#include <span>
#include <vector>

#include <QLayout>
#include <QList>
#include <QSizeF>

namespace velmora {

// Places its items left to right in rows, starting a new row when the next item would make the
// row wider than the space, the way words wrap. Each item always gets its ideal size (its size
// hint), so nothing is squeezed; an item wider than the space gets a row of its own and
// overflows to the right. Rows share their top edge and nothing is cached between layouts.
class FlowLayout : public QLayout {
  public:
    struct Row {
        std::vector<int> indices;  // the row's items, in order
        double y = 0;              // the row's top, from the top of the layout's area
        double width = 0;          // item widths plus `spacing` between neighbours
        double height = 0;         // the tallest item's height
    };

    FlowLayout(double spacing, double lineSpacing, QWidget* parent = nullptr);
    ~FlowLayout() override;

    // The rows for items of ideal sizes `sizes` in a space `maxWidth` wide. An item that fits
    // exactly stays on its row; the first item of a row never moves.
    static std::vector<Row> rows(std::span<const QSizeF> sizes, double spacing, double lineSpacing,
                                 double maxWidth);
    // The layout's size for a proposed width: that width itself when one is proposed, else the
    // widest row; the height is the last row's bottom (0 without items).
    static QSizeF sizeThatFits(std::span<const QSizeF> sizes, double spacing, double lineSpacing,
                               std::optional<double> proposedWidth);

    double flowSpacing() const { return spacing_; }
    double lineSpacing() const { return lineSpacing_; }

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

  private:
    std::vector<QSizeF> idealSizes() const;

    QList<QLayoutItem*> items_;
    double spacing_;
    double lineSpacing_;
};

}  // namespace velmora
