#include "shell/presence/tray_icon.hpp"

#include <QPainter>
#include <QPainterPath>

#include "kit/theme.hpp"

namespace velmora {

double menuBarUsedFraction(std::int64_t total, std::int64_t available) {
    if (total <= 0) {
        return 0;
    }
    // In double: total − available cannot overflow, whatever a file system reports.
    const double used = static_cast<double>(total) - static_cast<double>(available);
    return used > 0 ? used / static_cast<double>(total) : 0;
}

double menuBarUsedFraction(const VolumeInfo& volume) {
    return menuBarUsedFraction(volume.total, volume.available);
}

TrayIconTint trayIconTint(const std::optional<VolumeInfo>& startupVolume) {
    if (!startupVolume) {
        return TrayIconTint::neutral;
    }
    const double free = 1.0 - menuBarUsedFraction(*startupVolume);
    if (free < 0.1) {
        return TrayIconTint::red;
    }
    if (free < 0.2) {
        return TrayIconTint::amber;
    }
    return TrayIconTint::neutral;
}

QColor trayIconColour(TrayIconTint tint, const QPalette& palette) {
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

QImage trayIconImage(const std::optional<VolumeInfo>& startupVolume, int pixels,
                     const QPalette& palette) {
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = trayIconColour(trayIconTint(startupVolume), palette);
    const double inset = pixels / 16.0;
    const QRectF disc(inset, inset, pixels - (2 * inset), pixels - (2 * inset));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::withOpacity(colour, 0.35));
    painter.drawEllipse(disc);
    // Without a volume the pie shows a fixed quarter, as a plain symbol would.
    const double used = startupVolume ? menuBarUsedFraction(*startupVolume) : 0.25;
    QPainterPath wedge;
    wedge.moveTo(disc.center());
    // Qt's arcs start at 3 o'clock and run counter-clockwise: 12 o'clock is 90°, clockwise
    // is negative.
    wedge.arcTo(disc, 90.0, -360.0 * std::min(1.0, used));
    wedge.closeSubpath();
    painter.setBrush(colour);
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
