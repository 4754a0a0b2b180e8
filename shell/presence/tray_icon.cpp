#include "shell/presence/tray_icon.hpp"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <algorithm>

#include "engine/system/volume_share.hpp"
#include "kit/clear_image.hpp"
#include "kit/theme.hpp"

namespace velmora {

TrayIconTint trayIconTint(const std::optional<VolumeInfo>& startupVolume) {
    if (!startupVolume) {
        return TrayIconTint::neutral;
    }
    const double free = 1.0 - usedShare(*startupVolume);
    if (free < 0.1) {
        return TrayIconTint::red;
    }
    if (free < 0.2) {
        return TrayIconTint::amber;
    }
    return TrayIconTint::neutral;
}

QColor trayIconColor(TrayIconTint tint, const QPalette& palette) {
    switch (tint) {
        case TrayIconTint::red:
            return QColor::fromRgbF(0.93F, 0.23F, 0.20F);
        case TrayIconTint::amber:
            return QColor::fromRgbF(0.96F, 0.71F, 0.0F);
        case TrayIconTint::neutral:
            break;
    }
    return palette.color(QPalette::WindowText);
}

QColor trayIconHalo(const QColor& color) {
    return color.lightnessF() < 0.5 ? QColor(255, 255, 255, 230) : QColor(0, 0, 0, 230);
}

QImage trayIconImage(const std::optional<VolumeInfo>& startupVolume, int pixels,
                     const QPalette& palette) {
    QImage image = clearImage(QSize(pixels, pixels));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const TrayIconTint tint = trayIconTint(startupVolume);
    const QColor color = trayIconColor(tint, palette);
    const double inset = pixels / 16.0;
    const QRectF disc(inset, inset, pixels - (2 * inset), pixels - (2 * inset));
    if (tint == TrayIconTint::neutral) {
        // The panel's colour is unknown (a dark panel under a light theme is common), so the
        // neutral pie carries its own contrast, as symbolic tray icons do: an outline and the
        // free part in the opposite lightness, so the used wedge stands apart from the free
        // part on any panel, and a rim in the pie's colour keeps the disc's edge where the
        // panel has the free part's lightness.
        const double width = std::max(1.0, pixels / 16.0);
        const QColor halo = trayIconHalo(color);
        painter.setPen(QPen(halo, width));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(disc.adjusted(-width / 2, -width / 2, width / 2, width / 2));
        painter.setPen(QPen(color, width));
        painter.setBrush(halo);
        painter.drawEllipse(disc.adjusted(width / 2, width / 2, -width / 2, -width / 2));
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::withOpacity(color, 0.35));
        painter.drawEllipse(disc);
    }
    painter.setPen(Qt::NoPen);
    // Without a volume the pie shows a fixed quarter, as a plain symbol would.
    const double used = startupVolume ? usedShare(*startupVolume) : 0.25;
    QPainterPath wedge;
    wedge.moveTo(disc.center());
    // Qt's arcs start at 3 o'clock and run counter-clockwise: 12 o'clock is 90°, clockwise
    // is negative.
    wedge.arcTo(disc, 90.0, -360.0 * std::min(1.0, used));
    wedge.closeSubpath();
    painter.setBrush(color);
    painter.drawPath(wedge);
    return image;
}

QIcon trayIcon(const std::optional<VolumeInfo>& startupVolume, const QPalette& palette) {
    QIcon icon;
    for (const int pixels : {16, 22, 24, 32, 48, 64}) {
        icon.addPixmap(QPixmap::fromImage(trayIconImage(startupVolume, pixels, palette)));
    }
    return icon;
}

}  // namespace velmora
