// The blood decal a soldier or villain switches on at death: it shows small, waits 2 s, then
// grows in small steps up to its full size.
#pragma once

#include "engine/scene/Component.h"

namespace game {

class BloodPlane : public engine::Component {
 public:
  float intialSize = 0.1f;       // starting uniform scale (spelled so)
  float maxSize = 0.25f;         // scale at which growth stops
  float sizeIncSpeed = 0.005f;   // scale added per growth step (every 0.01 s)
  static void describe(engine::ClassBuilder<BloodPlane>& c);
  void onEnable() override;
  void start() override;

 private:
  void increaseSize();
};

}  // namespace game
