// On a soldier's object: in the first frame after the soldier's death it sends
// "enableOtherEnemy", "activateOther" or both to its own object, once.
#pragma once

#include "engine/scene/Component.h"

#include <cstdint>

namespace game {

class Enemy;

class EnemyActivatorOnDeath : public engine::Component {
 public:
  enum class actionOnDeath : int32_t { EnableOther = 0, ActivateOther = 1, EnableAndActivate = 2 };
  engine::Ref<Enemy> m_AIScript;  // the Enemy on the own object, taken at start
  actionOnDeath actionType = actionOnDeath::EnableOther;
  static void describe(engine::ClassBuilder<EnemyActivatorOnDeath>& c);
  void start() override;
  void update() override;
};

}  // namespace game
