/*
 * Supplies the warrior's side of the shared villain logic: the base class counts hits and decides
 * on death, and calls back here for the reactions. Poses change through show(), driven by delayed
 * "attack" calls, while fight() only handles facing.
 */
#include "game/enemies/Villain2_AI.h"

#include "engine/scene/SceneObject.h"
#include "game/mission/MissionManager.h"

namespace game {

using Anim = WarriorAnimation::warriorAnimation;

// From 100 health, 2 points per counted hit means 50 counted hits, or 100 weapon hits, to kill.
const VillainRules Villain2_AI::rules{2, 2, "Villain2 Death!"};

void Villain2_AI::describe(engine::ClassBuilder<Villain2_AI>& c) {
  c.field("m_AnimationPlayer", &Villain2_AI::m_AnimationPlayer)
      .field("managerScript", &Villain2_AI::managerScript)
      .field("lookTarget", &Villain2_AI::lookTarget);
  c.inherit<VillainBase>();
  c.method("attack", &Villain2_AI::attack);
}
OUTPOST_COMPONENT(Villain2_AI)

void Villain2_AI::begin() {
  if (!m_AnimationPlayer) reportMissing("m_AnimationPlayer");
  if (!lookTarget) reportMissing("lookTarget");
  invoke("attack", kFirstAttack);
}

void Villain2_AI::fight() {
  if (auto* target = lookTarget.get()) transform().lookAt(target->transform.position());
}

// Not cancelled by later hits: every counted hit adds its own "attack".
void Villain2_AI::onCountedHit() {
  show(Anim::Aim);
  // An attack already pending can end the pose early: a counted hit 5 s after begin() aims only
  // until the first attack at 6 s, not until 6.6 s.
  invoke("attack", kAimAfterHit);
}

void Villain2_AI::attack() { show(Anim::Shoot); }

void Villain2_AI::playDeath() { show(Anim::Die); }

void Villain2_AI::show(Anim state) {
  if (auto* a = m_AnimationPlayer.get()) {
    a->warriorCurrentAnimationState = state;
    a->playAnimation();
  }
}

}  // namespace game
