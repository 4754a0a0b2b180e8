#pragma once

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

namespace velmora {

class FileNode;

// Texts the maps draw: a node's name as one line of display text and its size.
QString nodeName(const FileNode& node);
QString nodeSizeText(const FileNode& node);

// Draws `text` centred in `width` at most `lines` lines, the last one cut with "…"; returns the
// height used. With `measureOnly` nothing is drawn.
double drawWrappedText(QPainter* painter, const QString& text, const QFont& font,
                       const QPointF& topCenter, double width, int lines);

}  // namespace velmora
