// The third villain, Steel: it stands, keeps facing its target, aims 4 s after it comes on and
// shoots from 6 s on. Every third hit is a counted hit (2 health points) that makes it aim and
// schedules its own return to shooting 1 s later. It drops its gun at death.
#pragma once

#include "game/enemies/CharacterAnimation.h"
#include "game/enemies/VillainBase.h"

namespace game {

class VillainGun;

class Villain3_AI : public VillainBase {
 public:
  Villain3_AI() : VillainBase(rules) {}

  engine::Ref<SteelAnimation> m_AnimationPlayer;  // editor
  engine::Ref<engine::SceneObject> lookTarget;    // editor: what the villain keeps facing
  engine::Ref<VillainGun> mGunScript;             // editor: the carried gun, dropped at death

  static const VillainRules rules;  // 3 hits per counted hit, 2 damage
  static constexpr float kFirstAim = 4;       // seconds from the first active frame
  static constexpr float kFirstAttack = 6;
  static constexpr float kAimAfterHit = 1;    // seconds of aiming after a counted hit

  static void describe(engine::ClassBuilder<Villain3_AI>& c);

 protected:
  void begin() override;
  void fight() override;
  void onCountedHit() override;
  void playDeath() override;

 private:
  void aim();
  void attack();
  void show(SteelAnimation::steelAnimation state);
};

}  // namespace game
