/*
 * Polls the Enemy found at start and, once its isAlive is false, turns actionType into one or two
 * named messages. MultiEnemyEnabler registers "enableOtherEnemy" and EnemyActivator registers
 * "activateOther", so the effect depends on which of them is there to receive it.
 */
#include "game/enemies/EnemyActivatorOnDeath.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "game/enemies/Enemy.h"

namespace game {

void EnemyActivatorOnDeath::describe(engine::ClassBuilder<EnemyActivatorOnDeath>& c) {
  c.field("actionType", &EnemyActivatorOnDeath::actionType,
          {{"EnableOther", 0}, {"ActivateOther", 1}, {"EnableAndActivate", 2}});
}
OUTPOST_COMPONENT(EnemyActivatorOnDeath)

void EnemyActivatorOnDeath::start() {
  m_AIScript = getComponent<Enemy>();
  if (!m_AIScript) {
    engine::log::warning("EnemyActivatorOnDeath on '" + object().name + "': no Enemy on the object to watch");
    setEnabled(false);
  }
}

void EnemyActivatorOnDeath::update() {
  const Enemy* e = m_AIScript.get();
  // A reference that no longer yields an Enemy is not taken for a death: nothing is sent and the
  // polling goes on.
  if (!e || e->isAlive) return;
  switch (actionType) {
    case actionOnDeath::EnableOther: object().sendMessage("enableOtherEnemy"); break;
    case actionOnDeath::ActivateOther: object().sendMessage("activateOther"); break;
    case actionOnDeath::EnableAndActivate:
      object().sendMessage("enableOtherEnemy");
      object().sendMessage("activateOther");
      break;
    default: break;  // any other value sends nothing
  }
  // Without this the messages would go out again in each later frame, since isAlive stays false
  // for a dead soldier.
  setEnabled(false);
}

}  // namespace game
