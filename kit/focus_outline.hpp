#pragma once

#include <QWidget>

class QAbstractScrollArea;

namespace velmora {

// The focus ring of a scroll area that takes a Tab stop of its own, so the keyboard can scroll a
// screen whose text no control reaches: shown around the area's edge while it has the focus and
// the window's focus moves by keyboard (as the style shows a button's), over its viewport and
// scroll bars, letting the mouse through. A click into the area gives it the focus without a
// ring. Made a child of `area`, which owns it; hidden otherwise, so it covers nothing then.
class FocusOutline : public QWidget {
  public:
    explicit FocusOutline(QAbstractScrollArea& area);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void follow();

    QAbstractScrollArea& area_;
    bool clicked_ = false;  // the area's focus came from the mouse
};

}  // namespace velmora
