#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QSize>
#include <QWidget>

#include "kit/fixed_appearance.hpp"
#include "platform/clock.hpp"

namespace velmora::screenshots {

// What a scene may depend on: the appearance it is rendered in and the fixed clock. Scenes take
// every time from here, so two runs draw the same picture.
struct SceneContext {
    Appearance appearance = Appearance::light;
    Date now;                     // the fixed "now"
    double referenceSeconds = 0;  // the same instant as seconds since 1 January 2001 UTC
    Clock clock;                  // always answers `now`
};

// Builds the widget of a scene. The widget owns whatever it needs (a model, a fixture tree);
// it is shown at the scene's size, rendered and destroyed.
using SceneBuilder = std::function<std::unique_ptr<QWidget>(const SceneContext&)>;

struct Scene {
    std::string name;  // the PNG's base name: lowercase words joined by "-"
    QSize size;
    SceneBuilder build;
};

// Adds a scene to the program's list; call it from a static initialiser in a scene file:
//     const bool registered = registerScene("kit-gauges", {640, 240}, [](auto& c) { ... });
// Returns true so the call can initialise a constant.
bool registerScene(std::string name, QSize size, SceneBuilder build);

// Every registered scene, sorted by name.
std::vector<Scene> registeredScenes();

// The fixed instant of every scene: 14 March 2026, 09:30 UTC.
Date fixedNow();

}  // namespace velmora::screenshots
