// On a trigger volume: arms a climbing trigger the first time anything enters (no filter, no
// disarming).
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class Collider;
}

namespace game {

class EdgeClimbTriggerActivate : public engine::Component {
 public:
  engine::Ref<engine::Collider> triggerToActivate;  // disabled in the scene until armed

  static void describe(engine::ClassBuilder<EdgeClimbTriggerActivate>& c);
  void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
