#pragma once

#include <span>

#include "engine/system/volume_usage.hpp"
#include "kit/surface_style.hpp"

namespace velmora {

// The other volumes of the startup disk under plain names, all of them "Don't delete".
class SystemVolumesCard : public Card {
  public:
    explicit SystemVolumesCard(std::span<const VolumeUsage::Mounted> volumes,
                               QWidget* parent = nullptr);
};

}  // namespace velmora
