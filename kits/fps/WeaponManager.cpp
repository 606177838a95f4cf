/*
 * Turns weapon-select presses into a change of the weapon in hand. Each frame the presses are
 * compared with those of the frame before, and a new one leads to selectWeapon, directly for a
 * number or through nextHeldSlot for next and previous. Switching works by turning the weapons'
 * objects on and off, which in turn runs each weapon's own enable and disable steps.
 */
#include "kits/fps/WeaponManager.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "kits/fps/FPSPlayer.h"
#include "kits/fps/PlayerInput.h"

#include <string>

namespace kits::fps {

void WeaponManager::describe(engine::ClassBuilder<WeaponManager>& c) {
  c.field("firstWeapon", &WeaponManager::firstWeapon)
      .field("currentWeapon", &WeaponManager::currentWeapon)
      .field("weapons", &WeaponManager::weapons);
  c.method("switchWeapon", &WeaponManager::switchWeapon)
      .method("giveAllWeapons", &WeaponManager::giveAllWeapons)
      .method("selectNextWeapon", &WeaponManager::selectNextWeapon)
      .method("selectPreviousWeapon", &WeaponManager::selectPreviousWeapon);
}

void WeaponManager::start() {
  input_ = PlayerInput::of(object());
  if (engine::SceneObject* p = PlayerInput::playerOf(object())) player_ = p->getComponent<FPSPlayer>();
  if (!selectWeapon(firstWeapon))
    engine::log::warning("WeaponManager: start slot " + std::to_string(firstWeapon) +
                         " holds no weapon the player has; no weapon in hand");
}

void WeaponManager::update() {
  const PlayerInput* in = input_.get();
  if (!in) return;
  const FPSPlayer* player = player_.get();
  const bool held = player && (player->restarting || player->menuDisplayed);
  const bool numbers[slotCount] = {in->selectWeap1Press, in->selectWeap2Press, in->selectWeap3Press,
                                   in->selectWeap4Press, in->selectWeap5Press, in->selectWeap6Press,
                                   in->selectWeap7Press};
  if (!held) {
    if (in->selectNextPress && !nextWas_) selectNextWeapon();
    if (in->selectPrevPress && !prevWas_) selectPreviousWeapon();
    for (int i = 0; i < slotCount; ++i)
      if (numbers[i] && !numberWas_[i]) selectWeapon(i + 1);
  }
  // Recorded even while a restart or the menu blocks switching, so a press still down when the
  // block ends does not count as new.
  nextWas_ = in->selectNextPress;
  prevWas_ = in->selectPrevPress;
  for (int i = 0; i < slotCount; ++i) numberWas_[i] = numbers[i];
}

Weapon* WeaponManager::weaponInSlot(int slot) const {
  if (slot < 1 || slot > static_cast<int>(weapons.size())) return nullptr;
  return weapons[static_cast<size_t>(slot - 1)].get();
}

int WeaponManager::nextHeldSlot(int step) const {
  const int n = static_cast<int>(weapons.size());
  if (n == 0) return currentWeapon;
  // With no valid slot in hand, the search starts at the far end: step 1 from slot n tries slot 1
  // first, step -1 from slot 1 tries slot n.
  const int from = currentWeapon >= 1 && currentWeapon <= n ? currentWeapon : (step > 0 ? n : 1);
  for (int k = 1; k <= n; ++k) {
    // The second + n keeps the remainder from going negative: with 7 slots, slot 1 and step -1
    // give -1, then 6, so slot 7. At k = n the search is back at its starting slot.
    const int slot = ((from - 1 + step * k) % n + n) % n + 1;
    if (const Weapon* w = weaponInSlot(slot); w && w->haveWeapon) return slot;
  }
  return currentWeapon;
}

void WeaponManager::giveAllWeapons() {
  for (auto& w : weapons)
    if (Weapon* p = w.get()) {
      p->haveWeapon = true;
      p->refill();
    }
}

bool WeaponManager::selectWeapon(int slot) {
  Weapon* chosen = weaponInSlot(slot);
  if (!chosen || !chosen->haveWeapon) return false;
  // Choosing the weapon already out leaves it alone, so its draw does not begin again.
  if (slot == currentWeapon && chosen->object().activeSelf()) return true;
  // A weapon sitting on the manager's own object is never switched off, as that would stop the
  // manager too.
  for (auto& w : weapons)
    if (Weapon* p = w.get(); p && p != chosen && &p->object() != &object()) p->object().setActive(false);
  if (&chosen->object() != &object()) chosen->object().setActive(true);
  currentWeapon = slot;
  return true;
}

}  // namespace kits::fps

OUTPOST_COMPONENT(kits::fps::WeaponManager)
