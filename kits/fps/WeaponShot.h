// The kit weapon's shot: a ray from the player's camera along its view. What it hits is told
// by named messages: "activateMe" to an object tagged "ActivationArea"; for the tag "Flesh",
// "onHeadShot" to the hit collider's root when the collider's object is "Bip001 Head", then
// "onHit" to that root. No receiver is needed. The kit's sounds play only while "GameSound"
// reads 1.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "kits/fps/KitSound.h"

#include <string>

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace kits::fps {

class PlayerInput;

// What a shot struck, for the weapon's own effects (and tests).
struct ShotHit {
  engine::SceneObject* object = nullptr;  // the hit collider's object; null: nothing within range
  float distance = 0;
};

// Casts one shot from `origin` along `direction` and tells the hit object what hit it.
ShotHit shoot(engine::Engine& engine, glm::vec3 origin, glm::vec3 direction, float range);

// On a weapon's object (beside kits::fps::Weapon): fires while the weapon is out and the
// player's fire input asks for it, at most once per `fireRate` seconds.
class WeaponShot : public engine::Component {
 public:
  float range = 1000;       // units the shot reaches
  float fireRate = 0.15f;   // seconds between shots while fire is held
  std::string fireSound;    // played on the weapon's audio source, if any
  std::string impactSound;  // played at the hit point
  static void describe(engine::ClassBuilder<WeaponShot>& c);
  void start() override;
  void update() override;
  // One shot from the main camera, whatever the input says (bound controls, tests).
  void fire();
  [[nodiscard]] const ShotHit& lastHit() const { return lastHit_; }
  [[nodiscard]] int shotsFired() const { return shots_; }

 private:
  engine::Ref<PlayerInput> input_;  // the player's input values, found at start
  ShotHit lastHit_;
  double nextShot_ = 0;
  int shots_ = 0;
};

}  // namespace kits::fps
