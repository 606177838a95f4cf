/*
 * Two ways in, the player's collider entering and activateMe, both end in alert, which tells the
 * soldier, passes the alert on if asked to, and switches the volume's object off. Where an
 * EnemyActivator receives "activateOther", it calls activateMe on the next volume, so one sighting
 * can run down a whole row of soldiers.
 */
#include "game/enemies/EnemySightingIntelligence.h"

#include "engine/core/Log.h"
#include "engine/physics/Colliders.h"
#include "engine/scene/SceneObject.h"
#include "game/enemies/Enemy.h"

namespace game {

void EnemySightingIntelligence::describe(engine::ClassBuilder<EnemySightingIntelligence>& c) {
  c.field("m_AIScript", &EnemySightingIntelligence::m_AIScript)
      .field("isActive", &EnemySightingIntelligence::isActive)
      .field("activateOthers", &EnemySightingIntelligence::activateOthers);
  c.method("activateMe", &EnemySightingIntelligence::activateMe);
}
OUTPOST_COMPONENT(EnemySightingIntelligence)

void EnemySightingIntelligence::update() {
  // A volume whose Enemy reference is empty stays on; only a soldier known to be dead switches it
  // off.
  if (const Enemy* e = m_AIScript.get(); e && !e->isAlive) object().setActive(false);
}

// The player's own entry neither reads nor sets isActive: a chain can alert this soldier again.
void EnemySightingIntelligence::onTriggerEnter(engine::Collider& other) {
  const std::string& tag = other.object().tag;
  if (tag != "Player") return;
  engine::log::info("Player sighted !!");
  engine::log::info("Enemy 1 collided with " + tag);
  alert();
}

void EnemySightingIntelligence::activateMe() {
  if (isActive) return;
  // Set before alert passes the message on, so a chain that leads back to this volume stops at the
  // test above.
  isActive = true;
  alert();
}

void EnemySightingIntelligence::alert() {
  if (auto* e = m_AIScript.get()) e->onPlayerSeen();
  if (activateOthers) object().sendMessage("activateOther");
  object().setActive(false);
}

}  // namespace game
