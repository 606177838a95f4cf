// The controller kit's crosshair, on a screen picture under the player's camera: it shows the
// aim mark, or the pick-up hand ("PickUpHand") while something the player can take is within
// reach; the use press then takes it.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <string>

namespace engine {
class Image;
class SceneObject;
}  // namespace engine

namespace kits::fps {

class PlayerInput;
class WeaponPickup;

class Crosshair : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> playerObj;  // whose reach counts (scene data; its root if unset)
  std::string aimSprite = "Crosshair";
  std::string pickupSprite = "PickUpHand";

  static void describe(engine::ClassBuilder<Crosshair>& c);
  void start() override;
  void update() override;

  // What the player could take now, or null.
  [[nodiscard]] WeaponPickup* inReach() const { return inReach_.get(); }

 private:
  engine::Ref<engine::Image> image_;
  engine::Ref<PlayerInput> input_;
  engine::Ref<WeaponPickup> inReach_;
  bool useWas_ = false;
};

}  // namespace kits::fps
