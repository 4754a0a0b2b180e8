#pragma once

#include <array>

#include "engine/system/tint.hpp"
#include "engine/tree/file_kind.hpp"

namespace velmora {

// The colours the maps and item rows paint nodes with.

// The fixed colour of each kind, which colours the maps in the by-kind mode.
Tint kindTint(FileKind kind);

// The ten colours given to the focus's top-level branches in the by-folder mode.
inline constexpr std::array<Tint, 10> folderPalette = {{
    {0.62, 0.60, 0.96},
    {0.50, 0.62, 0.84},
    {0.13, 0.70, 0.98},
    {0.96, 0.58, 0.95},
    {0.76, 0.50, 0.92},
    {0.38, 0.55, 0.80},
    {0.05, 0.66, 0.97},
    {0.85, 0.45, 0.90},
    {0.56, 0.45, 0.92},
    {0.20, 0.55, 0.88},
}};

// The palette colour of a branch (its index among the focus's children), wrapping after ten;
// a negative index counts as 0.
Tint paletteTint(int branch);

// `base` as drawn at ring `depth` (1 for the ring just outside the focus): each ring further out
// is paler (saturation down 0.07, not below 0.08) and lighter (brightness up 0.025, not above 1);
// depth 1 or less leaves it as it is.
Tint fadedTint(Tint base, int depth);

}  // namespace velmora
