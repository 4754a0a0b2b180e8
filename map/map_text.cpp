#include "map/map_text.hpp"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>

#include "engine/tree/file_node.hpp"
#include "kit/display_text.hpp"
#include "kit/size_text.hpp"
#include "kit/text_style.hpp"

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

QStringList wrappedLines(const QString& text, const QFont& font, double width, int lines) {
    const QFontMetricsF metrics(font);
    QTextLayout layout(text, font);
    QTextOption option(Qt::AlignHCenter);
    // Only between words: a word wider than the line stays whole on its line and is cut with
    // "…" there, which reads as the word; "hom" over "e" reads as two.
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList shown;
    qsizetype consumed = 0;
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
        shown.back() += text.mid(consumed);
    }
    for (QString& line : shown) {
        line = metrics.elidedText(line, Qt::ElideRight, width);
    }
    return shown;
}

double drawWrappedText(QPainter* painter, const QString& text, const QFont& font,
                       const QPointF& topCenter, double width, int lines) {
    const QStringList shown = wrappedLines(text, font, width, lines);
    const double lineHeight = QFontMetricsF(font).lineSpacing();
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

double leastLabelScale(double least, const QFont& body) {
    // At a larger desktop font a label may come down to the size its least is at the design's
    // font, so a small map at 14 pt shows what it shows at the design size.
    return least * std::min(1.0, 1.0 / fontScale(body));
}

}  // namespace velmora
