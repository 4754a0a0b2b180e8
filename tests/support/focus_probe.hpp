#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <algorithm>

#include "kit/theme.hpp"

namespace velmora::testing {

// A control as a person reads it in a failure: class, name and text.
inline std::string describeControl(const QWidget& control) {
    std::string text = control.metaObject()->className();
    if (!control.objectName().isEmpty()) {
        text += " #" + control.objectName().toStdString();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) {
        text += " \"" + button->text().toStdString() + "\"";
    }
    return text;
}

// Whether `control`, which has the focus, shows it plainly: without the focus, enough pixels of
// its visible place in `window` change, each by at least 3:1 (a ring's worth: as many as the
// place is tall, and 40 at least), so a faint fill alone does not count. Taken from the window,
// so a ring its parent paints counts too. The focus is back on `control` afterwards.
inline bool showsItsFocus(QWidget& window, QWidget& control) {
    // Its rectangle and a ring's reach around it (a ring its parent draws around a frameless
    // field), as far as its parents show it (a scroll view cuts what lies outside it).
    constexpr int reach = 12;
    QRect place = QRect(control.mapTo(&window, QPoint(0, 0)), control.size())
                      .adjusted(-reach, -reach, reach, reach);
    for (const QWidget* w = control.parentWidget(); w != nullptr && w != &window;
         w = w->parentWidget()) {
        place &= QRect(w->mapTo(&window, QPoint(0, 0)), w->size());
    }
    if (place.isEmpty()) {
        return false;
    }
    QCoreApplication::processEvents();
    const QImage focused = window.grab(place).toImage();
    control.clearFocus();
    QCoreApplication::processEvents();
    const QImage plain = window.grab(place).toImage();
    control.setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    if (focused.size() != plain.size()) {
        return false;
    }
    int strong = 0;
    for (int y = 0; y < focused.height(); ++y) {
        for (int x = 0; x < focused.width(); ++x) {
            strong += contrastRatio(focused.pixelColor(x, y), plain.pixelColor(x, y)) >= 3.0;
        }
    }
    return strong >= std::max(40, place.height());
}

// Puts the focus on `first` as the keyboard would: the style draws some rings (a push button's)
// only once the window's focus has moved by keyboard.
inline void startFromKeyboard(QWidget& first) {
    first.window()->setAttribute(Qt::WA_KeyboardFocusChange);
    first.setFocus(Qt::TabFocusReason);
}

// One round of Tab from `first`: `visit` sees each control Tab meets, in order, while it has
// the focus. False when the focus went nowhere on the way.
inline bool walkTabRound(QWidget& first, const std::function<void(QWidget&)>& visit) {
    startFromKeyboard(first);
    for (int i = 0; i < 500; ++i) {
        QWidget* focus = QApplication::focusWidget();
        if (focus == nullptr) {
            return false;
        }
        if (i > 0 && focus == &first) {
            break;
        }
        visit(*focus);
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    return true;
}

// The controls of one Tab round from `first`, in the order Tab meets them.
inline std::vector<QWidget*> tabRound(QWidget& first) {
    std::vector<QWidget*> met;
    walkTabRound(first, [&](QWidget& control) { met.push_back(&control); });
    return met;
}

// The controls of one Tab round from `first` through `window` that show nothing when they have
// the focus, and a line when the focus went nowhere on the way.
inline std::vector<std::string> stopsWithoutRing(QWidget& window, QWidget& first) {
    std::vector<std::string> found;
    const bool whole = walkTabRound(first, [&](QWidget& control) {
        if (!showsItsFocus(window, control)) {
            found.push_back(describeControl(control));
        }
    });
    if (!whole) {
        found.emplace_back("the focus went nowhere");
    }
    return found;
}

}  // namespace velmora::testing
