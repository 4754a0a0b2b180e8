/*
 * Turns an item's tray state and protection into an action, and that action into a symbol, tooltip
 * and colour. The bool overload of trayButtonLook goes through the action overload, so the texts
 * stand in one place.
 */
#include "kit/tray_button.hpp"

#include "kit/display_text.hpp"
#include "kit/theme.hpp"

namespace velmora {

TrayAction trayAction(bool inTray, bool isProtected) {
    if (inTray) {
        return TrayAction::remove;
    }
    return isProtected ? TrayAction::explain : TrayAction::add;
}

QColor TrayButtonLook::color(const QPalette& palette) const {
    return tinted ? Theme::success() : Theme::secondary(palette);
}

TrayButtonLook trayButtonLook(bool inTray) {
    // A bool carries no protection, so this overload never gives the lock; a protected item's look
    // needs the action overload.
    return trayButtonLook(inTray ? TrayAction::remove : TrayAction::add);
}

TrayButtonLook trayButtonLook(TrayAction action) {
    switch (action) {
        case TrayAction::remove:
            return {"checkmark.circle.fill", uiText("Remove from Cleanup"), true};
        case TrayAction::explain:
            return {"lock.circle", uiText("Why can't I delete this?"), false};
        case TrayAction::add:
            break;
    }
    return {"plus.circle", uiText("Add to Cleanup"), false};
}

}  // namespace velmora
