// The second villain, the warrior: it stands, keeps facing its target and, from 6 s after it
// comes on, shoots without pause. Every second hit is a counted hit (2 health points) that makes
// it aim and schedules its own return to shooting 1.6 s later.
#pragma once

#include "game/enemies/CharacterAnimation.h"
#include "game/enemies/VillainBase.h"

namespace game {

class Villain2_AI : public VillainBase {
 public:
  Villain2_AI() : VillainBase(rules) {}

  engine::Ref<WarriorAnimation> m_AnimationPlayer;  // editor
  engine::Ref<engine::SceneObject> lookTarget;      // editor: what the villain keeps facing

  static const VillainRules rules;  // 2 hits per counted hit, 2 damage
  static constexpr float kFirstAttack = 6;      // seconds from the first active frame
  static constexpr float kAimAfterHit = 1.6f;   // seconds of aiming after a counted hit

  static void describe(engine::ClassBuilder<Villain2_AI>& c);

 protected:
  void begin() override;
  void fight() override;
  void onCountedHit() override;
  void playDeath() override;

 private:
  void attack();
  void show(WarriorAnimation::warriorAnimation state);
};

}  // namespace game
