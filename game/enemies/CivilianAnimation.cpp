/*
 * Sets a civilian's pose through one animator integer: start() schedules the crouch after
 * firstAnimDelay, and playIdleAnim() schedules standing up. Neither call cancels the other.
 */
#include "game/enemies/CivilianAnimation.h"

#include "engine/scene/Engine.h"

namespace game {

void CivilianAnimation::describe(engine::ClassBuilder<CivilianAnimation>& c) {
  c.field("myAnimator", &CivilianAnimation::myAnimator).field("firstAnimDelay", &CivilianAnimation::firstAnimDelay);
  c.method("playIdleAnim", &CivilianAnimation::playIdleAnim);
  c.method("idleAnim", &CivilianAnimation::idleAnim);
  c.method("playCrouchAnim", &CivilianAnimation::playCrouchAnim);
}
OUTPOST_COMPONENT(CivilianAnimation)

void CivilianAnimation::start() { invoke("playCrouchAnim", firstAnimDelay); }

// The draw can undercut the crouch: requested at start, 0.3 s fires before the default 0.5 s.
void CivilianAnimation::playIdleAnim() { invoke("idleAnim", engine().random.range(0.1f, 1.0f)); }

void CivilianAnimation::idleAnim() { setState(1); }

void CivilianAnimation::playCrouchAnim() { setState(2); }

void CivilianAnimation::setState(int value) {
  if (auto* a = myAnimator.get()) a->setInteger("CurrentState", value);
}

}  // namespace game
