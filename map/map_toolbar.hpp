#pragma once

#include <QToolBar>

#include "kit/coalesced_refresh.hpp"

class QAction;
class QLabel;
class QLineEdit;
class QToolButton;

namespace velmora {

class MapHost;
class SegmentedPicker;

// What the map screen puts in the window's toolbar while it is shown: Back, the title and the
// subtitle (Qt windows have no subtitle of their own), the view picker, the colour menu, "Scan
// Again" and the search field. Every control reads and writes the model.
class MapToolbar : public QToolBar {
  public:
    explicit MapToolbar(MapHost& model, QWidget* parent = nullptr);

    QToolButton* backButton() const { return back_; }
    SegmentedPicker* viewPicker() const { return views_; }
    QToolButton* colorsButton() const { return colors_; }
    QToolButton* scanAgainButton() const { return scanAgain_; }
    QLineEdit* searchField() const { return search_; }
    QString titleText() const;
    QString subtitleText() const;

    // Applies the model's state now instead of on the next turn of the event loop.
    void refresh();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    // Lets the parts give way (`mapToolbarFit`) until the row fits the toolbar's width, so no
    // control goes behind the toolbar's extension button.
    void fitToWidth();
    void showTitles(double width);

    MapHost& model_;
    QToolButton* back_;
    QWidget* titles_;
    QLabel* title_;
    QLabel* subtitle_;
    QString fullTitle_;
    QString fullSubtitle_;
    SegmentedPicker* views_;
    QToolButton* colors_;
    QAction* byFolder_;
    QAction* byKind_;
    QToolButton* scanAgain_;
    QLineEdit* search_;
    CoalescedRefresh refresh_{[this] { refresh(); }};
};

}  // namespace velmora
