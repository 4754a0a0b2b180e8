#include "map/map_text.hpp"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include "engine/system/byte_formatter.hpp"
#include "engine/tree/file_node.hpp"
#include "kit/display_text.hpp"

namespace velmora {

QString nodeName(const FileNode& node) {
    return displayLine(node.name());
}

QString nodeSizeText(const FileNode& node) {
    return bytesText(node.size());
}

QString bytesText(std::int64_t bytes) {
    return QString::fromStdString(byteFormatter().string(bytes));
}

double drawWrappedText(QPainter* painter, const QString& text, const QFont& font,
                       const QPointF& topCenter, double width, int lines) {
    const QFontMetricsF metrics(font);
    QTextLayout layout(text, font);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList shown;
    int consumed = 0;
    while (shown.size() < lines) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(width);
        shown.append(text.mid(line.textStart(), line.textLength()).trimmed());
        consumed = line.textStart() + line.textLength();
    }
    layout.endLayout();
    if (consumed < text.size() && !shown.isEmpty()) {
        shown.back() = metrics.elidedText(shown.back() + text.mid(consumed), Qt::ElideRight, width);
    }
    const double lineHeight = metrics.lineSpacing();
    if (painter != nullptr) {
        painter->setFont(font);
        double y = topCenter.y();
        for (const QString& line : shown) {
            painter->drawText(QRectF(topCenter.x() - width / 2, y, width, lineHeight),
                              Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, line);
            y += lineHeight;
        }
    }
    return lineHeight * static_cast<double>(shown.size());
}

}  // namespace velmora
