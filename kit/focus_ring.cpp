#include "kit/focus_ring.hpp"

#include <QAbstractButton>
#include <QEvent>
#include <QPainter>

#include "kit/theme.hpp"

namespace velmora {

void paintFocusRing(QPainter& painter, const QRectF& rect, double radius, const QPalette& palette) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Theme::focusRingColor(palette), 2));
    // Inside the widget's own rectangle, so no neighbour has to repaint it.
    painter.drawRoundedRect(rect.adjusted(1, 1, -1, -1), radius, radius);
    painter.restore();
}

namespace {

class FocusRingPainter : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Null while the button is being destroyed: what is left of it is a plain widget.
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (button == nullptr) {
            return false;
        }
        switch (event->type()) {
            case QEvent::Paint: {
                // The style's picture first, through the button's own handler (a filter is not
                // asked again from there), then the ring over it.
                static_cast<QObject*>(button)->event(event);
                if (button->hasFocus()) {
                    QPainter painter(button);
                    paintFocusRing(painter, QRectF(button->rect()), 4, button->palette());
                }
                return true;
            }
            case QEvent::FocusIn:
            case QEvent::FocusOut:
                button->update();
                break;
            default:
                break;
        }
        return false;
    }
};

}  // namespace

void ringOnFocus(QAbstractButton& button) {
    button.installEventFilter(new FocusRingPainter(&button));
}

}  // namespace velmora
