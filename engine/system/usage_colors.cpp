/*
 * Picks a meter's colour pair by testing from the highest threshold down, since 0.95 would also
 * pass the orange test.
 */
#include "engine/system/usage_colors.hpp"

namespace velmora {

UsageColors usageColors(double usedShare, UsageMeter meter) {
    if (usedShare > 0.9) {
        return {{0.04, 0.75, 0.98}, {0.98, 0.75, 0.92}};
    }
    if (usedShare > 0.75) {
        return {{0.12, 0.75, 0.99}, {0.07, 0.75, 0.97}};
    }
    if (meter == UsageMeter::desktopWidget) {
        return {{0.52, 0.65, 0.98}, {0.7, 0.55, 1.0}};
    }
    return {{0.56, 0.65, 0.97}, {0.68, 0.60, 0.98}};
}

}  // namespace velmora
