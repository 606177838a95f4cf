// The death camera leaves the player when first active, so it stays where the player died
// while the player object is switched off or moved.
#pragma once

#include "engine/scene/Component.h"

namespace game {

class PlayerDeathCamera : public engine::Component {
 public:
  void start() override;
};

}  // namespace game
