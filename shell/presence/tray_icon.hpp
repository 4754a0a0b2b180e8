#pragma once

#include <cstdint>
#include <optional>

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPalette>

#include "engine/system/volume_info.hpp"

namespace velmora {

// How the tray icon is coloured.
enum class TrayIconTint {
    neutral,  // no volume, or 20 % free or more: drawn in the panel's text colour
    amber,    // under 20 % free
    red,      // under 10 % free
};

// The tint for the startup volume. The free share is 1 − used, so the 10 % and 20 % boundaries
// are decided on that subtraction.
TrayIconTint trayIconTint(const std::optional<VolumeInfo>& startupVolume);

// The colour of a tint; `neutral` takes the palette's window text.
QColor trayIconColor(TrayIconTint tint, const QPalette& palette);

// The outline that lets a pie of `color` read on any panel: near white around a dark pie, near
// black around a light one.
QColor trayIconHalo(const QColor& color);

// The pie: the used share as a solid wedge from 12 o'clock clockwise, in the tint's colour, on
// a transparent square of `pixels`. The amber and red pies show the free part as a faint disc
// of their colour; the neutral pie shows it in `trayIconHalo`'s colour, rimmed in its own and
// outlined in the halo, so used and free stay apart on light and dark panels alike.
QImage trayIconImage(const std::optional<VolumeInfo>& startupVolume, int pixels,
                     const QPalette& palette);
QIcon trayIcon(const std::optional<VolumeInfo>& startupVolume, const QPalette& palette);

}  // namespace velmora
