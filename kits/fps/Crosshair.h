// The controller kit's crosshair, on a screen picture under the player's camera: it shows the
// aim mark, or the pick-up hand ("PickUpHand") while something within reach would give the
// player something (not rounds for the knife or a full reserve); the use press then takes it. The mark opens with the weapon's spread, with movement
// and with firing, and settles back; a hit marker over it shows a hit, a kill or a head shot.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <string>

namespace engine {
class Image;
class RectTransform;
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
  engine::Ref<engine::Image> hitMarker;              // scene data: the picture the hit marker shows in
  std::string hitSprite = "HitMarker";
  std::string killSprite = "KillMarker";
  std::string headShotSprite = "HeadShotMarker";
  float restSize = 48;                               // the mark's size at rest (reference pixels)

  static void describe(engine::ClassBuilder<Crosshair>& c);
  void start() override;
  void update() override;

  // What the player could take now, or null.
  [[nodiscard]] WeaponPickup* inReach() const { return inReach_.get(); }
  // How far the mark is open now: 1 at rest, more with spread, movement and firing.
  [[nodiscard]] float openness() const { return openness_; }
  // The openness for a weapon spread (degrees), a speed as a fraction of sprinting, and the
  // firing bloom.
  [[nodiscard]] static float opennessFor(float spreadDegrees, float speedFraction, float bloom);

 private:
  engine::Ref<engine::Image> image_;
  engine::Ref<PlayerInput> input_;
  engine::Ref<WeaponPickup> inReach_;
  void showSpread();
  void showHitMarker();
  bool useWas_ = false;
  float openness_ = 1;
  engine::Ref<engine::RectTransform> rect_;
};

}  // namespace kits::fps
