#include "kit/focus_ring.hpp"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QWidget>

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
        // Null while the control is being destroyed: what is left of it is a plain object.
        auto* control = qobject_cast<QWidget*>(watched);
        if (control == nullptr) {
            return false;
        }
        switch (event->type()) {
            case QEvent::Paint: {
                // The style's picture first, through the control's own handler (a filter is not
                // asked again from there), then the ring over it.
                static_cast<QObject*>(control)->event(event);
                if (control->hasFocus()) {
                    QPainter painter(control);
                    paintFocusRing(painter, QRectF(control->rect()), 4, control->palette());
                }
                return true;
            }
            case QEvent::FocusIn:
            case QEvent::FocusOut:
                control->update();
                break;
            default:
                break;
        }
        return false;
    }
};

}  // namespace

void ringOnFocus(QWidget& control) {
    const QLatin1StringView name("focusRingPainter");
    if (control.findChild<QObject*>(name, Qt::FindDirectChildrenOnly) != nullptr) {
        return;
    }
    auto* painter = new FocusRingPainter(&control);
    painter->setObjectName(name);
    control.installEventFilter(painter);
}

void ringEveryControl(QWidget& root) {
    for (QWidget* control : root.findChildren<QWidget*>()) {
        const bool styled = qobject_cast<QAbstractButton*>(control) != nullptr ||
                            qobject_cast<QComboBox*>(control) != nullptr ||
                            qobject_cast<QLineEdit*>(control) != nullptr;
        if (styled && (control->focusPolicy() & Qt::TabFocus) != 0) {
            ringOnFocus(*control);
        }
    }
}

}  // namespace velmora
