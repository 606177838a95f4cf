// Reinforcements: switches a list of soldier objects on when the player walks into its volume
// (once: the volume then goes off) or on the named message "enableOtherEnemy" (any number of times).
#pragma once

#include "engine/scene/Component.h"

#include <vector>

namespace game {

class MultiEnemyEnabler : public engine::Component {
 public:
  std::vector<engine::Ref<engine::SceneObject>> enemies;  // editor: soldier objects to switch on
  static void describe(engine::ClassBuilder<MultiEnemyEnabler>& c);
  void onTriggerEnter(engine::Collider& other) override;

 private:
  void enableOtherEnemy();
};

}  // namespace game
