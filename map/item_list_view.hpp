#pragma once

#include <QListView>
#include <QWidget>

#include <memory>

#include "kit/kept_focus.hpp"
#include "kit/screen_refresh.hpp"
#include "map/insight_cache.hpp"
#include "map/item_list_model.hpp"
#include "map/map_parts.hpp"

class QLabel;
class QStackedWidget;

namespace velmora {

class ItemMenu;
class SegmentedPicker;
class ItemListView;

// The list of rows itself: hover, clicks, double clicks, the context menu and drags, each handed
// to the item list. Its rows stand for their nodes, so a new listing keeps the current row.
class ItemRows : public QListView, public KeyedList {
  public:
    explicit ItemRows(ItemListView& owner);

    std::vector<const void*> rowKeys() const override;
    int keyedCurrentRow() const override { return currentIndex().row(); }
    void setKeyedCurrentRow(int row) override;

  protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    // Return activates the current row as a double click does, Space selects it as a click does.
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

  private:
    ItemListView& owner_;
};

// The column beside the map: the focus's contents, the largest files or the search results, one
// painted row per item (no widget per row). Hover and selection are the model's, so the rows, the
// maps and the hover card agree; only the rows whose look changed are repainted.
class ItemListView : public QWidget {
  public:
    explicit ItemListView(MapParts parts, QWidget* parent = nullptr);

    const MapParts& parts() const { return parts_; }
    // The menu a secondary click on a row shows; none until one is given.
    void setItemMenu(std::shared_ptr<ItemMenu> menu) { itemMenu_ = std::move(menu); }
    ItemListModel& rows() { return rows_; }
    ItemRows* list() const { return list_; }
    // Whether the empty state shows in place of the rows, and its title.
    bool isShowingEmptyState() const;
    QString emptyTitle() const;
    // The header: the mode picker, or "Results: N" while searching.
    bool isShowingPicker() const;
    QString resultsText() const;
    SegmentedPicker* picker() const { return picker_; }

    // A row's rectangle in the list's viewport (the viewport's width) and its tray button's.
    QRect rowRect(int row) const;
    QRectF trayButtonRect(int row) const;
    // How many items have been classified since the tree arrived.
    std::size_t classifiedCount() const { return insights_.size(); }

    // Applies the model's state now instead of on the next turn of the event loop.
    void refresh();

    // What the rows do; the list view calls these.
    void hoverRow(int row);
    void leaveRows();
    void pressRow(int row, QPointF position);
    // The left button came up over `row` (-1: outside the rows, or a drag took the press).
    void releaseRow(int row);
    void selectRow(int row);
    void activateRow(int row);
    void showRowMenu(int row, QPoint globalPosition);

    // Paints one row; the delegate calls it.
    void paintRow(QPainter& painter, const QRect& rect, int row);
    // The help text at a point of a row: the verdict mark's or the tray button's.
    QString rowHelp(int row, QPointF position);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void rebuild();
    ItemRowGeometry rowGeometry(const QRect& rect, const FileNode& node, bool marked) const;
    const Insight& insightOf(const FileNode& node);
    std::optional<int> colorIndex(int row) const;
    void repaintNode(const FileNode* node);
    void followHover();
    void followSelection();
    // Clears the model's hover when it is still the one this list set.
    void releaseHover();

    MapParts parts_;
    std::shared_ptr<ItemMenu> itemMenu_;
    ItemListModel rows_;
    InsightCache insights_;
    QWidget* header_;
    SegmentedPicker* picker_;
    QLabel* results_;
    QStackedWidget* body_;
    ItemRows* list_;
    QWidget* empty_;
    QLabel* emptySymbol_;
    QLabel* emptyTitle_;
    ScreenRefresh refresh_{*this, [this] { rebuild(); }};
    FileNode* rowHover_ = nullptr;      // the row under the pointer
    FileNode* ownHover_ = nullptr;      // the hover this list last gave the model
    FileNode* pressed_ = nullptr;       // the row the last press landed on
    bool clickPending_ = false;         // that press selects its row once released on it
    FileNode* paintedHover_ = nullptr;  // the model's hover as last painted
    FileNode* paintedSelection_ = nullptr;
};

}  // namespace velmora
