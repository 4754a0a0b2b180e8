#pragma once

#include <QString>

#include "model/app_model_types.hpp"

namespace velmora {

// The title ("Disk Map") and symbol ("chart.pie.fill") of a tool, as the Go menu, the sidebar
// and the empty views show them.
QString toolTitle(AppModelTypes::Tool tool);
const char* toolSymbol(AppModelTypes::Tool tool);

}  // namespace velmora
