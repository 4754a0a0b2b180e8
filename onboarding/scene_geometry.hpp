#pragma once

namespace velmora {

// Plain points and rectangles of the marks' scenes, in points, y pointing down.
struct ScenePoint {
    double x = 0;
    double y = 0;

    friend bool operator==(const ScenePoint&, const ScenePoint&) = default;
};

struct SceneRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    ScenePoint centre() const { return {x + width / 2, y + height / 2}; }
    friend bool operator==(const SceneRect&, const SceneRect&) = default;
};

}  // namespace velmora
