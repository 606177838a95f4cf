#include "game/enemies/EnemyGun.h"

#include "engine/audio/Audio.h"
#include "engine/scene/Engine.h"
#include "game/core/StoredKeys.h"
#include "game/mission/MissionManager.h"
#include "kits/fps/Impacts.h"

#include <algorithm>

namespace game {

void EnemyGun::describe(engine::ClassBuilder<EnemyGun>& c) {
  c.field("muzzleFlashPrefab", &EnemyGun::muzzleFlashPrefab)
      .field("m_MissionManagerScript", &EnemyGun::m_MissionManagerScript)
      .field("fireRate", &EnemyGun::fireRate)
      .field("fireDelay", &EnemyGun::fireDelay)
      .field("fireSound", &EnemyGun::fireSound);
}

void EnemyGun::update() {
  const int s = carrierState();
  if (s < 0) return;
  if (s == table_.switchOffAt) {
    object().setActive(false);
    return;
  }
  if (s == table_.firesAt) {
    // The clock is read only here: the engine is reached through the gun's object, a line a
    // gun that is not firing needs nothing else from.
    const double now = engine().time.time;
    if (fireDelay) {
      fireDelay = false;
      currentFire = now + 2 * fireRate;
    }
    if (now > currentFire) {
      currentFire = now + fireRate;
      fire();
    }
  } else if (std::find(table_.rearmAt.begin(), table_.rearmAt.end(), s) != table_.rearmAt.end()) {
    fireDelay = true;
  }
}

void EnemyGun::fire() {
  MissionManager* mission = m_MissionManagerScript.get();
  if (table_.onlyWhilePlaying &&
      !(mission && mission->CurrentMissionState == MissionManager::MissionState::Playing))
    return;
  if (muzzleFlashPrefab) {
    if (engine::SceneObject* flash =
            engine().instantiate(*muzzleFlashPrefab.ptr, transform().position(), transform().rotation())) {
      flash->setParent(&object());
      flash->transform.setLocalPosition(glm::vec3(0));
      flash->transform.setLocalRotation(glm::quat(1, 0, 0, 0));
    }
  }
  kits::fps::Impacts::of(engine()).fired(transform().position());  // where it lands is the window's own guess
  // Heard where it is fired: the window places it left or right of the player, nearer louder.
  if (!fireSound.empty() && keys::GameSound.isOn())
    engine::AudioSource::playClipAtPoint(engine(), fireSound, transform().position());
  if (shotHurts() && mission) mission->reducePlayerHealthFrom(object());
}

}  // namespace game
