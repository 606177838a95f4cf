// Something lying in the level that the player can take with the use press while within reach
// (the crosshair then shows the pick-up hand): a weapon for its slot, rounds, or health. Taken,
// it is gone.
#pragma once

#include "engine/scene/Component.h"

#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace kits::fps {

class WeaponPickup : public engine::Component {
 public:
  int weaponSlot = 0;       // 1..7: that slot's weapon becomes held; 0: rounds for the weapon in hand
  int ammo = 0;             // rounds given (up to what the weapon can carry)
  float hitPoints = 0;      // health given (up to the player's maximum)
  bool selectOnPickup = true;  // a newly held weapon is taken in hand
  float reach = 2.5f;       // metres from the player within which it can be taken
  std::string pickupSound;  // played where it lay

  static void describe(engine::ClassBuilder<WeaponPickup>& c);
  ~WeaponPickup() override;
  void onEnable() override;
  void onDisable() override;

  // Gives what it holds to `player` (the player object) and goes; false if the player has no
  // weapon manager for a weapon pickup.
  bool pickUp(engine::SceneObject& player);

  // The nearest pickup within its reach of `position`, or null.
  [[nodiscard]] static WeaponPickup* nearest(engine::Engine& engine, const glm::vec3& position);

 private:
  std::vector<WeaponPickup*>* list_ = nullptr;  // the world's pickups, while this one is among them
};

}  // namespace kits::fps
