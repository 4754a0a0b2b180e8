#pragma once

#include <array>

#include <QColor>
#include <QLocale>
#include <QRectF>
#include <QString>

#include "engine/tree/scan_progress.hpp"

namespace velmora {

// One of the spinner's five arcs at one moment, in a 180-point square.
struct SpinnerArc {
    QRectF frame;     // the square inset by 6 + 15 × index; the arc lies on its circle
    double extent;    // share of the circle drawn, from its rightmost point clockwise
    double rotation;  // radians about the centre, positive clockwise on screen
    QColor deep;      // gradient start, at the frame's left edge before rotation
    QColor base;      // gradient end, at the right edge
};

inline constexpr double spinnerSide = 180;
inline constexpr double spinnerStrokeWidth = 9;
inline constexpr double spinnerGlowRadius = 110;

// The spinner's arcs at `seconds` since 1 January 2001 UTC. A function of the time alone, so
// two pictures at the same time are the same whenever the screen was opened.
std::array<SpinnerArc, 5> spinnerArcs(double seconds);

// The scanning screen's texts for a copy of the scan's counters: the bytes in the shared byte
// format, the counts with the locale's grouping ("12,345"), the current folder as one line.
struct ScanningTexts {
    QString bytes;
    QString files;
    QString folders;
    QString path;
};
ScanningTexts scanningTexts(const ScanProgress::State& progress, const QLocale& locale);

}  // namespace velmora
