#include "kit/tray_button.hpp"

#include "kit/display_text.hpp"
#include "kit/theme.hpp"

namespace velmora {

QColor TrayButtonLook::color(const QPalette& palette) const {
    return tinted ? Theme::success() : Theme::secondary(palette);
}

TrayButtonLook trayButtonLook(bool inTray) {
    if (inTray) {
        return {"checkmark.circle.fill", uiText("Remove from Cleanup"), true};
    }
    return {"plus.circle", uiText("Add to Cleanup"), false};
}

}  // namespace velmora
