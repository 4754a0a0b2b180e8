#include "kit/focus_outline.hpp"

#include <QAbstractScrollArea>
#include <QFocusEvent>
#include <QPainter>

#include "kit/focus_ring.hpp"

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
            case QEvent::FocusIn:
                // The window coming back keeps how the focus came.
                if (const auto reason = static_cast<QFocusEvent*>(event)->reason();
                    reason != Qt::ActiveWindowFocusReason) {
                    clicked_ = reason == Qt::MouseFocusReason;
                }
                follow();
                break;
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
