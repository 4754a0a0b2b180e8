#pragma once

namespace velmora {

// A colour as hue, saturation and brightness, each on a 0...1 scale. The model makes it from a
// node's dominant kind or a folder index; the maps paint with it.
struct Tint {
    double hue = 0;
    double saturation = 0;
    double brightness = 0;

    friend bool operator==(const Tint&, const Tint&) = default;
};

}  // namespace velmora
