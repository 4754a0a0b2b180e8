#pragma once

#include <QObject>
#include <QUuid>
#include <array>
#include <cstdint>
#include <string>

#include "engine/classifier/insight.hpp"

namespace velmora {

// The application model's nested types, apart from the model so that a pure presenter can name
// a phase or a tool without the whole model. `AppModel` derives from it, so they are spelled
// `AppModel::Phase` where the model is at hand.
struct AppModelTypes {
    Q_GADGET

  public:
    enum class Phase { idle, scanning, done };
    Q_ENUM(Phase)
    enum class Tool { overview, map, suggestions, duplicates, changes, apps };
    Q_ENUM(Tool)
    enum class Visualization { sunburst, treemap, orbit };
    Q_ENUM(Visualization)
    enum class ColorMode { byFolder, byKind };
    Q_ENUM(ColorMode)
    enum class ListMode { contents, largest };
    Q_ENUM(ListMode)
    enum class AppsState { notLoaded, loading, loaded };
    Q_ENUM(AppsState)

    static constexpr std::array<Tool, 6> allTools = {
        Tool::overview, Tool::map, Tool::suggestions, Tool::duplicates, Tool::changes, Tool::apps};
    static constexpr std::array<Visualization, 3> allVisualizations = {
        Visualization::sunburst, Visualization::treemap, Visualization::orbit};
    static constexpr std::array<ColorMode, 2> allColorModes = {ColorMode::byFolder,
                                                               ColorMode::byKind};
    static constexpr std::array<ListMode, 2> allListModes = {ListMode::contents, ListMode::largest};

    // The duplicate search's state: running with a fraction from 0 to 1, not started, or
    // finished. Deliberately without equality: every write announces.
    struct DuplicateState {
        enum class Case { running, notStarted, finished };
        Case state = Case::notStarted;
        double fraction = 0;  // meaningful while running
        // Once finished: how many candidates (files sharing their length with another) the search
        // left out because the classifier protects them.
        std::int64_t protectedLeftOut = 0;

        static DuplicateState running(double fraction) { return {Case::running, fraction, 0}; }
        static DuplicateState notStarted() { return {Case::notStarted, 0, 0}; }
        static DuplicateState finished(std::int64_t protectedLeftOut = 0) {
            return {Case::finished, 0, protectedLeftOut};
        }
        bool isRunning() const { return state == Case::running; }
    };

    // An item the model refused to put in the tray, or was asked to explain. A new `id` every
    // time, so the same item explained twice is a new value.
    struct ProtectedItem {
        QUuid id;
        std::string name;  // the node's raw name bytes
        Insight insight;   // says why it is protected
    };
};

}  // namespace velmora
