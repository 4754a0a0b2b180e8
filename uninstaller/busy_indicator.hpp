#pragma once

#include <QElapsedTimer>
#include <QWidget>

class QTimer;

namespace velmora {

// A small spinning arc for work of unknown length. It turns only while shown and while
// animations are on; otherwise it stands still.
class BusyIndicator : public QWidget {
  public:
    explicit BusyIndicator(int side, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {side_, side_}; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    int side_;
    QTimer* timer_;
    QElapsedTimer clock_;
};

}  // namespace velmora
