#include "kit/filled_button.hpp"

#include <algorithm>
#include <cmath>

#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace velmora {
namespace {

// `icon` redrawn in `color`: the symbols are drawn in one colour, so only their shape counts.
QPixmap recolored(const QIcon& icon, QSize size, qreal ratio, const QColor& color,
                  QIcon::Mode mode) {
    QPixmap pixmap = icon.pixmap(size, ratio, mode);
    QPainter painter(&pixmap);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRectF(QPointF(0, 0), QSizeF(pixmap.size()) / pixmap.devicePixelRatio()),
                     color);
    return pixmap;
}

}  // namespace

QColor textColorOn(const QColor& fill) {
    const QColor white(Qt::white);
    return contrastRatio(white, fill) >= 4.5 ? white : QColor(Qt::black);
}

void paintFilledButton(QPainter& painter, const QPushButton& button) {
    QColor fill = button.palette().color(QPalette::Active, QPalette::Highlight);
    fill.setAlphaF(1);
    const bool enabled = button.isEnabled();
    if (button.isDown()) {
        fill = fill.darker(115);
    }
    const QColor text = textColorOn(fill);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A disabled button keeps its colour, faded, so it still says what it would do.
    painter.setOpacity(enabled ? 1.0 : 0.45);
    const QRectF body = QRectF(button.rect()).adjusted(1, 1, -1, -1);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(body, 6, 6);
    if (button.hasFocus()) {
        // The focus ring: the fill's colour around a gap of the window's colour.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(button.palette().color(QPalette::Window), 1.5));
        painter.drawRoundedRect(body.adjusted(1.5, 1.5, -1.5, -1.5), 5, 5);
    }

    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.features = QStyleOptionButton::None;
    option.palette.setColor(QPalette::ButtonText, text);
    if (!button.icon().isNull()) {
        const qreal ratio = painter.device()->devicePixelRatioF();
        QIcon tinted;
        tinted.addPixmap(recolored(button.icon(), button.iconSize(), ratio, text, QIcon::Normal));
        option.icon = tinted;
        option.iconSize = button.iconSize();
    }
    // Fusion's label draws the icon and the title centred together, in the palette's button text.
    option.state |= QStyle::State_Enabled;
    button.style()->drawControl(QStyle::CE_PushButtonLabel, &option, &painter, &button);
    painter.restore();
}

}  // namespace velmora
