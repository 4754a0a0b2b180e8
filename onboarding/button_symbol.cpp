/*
 * Draws a symbol into a double-density pixmap and sets it as a push button's icon, matching the
 * button's text in colour and height.
 */
#include "onboarding/button_symbol.hpp"

#include <QFontMetricsF>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include <cmath>

#include "kit/symbol_table.hpp"

namespace velmora {

QIcon buttonSymbolIcon(std::string_view symbol, double pixelSize, const QColor& color) {
    // Rounded up so the symbol isn't cut off: a size of 13.5 gives a side of 14 and a pixmap of 28
    // by 28 pixels.
    const int side = static_cast<int>(std::ceil(pixelSize));
    QPixmap pixmap(side * 2, side * 2);
    // Set before the painter opens, so that drawing in `side` units fills the doubled pixmap.
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    drawSymbol(painter, QRectF(0, 0, side, side), symbol, pixelSize, color);
    painter.end();
    return QIcon(pixmap);
}

void setButtonSymbol(QPushButton* button, std::string_view symbol, bool prominent) {
    // Colour and font are read once, so a later change of either needs another call.
    const QColor color =
        button->palette().color(prominent ? QPalette::HighlightedText : QPalette::ButtonText);
    const double size = std::round(QFontMetricsF(button->font()).height());
    button->setIcon(buttonSymbolIcon(symbol, size, color));
    button->setIconSize(QSize(static_cast<int>(size), static_cast<int>(size)));
}

}  // namespace velmora
