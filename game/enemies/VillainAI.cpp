/*
 * Runs the hacker as a loop of delayed calls and position checks. After an opening aim it idles,
 * strafes left, fires, strafes right and idles again. Timers end the aim, idle and firing steps,
 * while fight() ends each strafe when x passes its threshold. moveDirection links the two: it
 * tells fight() which strafe, if any, is under way.
 */
#include "game/enemies/VillainAI.h"

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "game/enemies/VillainGun.h"
#include "game/mission/MissionManager.h"

#include <algorithm>

namespace game {

using Anim = HackerAnimation::hackerAnimation;

// From 100 health, 33 hits leave 1 point and the 34th kills.
const VillainRules VillainAI::rules{1, 3, "Villain Death!"};

void VillainAI::describe(engine::ClassBuilder<VillainAI>& c) {
  c.field("m_AnimationPlayer", &VillainAI::m_AnimationPlayer)
      .field("moveDirection", &VillainAI::moveDirection)
      .field("mGunScript", &VillainAI::mGunScript)
      .field("managerScript", &VillainAI::managerScript);
  c.inherit<VillainBase>();
  c.method("playAimAnim", &VillainAI::playAimAnim)
      .method("playIdleAnim", &VillainAI::playIdleAnim)
      .method("attack", &VillainAI::attack)
      .method("moveRight", &VillainAI::moveRight);
}
OUTPOST_COMPONENT(VillainAI)

void VillainAI::awake() { engine::log::info("Script OFF"); }

void VillainAI::begin() {
  if (!m_AnimationPlayer) reportMissing("m_AnimationPlayer");
  if (!mGunScript) reportMissing("mGunScript");
  invoke("playAimAnim", 2);
}

void VillainAI::playAimAnim() {
  show(Anim::Aim);
  invoke("playIdleAnim", 3);
}

void VillainAI::playIdleAnim() {
  moveDirection = 0;
  show(Anim::Idle);
  // A fresh random wait for each idle keeps the strafes from falling into a fixed rhythm.
  invoke("attack", engine().random.range(2.75f, 4.5f));
}

void VillainAI::attack() { moveLeft(); }

void VillainAI::moveLeft() {
  moveDirection = -1;
  show(Anim::StrafeLeft);
}

void VillainAI::startFiring() {
  // Clearing the direction makes fight() skip its checks; otherwise it would come back here every
  // frame and queue another "moveRight" each time.
  moveDirection = 0;
  show(Anim::Shoot);
  invoke("moveRight", 5);
}

void VillainAI::moveRight() {
  moveDirection = 1;
  show(Anim::StrafeRight);
}

void VillainAI::fight() {
  const float x = transform().position().x;
  if (moveDirection == -1) {
    // Left means growing x here: the motion runs up towards 33.4 and stops once x reaches 33.3.
    if (x < kLeftEndX) easeTowardsX(kLeftTargetX);
    else startFiring();
  } else if (moveDirection == 1) {
    if (x > kRightEndX) easeTowardsX(kRightTargetX);
    else playIdleAnim();
  }
}

void VillainAI::easeTowardsX(float x) {
  const glm::vec3 from = transform().position();
  // A 0.02 s frame covers 0.08 of the remaining distance. The upper clamp matters for frames
  // longer than 0.25 s, which would otherwise overshoot the target.
  const float t = std::clamp(kEasing * engine().time.deltaTime, 0.0f, 1.0f);
  transform().setPosition(from + (glm::vec3(x, from.y, from.z) - from) * t);
}

void VillainAI::playDeath() {
  show(Anim::Die);
  if (auto* gun = mGunScript.get()) gun->instantiateGun();
}

void VillainAI::show(Anim state) {
  if (auto* a = m_AnimationPlayer.get()) {
    a->hackerCurrentAnimationState = state;
    a->playAnimation();
  }
}

}  // namespace game
