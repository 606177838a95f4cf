// Switches a goal marker on when the number of soldiers left is exactly `destinationCountCheck`;
// at most once per scene.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class SceneObject;
}

namespace game {

class MissionManager;

class M4Destinantion : public engine::Component {
 public:
  engine::Ref<MissionManager> mManager;
  engine::Ref<engine::SceneObject> destination;  // the marker
  int destinationCountCheck = 1;                 // soldiers left when the marker shows
  bool canCheck = true;                          // cleared once the marker is on

  static void describe(engine::ClassBuilder<M4Destinantion>& c);
  void update() override;
};

}  // namespace game
