#pragma once

#include <unordered_set>

#include <QPointer>
#include <QWidget>

#include "kit/byte_counter.hpp"
#include "kit/painted_list.hpp"
#include "screens/cleanup_tray_header.hpp"
#include "screens/cleanup_tray_presenter.hpp"

class QLayout;
class QMessageBox;
class QPushButton;
class QBoxLayout;
class QScrollArea;
class QVBoxLayout;

namespace velmora {

class ToolActions;

// The tray's items, drawn row by row as they come into view, so a tray of thousands of entries
// costs only the rows shown. Each row: the verdict's symbol (its tooltip says what deleting does),
// the name, the size and a button that takes the item out.
class TrayList : public PaintedList {
  public:
    TrayList(ToolActions& actions, TrayRowMetrics metrics, QWidget* parent = nullptr);

    void setRows(std::vector<TrayRowPresentation> rows);
    const std::vector<TrayRowPresentation>& rows() const { return rows_; }
    // Brings the rows of the items not in `shownBefore` in from the leading edge while they fade
    // in, with the tray's spring; the others stand still.
    void enterNew(const std::unordered_set<const FileNode*>& shownBefore);
    // How far the entering rows have come in: 0 at the edge, 1 in place.
    double entrance() const { return entrance_; }
    bool isEntering(int index) const;

    // The remove button of row `index`, within the row.
    QRect removeButtonRect(int index) const;

    QSize sizeHint() const override;
    // The row's name and size.
    QString rowAccessibleName(int index) const override;
    const void* rowKey(int index) const override;

  protected:
    // Return or Space takes the current row out of the tray, as its remove button does.
    void activateRow(int index) override;
    bool event(QEvent* event) override;
    void paintRow(QPainter& painter, const QRect& rect, int index) override;
    void paintRowContent(QPainter& painter, const QRect& rect, int index);
    // Only the remove button lights under the pointer, not the row.
    void hoveredRowChanged(int before, int now) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    // The row drawn at `point` (not its gap), if any.
    std::optional<int> drawnRowAt(QPoint point) const;

    ToolActions& actions_;
    TrayRowMetrics metrics_;
    std::vector<TrayRowPresentation> rows_;
    std::vector<bool> entering_;
    double entrance_ = 1;
    std::optional<int> hoveredRemove_;
};

// The cleanup tray at the sidebar's foot: what waits to go to the Trash, what it frees per
// verdict, one warning, "Clear" and "Move to Trash" with its confirmation. Items dragged in from
// outside (file URLs, taken as a copy only) go through the model, which decides what is taken.
class CleanupTrayView : public QWidget {
  public:
    explicit CleanupTrayView(ToolActions& actions, QWidget* parent = nullptr);

    void setData(CleanupTrayData data);
    const CleanupTrayPresentation& presentation() const { return presentation_; }

    bool isDropTargeted() const { return dropTargeted_; }
    // The open confirmation, if any.
    QMessageBox* confirmation() const;
    // "Move to Trash": opens the confirmation.
    void confirmMove();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // Makes the panel anew from the data: the header, then either the empty text or the list,
    // the impact and the buttons.
    void rebuild();
    // The text of an empty tray; the list's height and the total drop to nothing at once.
    void showEmpty(QVBoxLayout* column);
    // The list of entries, its change from `before` (the entries shown until now) animated.
    void addList(QVBoxLayout* column, const std::unordered_set<const FileNode*>& before);
    // "Clear" and "Move to Trash".
    QLayout* buttonRow();
    // Side by side where the panel is wide enough, else one under the other.
    void placeButtons();
    // Moves the list's height and the total from what they showed before the rebuild to the
    // new figures, and brings in the rows that are new.
    void animateChange(QScrollArea* scroll, TrayList* list,
                       const std::unordered_set<const FileNode*>& before);
    void setDropTargeted(bool targeted);

    ToolActions& actions_;
    CleanupTrayData data_;
    CleanupTrayPresentation presentation_;
    bool dropTargeted_ = false;
    QWidget* content_ = nullptr;
    QPointer<QScrollArea> scroll_;
    QPointer<CleanupTrayHeader> header_;
    QPointer<QBoxLayout> buttons_;
    QPointer<QPushButton> clear_;
    QPointer<QPushButton> move_;
    // What the panel shows now, part way through a change: the list's height and the total.
    int shownListHeight_ = 0;
    ByteCounter totalCounter_;
    QPointer<QMessageBox> confirmation_;
};

}  // namespace velmora
