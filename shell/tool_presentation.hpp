#pragma once

#include <QString>

#include "model/app_model.hpp"

namespace velmora {

// The title ("Disk Map") and symbol ("chart.pie.fill") of a tool, as the Go menu, the sidebar
// and the empty views show them.
QString toolTitle(AppModel::Tool tool);
const char* toolSymbol(AppModel::Tool tool);

}  // namespace velmora
