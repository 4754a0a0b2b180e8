// AppModel: the installed applications and the end of an uninstall.
#include "model/app_model.hpp"

namespace velmora {

void AppModel::loadApps() {
    apps_.load();
}

void AppModel::showApp(const std::string& path) {
    setTool(Tool::apps);
    apps_.show(path);
}

void AppModel::appUninstalled(const InstalledApp& app, const AppCatalog::Outcome& outcome) {
    apps_.uninstalled(app, outcome);
    std::vector<FileNode*> nodes;
    std::vector<TrashedFile> landed;
    for (std::size_t i = 0; i < outcome.moved.size(); ++i) {
        // A moved path without a node in the current tree is left out of both lists, which
        // `keepWhereTheyWent` later pairs by index.
        if (FileNode* node = nodeForURL(outcome.moved[i])) {
            nodes.push_back(node);
            // With three moved and two landed, the third node gets an empty TrashedFile, keeping
            // the lists equally long.
            landed.push_back(i < outcome.landed.size() ? outcome.landed[i] : TrashedFile{});
        }
    }
    removeTrashedNodes(std::move(nodes), std::move(landed));
}

}  // namespace velmora
