#pragma once

#include <cstdint>

#include "engine/system/permissions.hpp"
#include "kit/surface_style.hpp"

namespace velmora {

class OverviewActions;

// Used space that no scanned folder shows: what it is and, without full access, the way to set
// it up (the permission assistant).
class HiddenSpaceCard : public Card {
  public:
    HiddenSpaceCard(std::int64_t hiddenBytes, Permissions::Status access, OverviewActions& actions,
                    QWidget* parent = nullptr);
};

}  // namespace velmora
