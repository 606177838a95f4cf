/*
 * Turns open and close requests into an integer parameter on the animator, which holds its value
 * until the next request, so repeating a request sets the same state again.
 */
#include "game/menu/ImageAnimation.h"

#include <stdexcept>

namespace game {

void ImageAnimation::describe(engine::ClassBuilder<ImageAnimation>& c) {
  c.field("mAnimator", &ImageAnimation::mAnimator);
  c.method("playOpenAnimation", &ImageAnimation::playOpenAnimation)
      .method("playCloseAnimation", &ImageAnimation::playCloseAnimation);
}

void ImageAnimation::playOpenAnimation() { setState(1); }
void ImageAnimation::playCloseAnimation() { setState(2); }

void ImageAnimation::setState(int state) {
  // A missing animator is reported by an exception, not skipped.
  if (!mAnimator) throw std::runtime_error("mAnimator is not set");
  mAnimator->setInteger("CurrentState", state);
}

}  // namespace game

OUTPOST_COMPONENT(game::ImageAnimation)
OUTPOST_COMPONENT(game::ImageAnimation_3)
