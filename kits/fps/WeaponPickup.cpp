#include "kits/fps/WeaponPickup.h"

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "kits/fps/FPSPlayer.h"
#include "kits/fps/KitSound.h"
#include "kits/fps/WeaponManager.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace kits::fps {
namespace {

// The pickups lying in a world, so the crosshair's search each frame walks only them.
struct PickupList {
  explicit PickupList(engine::Engine&) { live.reserve(64); }
  std::vector<WeaponPickup*> live;
};

}  // namespace

void WeaponPickup::describe(engine::ClassBuilder<WeaponPickup>& c) {
  c.field("weaponSlot", &WeaponPickup::weaponSlot)
      .field("ammo", &WeaponPickup::ammo)
      .field("hitPoints", &WeaponPickup::hitPoints)
      .field("selectOnPickup", &WeaponPickup::selectOnPickup)
      .field("reach", &WeaponPickup::reach)
      .field("pickupSound", &WeaponPickup::pickupSound);
}

void WeaponPickup::onEnable() {
  list_ = &engine().service<PickupList>().live;
  if (std::find(list_->begin(), list_->end(), this) == list_->end()) list_->push_back(this);
}

void WeaponPickup::onDisable() {
  if (list_) std::erase(*list_, this);
}

// Also when a failing switch-off left it listed: the search never meets a freed pickup.
WeaponPickup::~WeaponPickup() {
  if (list_) std::erase(*list_, this);
}

WeaponPickup* WeaponPickup::nearest(engine::Engine& engine, const glm::vec3& position, engine::SceneObject* takenBy) {
  WeaponPickup* best = nullptr;
  float bestDist = 0;
  for (WeaponPickup* p : engine.service<PickupList>().live) {
    if (!p->isActiveAndEnabled()) continue;
    const float d = glm::length(p->transform().position() - position);
    if (d <= p->reach && (!best || d < bestDist) && (!takenBy || p->givesTo(*takenBy))) {
      best = p;
      bestDist = d;
    }
  }
  return best;
}

Weapon* WeaponPickup::weaponFor(engine::SceneObject& player) const {
  WeaponManager* weapons = player.getComponentInChildren<WeaponManager>(true);
  if (!weapons) return nullptr;
  if (weaponSlot < 1) return weapons->current();
  Weapon* w = weapons->weaponInSlot(weaponSlot);
  if (!w && !warned_) {
    warned_ = true;  // asked every frame while in reach: once is enough
    engine::log::warning("WeaponPickup on '" + object().name + "': the player has no weapon slot " +
                         std::to_string(weaponSlot));
  }
  return w;
}

bool WeaponPickup::givesTo(engine::SceneObject& player) const {
  if (const Weapon* w = weaponFor(player)) {
    if (weaponSlot >= 1 && !w->haveWeapon) return true;
    if (ammo > 0 && w->usesAmmo() && w->ammo < w->maxAmmo) return true;
  }
  const FPSPlayer* p = player.getComponent<FPSPlayer>();
  return hitPoints > 0 && p && p->hitPoints < p->maximumHitPoints;
}

bool WeaponPickup::pickUp(engine::SceneObject& player) {
  if (!givesTo(player)) return false;  // it stays for a player who can use it
  if (Weapon* w = weaponFor(player)) {
    const bool fresh = weaponSlot >= 1 && !w->haveWeapon;
    w->haveWeapon = true;
    if (w->usesAmmo()) w->addAmmo(ammo);
    if (fresh && selectOnPickup) player.getComponentInChildren<WeaponManager>(true)->selectWeapon(weaponSlot);
  }
  if (FPSPlayer* p = player.getComponent<FPSPlayer>(); p && hitPoints > 0)
    p->hitPoints = std::min(p->maximumHitPoints, p->hitPoints + hitPoints);
  sound::playAt(engine(), pickupSound, transform().position());
  engine().destroy(object());
  setEnabled(false);  // gone from the search at once, not at the end of the frame
  return true;
}

}  // namespace kits::fps

OUTPOST_COMPONENT_AS(kits::fps::WeaponPickup, "WeaponPickup")
