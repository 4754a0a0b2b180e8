#pragma once

#include <span>
#include <string_view>

#include <QFont>
#include <QIcon>
#include <QString>

class QPainter;
class QRectF;
class QColor;

namespace velmora {

// One symbol of the program: the symbol name the screens use, the glyph that stands for it in
// the Material Icons font, and its code point there.
struct SymbolGlyph {
    std::string_view name;
    std::string_view glyphName;
    char32_t codePoint;
};

// Every symbol, sorted by name (made from kit/symbols.tsv when the build is configured).
std::span<const SymbolGlyph> symbolTable();

// The glyph of a symbol name as text in the symbol font; empty for a name the table lacks.
QString symbolText(std::string_view name);

// The family of the symbol font, "Material Icons".
QString symbolFontFamily();
// The symbol font at `pixelSize`.
QFont symbolFont(double pixelSize);

// Makes sure the symbol font is known to Qt: true when the family is installed or the font file
// could be loaded from its Debian place. The program stops with a clear message on false.
bool loadSymbolFont();

// Draws `name` centred in `rect` at `pixelSize` in `color`.
void drawSymbol(QPainter& painter, const QRectF& rect, std::string_view name, double pixelSize,
                const QColor& color);

// A symbol as an icon, drawn in `color` at `pixelSize` (for buttons that show a symbol beside
// their title), sharp on displays of ratio 1 and 2.
QIcon symbolIcon(std::string_view symbol, double pixelSize, const QColor& color);

}  // namespace velmora
