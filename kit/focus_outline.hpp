#pragma once

#include <QWidget>

class QAbstractScrollArea;

namespace velmora {

// The focus ring of a scroll area that takes a Tab stop of its own, so the keyboard can scroll a
// screen whose text no control reaches: shown around the area's edge while it has the focus and
// the window's focus moves by keyboard (as the style shows a button's), over its viewport and
// scroll bars, letting the mouse through. A click into the area gives it the focus without a
// ring. Made a child of `area`, which owns it; hidden otherwise, so it covers nothing then.
// While the area holds a control of its own, the area is no stop: the keyboard's focus goes on
// to its first control (or, going back, to the control before the area), and the page keys the
// control leaves alone still scroll the area.
class FocusOutline : public QWidget {
  public:
    explicit FocusOutline(QAbstractScrollArea& area);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void follow();
    // Hands the focus that reached the area on to the control it stands for; false when the area
    // holds none.
    bool passOn(Qt::FocusReason reason);

    QAbstractScrollArea& area_;
    bool clicked_ = false;  // the area's focus came from the mouse
};

}  // namespace velmora
