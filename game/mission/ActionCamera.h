// The slow-motion shot after the last soldier's death: while this camera is on, game time
// drops to 0.05 and ramps back up to 0.9 in steps of 0.05; switching it off restores 1.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <string>
#include <vector>

namespace engine {
class LegacyAnimation;
}

namespace game {

class InputControl;

class ActionCamera : public engine::Component {
 public:
  engine::Ref<engine::LegacyAnimation> m_AnimationComponent;  // plays the camera's moves
  std::vector<std::string> allAnimationClips;                 // clip names for playRandomAnimation
  bool canPlayAnimation = true;
  engine::Ref<InputControl> mInputControlScript;              // the player's input mapping

  static void describe(engine::ClassBuilder<ActionCamera>& c);
  void start() override;
  void onEnable() override;
  void onDisable() override;

  void playRandomAnimation();  // for the clips' animation events

 private:
  void step2();
  void setTimeScale1();
  void resetControls();
};

}  // namespace game
