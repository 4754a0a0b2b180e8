#pragma once

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <initializer_list>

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

// The width of the widest word of `text` in `font`: the least width at which `text` wraps
// without breaking a word.
double widestWordWidth(const QString& text, const QFont& font);

// How far a label shrinks to fit `width`: the largest factor at which each of `widths`
// (measured at the full size) fits, 1 where all do, and never below `least` (nor above 1).
double shrinkToFit(std::initializer_list<double> widths, double width, double least);

}  // namespace velmora
