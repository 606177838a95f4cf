// The first-person controller's weapon manager: seven weapon slots, numbered 1 to 7, of which
// the player holds one at a time. The slot the player starts with is `firstWeapon`, read once,
// when the manager first becomes active, so a mission's loadout can set it while the scene is
// being created. The next-weapon press takes the next slot with a weapon the player has (after
// the last, the first again); the previous-weapon press the one before; the number presses
// 1..7 take that slot.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "kits/fps/Weapon.h"

#include <vector>

namespace kits::fps {

class FPSPlayer;
class PlayerInput;

class WeaponManager : public engine::Component {
 public:
  static constexpr int slotCount = 7;

  int firstWeapon = 1;                        // start slot, 1..7 (scene data; the loadout sets it)
  int currentWeapon = 0;                      // slot in hand, 1..7; 0 while none is
  std::vector<engine::Ref<Weapon>> weapons;   // slot n is entry n - 1 (scene data, seven entries)

  static void describe(engine::ClassBuilder<WeaponManager>& c);
  void start() override;
  void update() override;

  // Switches to `slot` if it holds a weapon the player has: that weapon's object on, the other
  // slots' objects off. False (and nothing changes) otherwise.
  bool selectWeapon(int slot);
  void switchWeapon(int slot) { selectWeapon(slot); }   // the same, callable by name
  // The next (step 1) or previous (step -1) slot after the current one holding a weapon the
  // player has, going round; the current slot when there is no other.
  [[nodiscard]] int nextHeldSlot(int step) const;
  void selectNextWeapon() { selectWeapon(nextHeldSlot(1)); }
  void selectPreviousWeapon() { selectWeapon(nextHeldSlot(-1)); }
  // Every weapon held, each with a full magazine and as much ammunition as it can carry (the
  // kit menu's gift).
  void giveAllWeapons();
  // The weapon in `slot`, or null for an empty or out-of-range slot.
  [[nodiscard]] Weapon* weaponInSlot(int slot) const;
  // The weapon in hand, or null.
  [[nodiscard]] Weapon* current() const { return weaponInSlot(currentWeapon); }

 private:
  engine::Ref<PlayerInput> input_;
  engine::Ref<FPSPlayer> player_;
  // The presses of the last frame: the input's pulses last several frames, a switch is one.
  bool nextWas_ = false, prevWas_ = false;
  bool numberWas_[slotCount] = {};
};

}  // namespace kits::fps
