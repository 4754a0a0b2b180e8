/*
 * Fades a widget by giving it a named opacity effect and letting a spring raise the opacity from 0
 * to 1. The effect is itself the record of a running fade: its presence means fading, and removing
 * it ends the fade. No other state is kept here, so the name must stay the same wherever the
 * effect is set or looked up.
 */
#include "kit/fade_in.hpp"

#include <QGraphicsOpacityEffect>
#include <QWidget>

#include <algorithm>

namespace velmora {

namespace {

constexpr const char* fadeKey = "fadeIn";

// Returns null both for a widget without an effect and for one whose effect was set by other code.
QGraphicsOpacityEffect* fadeEffect(const QWidget* widget) {
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    return effect != nullptr && effect->objectName() == QLatin1String("velmora_fade") ? effect
                                                                                      : nullptr;
}

}  // namespace

void fadeIn(QWidget* widget, Spring spring) {
    if (!animationsEnabled()) {
        return;
    }
    QGraphicsOpacityEffect* effect = fadeEffect(widget);
    if (effect == nullptr) {
        if (widget->graphicsEffect() != nullptr) {
            return;
        }
        // The widget takes ownership of the effect. A fade already running skips this and starts
        // over from 0 with the effect it has.
        effect = new QGraphicsOpacityEffect(widget);
        effect->setObjectName(QStringLiteral("velmora_fade"));
        widget->setGraphicsEffect(effect);
    }
    effect->setOpacity(0);
    animateSpring(widget, fadeKey, spring, 0.0, 1.0, [widget](const QVariant& value) {
        // Looked up for each value instead of captured, because setGraphicsEffect deletes the old
        // effect and a captured pointer could dangle.
        QGraphicsOpacityEffect* shown = fadeEffect(widget);
        if (shown == nullptr) {
            return;
        }
        // A spring can overshoot its target: 1.02 is clamped to 1 and ends the fade, and later
        // values find no effect and return.
        const double opacity = std::clamp(value.toDouble(), 0.0, 1.0);
        if (opacity >= 1) {
            // An effect draws the widget into a picture first: once opaque, it goes.
            widget->setGraphicsEffect(nullptr);
            return;
        }
        shown->setOpacity(opacity);
    });
}

void endFade(QWidget* widget) {
    // The spring is stopped before its effect is removed. An effect that other code put on the
    // widget stays.
    stopSpring(widget, fadeKey);
    if (fadeEffect(widget) != nullptr) {
        widget->setGraphicsEffect(nullptr);
    }
}

bool isFading(const QWidget* widget) {
    return fadeEffect(widget) != nullptr;
}

}  // namespace velmora
