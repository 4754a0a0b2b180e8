#include "tests/kit/screenshots/screenshot_scene.hpp"

#include <algorithm>

namespace velmora::screenshots {

namespace {

// Constructed on first use: scene files register from their own static initialisers, whose
// order against this file is unspecified.
std::vector<Scene>& registry() {
    static std::vector<Scene> scenes;
    return scenes;
}

}  // namespace

bool registerScene(std::string name, QSize size, SceneBuilder build) {
    registry().push_back({std::move(name), size, std::move(build)});
    return true;
}

std::vector<Scene> registeredScenes() {
    std::vector<Scene> scenes = registry();
    std::sort(scenes.begin(), scenes.end(),
              [](const Scene& a, const Scene& b) { return a.name < b.name; });
    return scenes;
}

Date fixedNow() {
    // 2026-03-14T09:30:00Z
    return Date(std::chrono::seconds(1'773'480'600));
}

}  // namespace velmora::screenshots
