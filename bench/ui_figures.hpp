#pragma once

namespace velmora::bench {

// Each scans PATH into the program's own window (the installed screens, animations on, as the
// program runs) and prints its figures one per line as "name value".

// Every tool to every other: the time from the model's change of tool to the first paint of the
// new screen. Each screen is visited once first (its first-visit figure), then every pair twice.
int toolSwitchFigures(const char* path);

// A 15-step drag of the window's size on each map and on the overview: per step, the time from
// the new size to the last repaint it caused.
int resizeFigures(const char* path);

// The process's CPU share over 5 s of a shown window with nothing moving but the screen's own
// picture: the welcome screen (also covered by another window, and hidden), the orbit, the
// rings, the blocks and the overview, and the orbit with its window hidden.
int idleCpuFigures(const char* path);

}  // namespace velmora::bench
