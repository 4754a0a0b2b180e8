#pragma once

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <initializer_list>

class QPainter;

namespace velmora {

class FileNode;

// Texts the maps draw: a node's name as one line of display text and its size.
QString nodeName(const FileNode& node);
QString nodeSizeText(const FileNode& node);

// `text` wrapped between words into at most `lines` lines of `width`: a line still wider (one
// long word) and the last line, when text remains, are cut with "…". A word is never broken.
QStringList wrappedLines(const QString& text, const QFont& font, double width, int lines);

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

// The least of a label's shrink at the desktop's font `body`: `least` at the design's font or a
// smaller one, and lower at a larger one, down to what `least` is at the design's font.
double leastLabelScale(double least, const QFont& body);

}  // namespace velmora
