#pragma once

#include <QString>

#include <string>

#include "engine/tree/file_node.hpp"

namespace velmora {

class MapState;
class Places;
class ScanResults;
class ScanState;
class TrayState;
class TreeSearches;

// What leaves the map: the operations its widgets start that reach past the map's own state, into
// the tool shown, the tray, the searches, a new scan or another tool. `ModelMapActions`
// (model_map_actions.hpp) answers them with the application model.
class MapActions {
  public:
    MapActions() = default;
    MapActions(const MapActions&) = delete;
    MapActions& operator=(const MapActions&) = delete;
    virtual ~MapActions() = default;

    // The primary click on a node: a file or package is selected, a folder is entered and the
    // map shown.
    virtual void activate(FileNode& node) = 0;
    // The map with the node in view: a folder as the focus, a file or package selected in its
    // folder.
    virtual void showInMap(FileNode& node) = 0;
    // The name search for `text`, after a pause in typing; blank text clears the results at once.
    virtual void search(const QString& text) = 0;
    // The tray: `addToTray` is false when the node is protected; with `reportProtected` the
    // refusal is explained to the user. `explainProtection` tells why a node may or may not be
    // moved to the Trash.
    virtual bool addToTray(FileNode& node, bool reportProtected) = 0;
    virtual void removeFromTray(FileNode& node) = 0;
    virtual void explainProtection(FileNode& node) = 0;
    // A new scan of `path`, without the access gate.
    virtual void startScan(const std::string& path) = 0;
    // The applications tool with the bundle at `path`.
    virtual void showApp(const std::string& path) = 0;
    // The permission assistant.
    virtual void showPermissionAssistant() = 0;
};

// What the map's widgets are built on: the map's own state, which they change through its
// operations; the model's other parts they read (the scan's tree and figures, the largest files,
// the name search, the tray and its classifier, the volumes), each followed through its own
// signals; and what leaves the map. All of them outlive the widgets. Main thread only.
struct MapParts {
    MapState& map;
    const ScanState& scan;
    const ScanResults& results;
    const TreeSearches& searches;
    const TrayState& tray;
    const Places& places;
    MapActions& actions;
};

}  // namespace velmora
