// Civilians have no AI: they crouch shortly after they appear, and a group's stand-up
// (CivilianStandAnim) makes them stand again after a random moment. The later one wins.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"

namespace game {

class CivilianAnimation : public engine::Component {
 public:
  engine::Ref<engine::Animator> myAnimator;  // editor
  float firstAnimDelay = 0.5f;               // seconds until the crouch
  static void describe(engine::ClassBuilder<CivilianAnimation>& c);

  void start() override;
  void playIdleAnim();  // stand up after a random 0.1-1 s
  void idleAnim();      // "CurrentState" := 1

 private:
  void playCrouchAnim();  // "CurrentState" := 2
  void setState(int value);
};

}  // namespace game
