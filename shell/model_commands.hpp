#pragma once

#include "model/app_model.hpp"
#include "shell/commands.hpp"
#include "shell/sidebar_presenter.hpp"

namespace velmora {

// The menus' and the sidebar's reads and writes of the model, over the pure rules of
// commands.hpp and sidebar_presenter.hpp.

CommandEnabling commandEnablingOf(const AppModel& model);
BadgeInputs badgeInputsOf(const AppModel& model);

// Chooses a tool as the Go menu and the sidebar do: the current tool again changes nothing and
// announces nothing.
void chooseTool(AppModel& model, AppModel::Tool tool);

}  // namespace velmora
