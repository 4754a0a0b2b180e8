#pragma once

#include "engine/system/tint.hpp"

namespace velmora {

// Where a meter is drawn: in the program's window and tray panel, or in the desktop widget, which
// shows a share below the warnings in a blue pair of its own.
enum class UsageMeter { program, desktopWidget };

// The two colours of a usage meter for a used share (`usedShare`), start then end: above 0.9
// red, above 0.75 orange, otherwise (also for a share that is not a number) blue. The tests are
// strict, so exactly 0.9 is orange and exactly 0.75 blue. The one table of the sidebar's and the
// tray panel's bars, the welcome screen's gauges and the desktop widget's gauge and bars, so the
// same share always reaches the same warning colours.
struct UsageColors {
    Tint start;
    Tint end;

    friend bool operator==(const UsageColors&, const UsageColors&) = default;
};

UsageColors usageColors(double usedShare, UsageMeter meter = UsageMeter::program);

}  // namespace velmora
