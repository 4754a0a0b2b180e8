#include "kit/focus_outline.hpp"

#include <QAbstractScrollArea>
#include <QFocusEvent>
#include <QPainter>

#include "kit/focus_ring.hpp"
#include "kit/kept_focus.hpp"

namespace velmora {

namespace {

// The rounding of the ring's corners; the screens' own corners are larger, this one only softens.
constexpr double ringRadius = 6;

}  // namespace

FocusOutline::FocusOutline(QAbstractScrollArea& area) : QWidget(&area), area_(area) {
    setObjectName(QStringLiteral("focusOutline"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    area.installEventFilter(this);
    follow();
}

bool FocusOutline::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &area_) {
        switch (event->type()) {
            case QEvent::FocusIn: {
                const auto reason = static_cast<QFocusEvent*>(event)->reason();
                // A click may rest in the area, and the window coming back keeps how the focus
                // came; any other way in goes on to the area's controls.
                if (reason != Qt::MouseFocusReason && reason != Qt::ActiveWindowFocusReason &&
                    reason != Qt::PopupFocusReason && passOn(reason)) {
                    break;
                }
                if (reason != Qt::ActiveWindowFocusReason) {
                    clicked_ = reason == Qt::MouseFocusReason;
                }
                follow();
                break;
            }
            case QEvent::FocusOut:
            case QEvent::Resize:
            case QEvent::ChildAdded:
                follow();
                break;
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool FocusOutline::passOn(Qt::FocusReason reason) {
    QWidget* window = area_.window();
    QWidget* inside = nullptr;
    QWidget* lastInside = nullptr;
    for (QWidget* w = area_.nextInFocusChain(); w != &area_; w = w->nextInFocusChain()) {
        if (area_.isAncestorOf(w) && w->isVisibleTo(window) && takesTab(*w, area_)) {
            inside = inside != nullptr ? inside : w;
            lastInside = w;
        }
    }
    if (inside == nullptr) {
        return false;
    }
    if (reason != Qt::BacktabFocusReason) {
        inside->setFocus(reason);
        return true;
    }
    // Back from the area's first control: the control before the area.
    for (QWidget* w = area_.previousInFocusChain(); w != &area_; w = w->previousInFocusChain()) {
        if (!area_.isAncestorOf(w) && w->window() == window && w->isVisibleTo(window) &&
            takesTab(*w, *window)) {
            w->setFocus(reason);
            return true;
        }
    }
    // Nothing else in the window takes Tab: back round to the area's last control.
    lastInside->setFocus(reason);
    return true;
}

void FocusOutline::follow() {
    // Shown only with the focus: a sibling over the viewport would make every scroll step repaint
    // the whole viewport instead of moving its pixels.
    if (!area_.hasFocus() || clicked_ ||
        !area_.window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        hide();
        return;
    }
    setGeometry(area_.rect());
    raise();
    show();
    update();
}

void FocusOutline::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintFocusRing(painter, QRectF(rect()), ringRadius, palette());
}

}  // namespace velmora
