/*
 * Keeps one process-wide hook in a function-local static, created on first use, so callers can ask
 * for the item menu without including the code that builds it.
 */
#include "map/node_menu_hook.hpp"

#include <utility>

namespace velmora {
namespace {

NodeMenuHook& installedHook() {
    static NodeMenuHook hook;
    return hook;
}

}  // namespace

void setNodeMenuHook(NodeMenuHook hook) {
    installedHook() = std::move(hook);
}

void showNodeMenu(AppModel& model, FileNode* node, QWidget* host, QPoint globalPosition) {
    const NodeMenuHook& hook = installedHook();
    if (node != nullptr && hook) {
        hook(model, *node, host, globalPosition);
    }
}

}  // namespace velmora
