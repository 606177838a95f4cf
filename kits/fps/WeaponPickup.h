// Something lying in the level that the player can take with the use press while within reach
// (the crosshair then shows the pick-up hand): a weapon for its slot, rounds, or health. Taken,
// it is gone; one that would give the player nothing (rounds for the knife or for a full reserve,
// health at full health) stays where it lies, without the hand, for when it can.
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

class Weapon;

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

  // Whether taking it now gives `player` (the player object) anything: a weapon it does not
  // hold yet, rounds the weapon they go to can take, or hit points it lacks.
  [[nodiscard]] bool givesTo(engine::SceneObject& player) const;
  // Gives what it holds to `player` and goes; false, and it stays, if it would give nothing.
  bool pickUp(engine::SceneObject& player);

  // The nearest pickup within its reach of `position`, or null; with `takenBy`, only those that
  // give that player something.
  [[nodiscard]] static WeaponPickup* nearest(engine::Engine& engine, const glm::vec3& position,
                                             engine::SceneObject* takenBy = nullptr);

 private:
  std::vector<WeaponPickup*>* list_ = nullptr;  // the world's pickups, while this one is among them
  mutable bool warned_ = false;                 // the missing weapon slot has been reported
  // The weapon its rounds go to: its slot's, or the one in hand; null if there is none.
  [[nodiscard]] Weapon* weaponFor(engine::SceneObject& player) const;
};

}  // namespace kits::fps
