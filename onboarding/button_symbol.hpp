#pragma once

#include <QColor>
#include <QIcon>

#include <string_view>

class QPushButton;

namespace velmora {

// A symbol of the symbol font as a button's icon, `pixelSize` high, in `color`.
QIcon buttonSymbolIcon(std::string_view symbol, double pixelSize, const QColor& color);

// Puts `symbol` on `button` in the colour of the button's text (the highlighted text on a
// prominent button), sized to its font.
void setButtonSymbol(QPushButton* button, std::string_view symbol, bool prominent);

}  // namespace velmora
