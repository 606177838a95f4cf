/*
 * Polls the carrier's state each frame and turns it into shots. update() sorts the state into
 * unreadable, switch-off, firing or re-arming, and keeps the timing in currentFire and fireDelay;
 * fire() then decides whether a due shot has any effect.
 */
#include "game/enemies/WatchedStateGun.h"

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "game/mission/MissionManager.h"

#include <algorithm>

namespace game {

void WatchedStateGun::describe(engine::ClassBuilder<WatchedStateGun>& c) {
  c.field("muzzleFlashPrefab", &WatchedStateGun::muzzleFlashPrefab)
      .field("m_MissionManagerScript", &WatchedStateGun::m_MissionManagerScript)
      .field("fireRate", &WatchedStateGun::fireRate)
      .field("fireDelay", &WatchedStateGun::fireDelay);
}

void WatchedStateGun::update() {
  const int s = carrierState();
  if (s < 0) {
    if (!warned_) {
      warned_ = true;
      engine::log::warning(std::string(className()) + " on '" + object().name + "': no animation controller to watch");
    }
    return;
  }
  if (s == table_.switchOffAt) {
    object().setActive(false);
    return;
  }
  if (s == table_.firesAt) {
    const double now = engine().time.time;
    if (fireDelay) {
      fireDelay = false;
      // With a fireRate of 0.5, a burst starting at time 10 fires on the first frame after 11,
      // then about every 0.5 s.
      currentFire = now + 2.0 * fireRate;
    }
    if (now > currentFire) {
      // Counted from now rather than from the old deadline, so a long frame delays later shots
      // instead of bunching them.
      currentFire = now + fireRate;
      fire();
    }
  } else if (std::find(table_.rearmAt.begin(), table_.rearmAt.end(), s) != table_.rearmAt.end()) {
    // States not in the list leave the flag alone, so a gun returning from one of them fires
    // without a new wind-up.
    fireDelay = true;
  }
}

void WatchedStateGun::fire() {
  MissionManager* mission = m_MissionManagerScript.get();
  if (table_.onlyWhilePlaying &&
      !(mission && mission->CurrentMissionState == MissionManager::MissionState::Playing))
    return;
  if (muzzleFlashPrefab) {
    if (engine::SceneObject* flash = engine().instantiate(*muzzleFlashPrefab.ptr, &object())) {
      flash->transform.localPosition = glm::vec3(0);
      flash->transform.localRotation = glm::quat(1, 0, 0, 0);
    }
  }
  // Damage does not depend on the flash: a gun without a flash template still hurts the player.
  if (mission && shotHurts()) mission->reducePlayerHealth();
}

}  // namespace game
