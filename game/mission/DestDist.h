// The goal marker of a villain mission: when the player comes within `distance`, the villain
// encounter starts and the marker switches itself off, so it starts once.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class SceneObject;
}

namespace game {

class MissionManager;

class DestDist : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> playerObj;
  engine::Ref<MissionManager> mManager;
  float distance = 4;  // trigger radius, world units; exactly this far does not count

  static void describe(engine::ClassBuilder<DestDist>& c);
  void update() override;

 private:
  void onReachingDestination();  // also open to animation events
};

}  // namespace game
