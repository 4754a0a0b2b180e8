#pragma once

class QWidget;

namespace velmora {

// Puts `second` right after `first` in Tab's order, as `QWidget::setTabOrder` does, also where
// `first` ends the window's focus chain (the newest widget of the window): there this Qt leaves
// the chain as it was, and rows made after the ones below them kept the order they were made in.
void tabAfter(QWidget& first, QWidget& second);

}  // namespace velmora
