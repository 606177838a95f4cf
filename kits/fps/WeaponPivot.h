// The controller kit's weapon pivot: the object under the camera the weapons hang from. It bobs
// with the player's steps, lags a little behind the turning view, and moves the weapon to the
// middle of the view while its sights are used. Free-aim (dead-zone) zooming lets the weapon
// drift inside a zone of the screen before the view follows; the kit menu toggles it.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <glm/vec3.hpp>

namespace kits::fps {

class CameraControl;
class PlayerInput;
class PlayerMovement;

class WeaponPivot : public engine::Component {
 public:
  bool deadzoneZooming = false;  // free-aim zooming on (scene data, the kit menu toggles it)
  float bobAmount = 0.015f;      // metres the weapon rises and falls per step at walking speed
  float bobRate = 9;             // radians of the bob per second at walking speed
  float swayAmount = 0.0004f;    // metres of lag per unit of look
  float swayLimit = 0.03f;       // metres the lag reaches at most
  glm::vec3 sightsOffset{-0.2f, 0.08f, 0};  // moved by this while the sights are used (metres)
  float settleRate = 10;         // how fast it follows (per second)

  static void describe(engine::ClassBuilder<WeaponPivot>& c);
  void start() override;
  void update() override;
  void toggleDeadzoneZooming() { deadzoneZooming = !deadzoneZooming; }
  [[nodiscard]] bool deadzoneZoomingOn() const { return deadzoneZooming; }

 private:
  engine::Ref<PlayerInput> input_;
  engine::Ref<PlayerMovement> movement_;
  engine::Ref<CameraControl> view_;
  glm::vec3 rest_{0};
  glm::vec3 offset_{0};
  float phase_ = 0;
};

}  // namespace kits::fps
