// The "head shot" text above a soldier: shown for 0.25 s by its animator, restarted by a
// second head shot.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"

namespace game {

class HeadShotText : public engine::Component {
 public:
  engine::Ref<engine::Animator> myAnimator;  // editor: the text's animator
  static void describe(engine::ClassBuilder<HeadShotText>& c);
  void showText();

 private:
  void idleText();
  void setState(int value);
};

}  // namespace game
