// Drivers of the mission-selection dialogs' open and close animations: the animator's integer
// "CurrentState" is 1 for open, 2 for close. ImageAnimation pairs with the picture-swapping lock
// style, ImageAnimation_3 with the padlock style; they behave the same.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"

namespace game {

class ImageAnimation : public engine::Component {
 public:
  engine::Ref<engine::Animator> mAnimator;

  static void describe(engine::ClassBuilder<ImageAnimation>& c);
  void playOpenAnimation();
  void playCloseAnimation();

 private:
  void setState(int state);
};

class ImageAnimation_3 : public ImageAnimation {
 public:
  static void describe(engine::ClassBuilder<ImageAnimation_3>& c) { c.inherit<ImageAnimation>(); }
};

}  // namespace game
