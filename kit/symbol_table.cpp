/*
 * Maps symbol names to glyphs of an icon font and paints them as text. The rows are sorted at
 * compile time, which the binary search in `symbolText` relies on; `drawSymbol` and `symbolIcon`
 * both build on that lookup. `loadSymbolFont` has to succeed before anything is drawn, since fonts
 * are requested by family name alone.
 */
#include "kit/symbol_table.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include <QColor>
#include <QFontDatabase>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace velmora {

namespace {

constexpr SymbolGlyph rawRows[] = {
#include "kit/symbol_rows.inc"
};

// Sorts a copy of the rows, so the included file may list them in any order. The comparison must
// match the one in `symbolText`.
constexpr auto makeTable() {
    std::array<SymbolGlyph, std::size(rawRows)> rows{};
    std::copy(std::begin(rawRows), std::end(rawRows), rows.begin());
    std::sort(rows.begin(), rows.end(),
              [](const SymbolGlyph& a, const SymbolGlyph& b) { return a.name < b.name; });
    return rows;
}

constexpr auto table = makeTable();

constexpr const char* fontFile =
    "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";

}  // namespace

std::span<const SymbolGlyph> symbolTable() {
    return table;
}

QString symbolText(std::string_view name) {
    const auto it = std::lower_bound(
        table.begin(), table.end(), name,
        [](const SymbolGlyph& row, std::string_view key) { return row.name < key; });
    // The search yields the first row not less than `name`, which may be a different symbol or the
    // end, so both are checked.
    if (it == table.end() || it->name != name) {
        return {};
    }
    const char32_t codePoint = it->codePoint;
    return QString::fromUcs4(&codePoint, 1);
}

QString symbolFontFamily() {
    return QStringLiteral("Material Icons");
}

QFont symbolFont(double pixelSize) {
    QFont font(symbolFontFamily());
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    // Keeps Qt from taking a missing glyph from some other font.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

bool loadSymbolFont() {
    if (QFontDatabase::families().contains(symbolFontFamily())) {
        return true;
    }
    const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(fontFile));
    return id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(symbolFontFamily());
}

void drawSymbol(QPainter& painter, const QRectF& rect, std::string_view name, double pixelSize,
                const QColor& color) {
    const QString glyph = symbolText(name);
    if (glyph.isEmpty()) {
        return;
    }
    painter.save();
    painter.setFont(symbolFont(pixelSize));
    painter.setPen(color);
    painter.drawText(rect, Qt::AlignCenter, glyph);
    painter.restore();
}

QIcon symbolIcon(std::string_view symbol, double pixelSize, const QColor& color) {
    // Rounded up so the glyph is not cut: 17.5 gives a side of 18, drawn into pixmaps of 18 and 36
    // pixels. The device pixel ratio lets both use the same coordinates.
    const int side = static_cast<int>(std::ceil(pixelSize));
    QIcon icon;
    for (const double ratio : {1.0, 2.0}) {
        QPixmap pixmap(static_cast<int>(side * ratio), static_cast<int>(side * ratio));
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        drawSymbol(painter, QRectF(0, 0, side, side), symbol, pixelSize, color);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace velmora
