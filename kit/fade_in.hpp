#pragma once

#include "kit/motion.hpp"

class QWidget;

namespace velmora {

// Fades `widget` in from transparent with `spring`. It is drawn through an opacity effect only
// while it fades, and directly again at the end. With the motion switch off nothing happens; a
// widget that carries an effect of its own is left as it is.
void fadeIn(QWidget* widget, Spring spring);

// Ends a fade at once: the widget is drawn opaque and directly again.
void endFade(QWidget* widget);

// Whether `widget` is fading in now.
bool isFading(const QWidget* widget);

}  // namespace velmora
