/*
 * Forwards the apps screen's few needs to the application model; a change of the scan's phase is
 * passed on, after which `isBeforeScan` can be asked again.
 */
#include "uninstaller/model_apps_link.hpp"

#include "model/app_model.hpp"

namespace velmora {

ModelAppsLink::ModelAppsLink(AppModel& model, QObject* parent)
    : AppsScreenLink(parent), model_(model) {
    connect(&model.scanState(), &ScanState::phaseChanged, this, &AppsScreenLink::scanPhaseChanged);
}

bool ModelAppsLink::isBeforeScan() const {
    return model_.phase() == AppModelTypes::Phase::idle;
}

void ModelAppsLink::showOverview() {
    model_.setTool(AppModelTypes::Tool::overview);
}

}  // namespace velmora
