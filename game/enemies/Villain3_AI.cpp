/*
 * Supplies Steel's timed poses and its reactions to the shared villain logic. begin() queues the
 * opening aim and attack, counted hits queue further attacks, and the base class calls playDeath()
 * when health runs out. Each pose goes through show(), which does nothing without an animation
 * player.
 */
#include "game/enemies/Villain3_AI.h"

#include "engine/scene/SceneObject.h"
#include "game/enemies/VillainGun.h"
#include "game/mission/MissionManager.h"

namespace game {

using Anim = SteelAnimation::steelAnimation;

// From 100 health, 2 points per counted hit means 50 counted hits, or 150 weapon hits, to kill.
const VillainRules Villain3_AI::rules{3, 2, "Villain3 Death!"};

void Villain3_AI::describe(engine::ClassBuilder<Villain3_AI>& c) {
  c.field("m_AnimationPlayer", &Villain3_AI::m_AnimationPlayer)
      .field("managerScript", &Villain3_AI::managerScript)
      .field("lookTarget", &Villain3_AI::lookTarget);
  c.inherit<VillainBase>();
  c.field("mGunScript", &Villain3_AI::mGunScript);
  c.method("aim", &Villain3_AI::aim).method("attack", &Villain3_AI::attack);
}
OUTPOST_COMPONENT(Villain3_AI)

void Villain3_AI::begin() {
  if (!m_AnimationPlayer) reportMissing("m_AnimationPlayer");
  if (!lookTarget) reportMissing("lookTarget");
  if (!mGunScript) reportMissing("mGunScript");
  // Both delays run from this moment, so the opening aim lasts 6 - 4 = 2 s unless a counted hit's
  // own attack cuts in.
  invoke("aim", kFirstAim);
  invoke("attack", kFirstAttack);
}

void Villain3_AI::fight() {
  if (auto* target = lookTarget.get()) transform().lookAt(target->transform.position());
}

// Not cancelled by later hits: every counted hit adds its own "attack".
void Villain3_AI::onCountedHit() {
  show(Anim::Aim);
  invoke("attack", kAimAfterHit);
}

void Villain3_AI::aim() { show(Anim::Aim); }

void Villain3_AI::attack() { show(Anim::Shoot); }

void Villain3_AI::playDeath() {
  show(Anim::Die);
  // The call also switches the carried gun's object off, so only the dropped copy remains visible.
  if (auto* gun = mGunScript.get()) gun->instantiateGun();
}

void Villain3_AI::show(Anim state) {
  if (auto* a = m_AnimationPlayer.get()) {
    a->steelCurrentAnimationState = state;
    a->playAnimation();
  }
}

}  // namespace game
