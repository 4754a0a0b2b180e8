/*
 * Works out node colours as pure functions of a kind, a branch index or a ring depth, with no
 * shared state.
 */
#include "model/node_tint.hpp"

#include <algorithm>

namespace velmora {

Tint kindTint(FileKind kind) {
    switch (kind) {
        case FileKind::video:
            return {0.96, 0.62, 0.95};
        case FileKind::image:
            return {0.07, 0.70, 0.98};
        case FileKind::audio:
            return {0.77, 0.55, 0.92};
        case FileKind::archive:
            return {0.13, 0.74, 0.98};
        case FileKind::app:
            return {0.61, 0.64, 0.97};
        case FileKind::code:
            return {0.40, 0.60, 0.80};
        case FileKind::document:
            return {0.51, 0.66, 0.84};
        case FileKind::other:
            break;
    }
    // Reached by `other` and by a value outside the listed kinds, so every path returns a colour.
    return {0.69, 0.20, 0.80};
}

Tint paletteTint(int branch) {
    // Clamped before the remainder, which would be negative for a negative branch and no valid
    // index. Branch 12 gives 2.
    const int index = std::max(branch, 0) % static_cast<int>(folderPalette.size());
    return folderPalette[static_cast<std::size_t>(index)];
}

Tint fadedTint(Tint base, int depth) {
    const int levels = std::max(depth - 1, 0);
    // Hue is kept. {0.62, 0.60, 0.96} at depth 3 is two levels out: saturation 0.46, brightness
    // 1.01 capped to 1.0.
    return {
        base.hue,
        std::max(base.saturation - 0.07 * levels, 0.08),
        std::min(base.brightness + 0.025 * levels, 1.0),
    };
}

}  // namespace velmora
