#include "kit/tab_order.hpp"

#include <QWidget>

namespace velmora {

namespace {

// The nearest widget before `widget` in the focus chain that Tab can stop at, other than `not`;
// null at the window.
QWidget* stopBefore(QWidget& widget, const QWidget& not_) {
    QWidget* const window = widget.window();
    for (QWidget* before = widget.previousInFocusChain(); before != window;
         before = before->previousInFocusChain()) {
        if (before != &not_ && before->focusPolicy() != Qt::NoFocus) {
            return before;
        }
    }
    return nullptr;
}

}  // namespace

void tabAfter(QWidget& first, QWidget& second) {
    if (first.nextInFocusChain() != first.window()) {
        QWidget::setTabOrder(&first, &second);
        return;
    }
    // `first` ends the chain: both go after the stop before it, `second` first, then `first`
    // in front of it. Neither call has a `first` that ends the chain.
    QWidget* before = stopBefore(first, second);
    if (before == nullptr) {
        QWidget::setTabOrder(&first, &second);
        return;
    }
    QWidget::setTabOrder(before, &second);
    QWidget::setTabOrder(before, &first);
}

}  // namespace velmora
