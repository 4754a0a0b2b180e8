#include "map/map_text.hpp"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>

#include "engine/tree/file_node.hpp"
#include "kit/display_text.hpp"
#include "kit/size_text.hpp"

namespace velmora {

QString nodeName(const FileNode& node) {
    return displayLine(node.name());
}

QString nodeSizeText(const FileNode& node) {
    return bytesText(node.size());
}

double widestWordWidth(const QString& text, const QFont& font) {
    const QFontMetricsF metrics(font);
    double widest = 0;
    QTextBoundaryFinder words(QTextBoundaryFinder::Line, text);
    qsizetype start = 0;
    while (words.toNextBoundary() != -1) {
        const qsizetype end = words.position();
        widest =
            std::max(widest, metrics.horizontalAdvance(text.mid(start, end - start).trimmed()));
        start = end;
    }
    return widest;
}

double shrinkToFit(std::initializer_list<double> widths, double width, double least) {
    double scale = 1;
    for (const double needed : widths) {
        if (needed > width && needed > 0) {
            scale = std::min(scale, width / needed);
        }
    }
    return std::clamp(scale, std::min(least, 1.0), 1.0);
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
