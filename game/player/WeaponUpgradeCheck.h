// Shows the upgrade prompt in a mission while the sniper rifle has not been bought.
#pragma once

#include "engine/scene/Component.h"

namespace game {

class WeaponUpgradeCheck : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> weaponUpgradeObjects;  // the upgrade prompt group

  static void describe(engine::ClassBuilder<WeaponUpgradeCheck>& c);
  void start() override;
};

}  // namespace game
