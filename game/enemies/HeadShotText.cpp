/*
 * Drives the animator's integer "currentState": 1 while the text shows, 0 for idle, with a timed
 * call leading from one to the other.
 */
#include "game/enemies/HeadShotText.h"

namespace game {

void HeadShotText::describe(engine::ClassBuilder<HeadShotText>& c) {
  c.field("myAnimator", &HeadShotText::myAnimator);
  c.method("showText", &HeadShotText::showText);
  c.method("idleText", &HeadShotText::idleText);
}
OUTPOST_COMPONENT(HeadShotText)

void HeadShotText::showText() {
  // Drops a pending idleText, which would cut a restarted text short: with hits at 0 s and 0.2 s
  // it would end at 0.25 s instead of 0.45 s.
  cancelInvoke();
  setState(1);
  invoke("idleText", 0.25f);
}

void HeadShotText::idleText() { setState(0); }

void HeadShotText::setState(int value) {
  if (auto* a = myAnimator.get()) a->setInteger("currentState", value);
}

}  // namespace game
