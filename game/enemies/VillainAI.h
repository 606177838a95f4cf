// The first villain, the hacker: it strafes between two fixed x positions of its scene, shoots
// for 5 s at one end and idles at the other, and never turns to the player. A counted hit is
// every hit, for 3 health points; it drops its gun at death.
#pragma once

#include "game/enemies/CharacterAnimation.h"
#include "game/enemies/VillainBase.h"

namespace game {

class VillainGun;

class VillainAI : public VillainBase {
 public:
  VillainAI() : VillainBase(rules) {}

  engine::Ref<HackerAnimation> m_AnimationPlayer;  // editor
  int moveDirection = 0;                           // 1 moving right, -1 moving left, 0 still
  engine::Ref<VillainGun> mGunScript;              // editor: the carried gun, dropped at death

  static const VillainRules rules;  // 1 hit per counted hit, 3 damage
  // The strafing ends: each eased target lies just beyond its threshold, so the motion crosses it.
  static constexpr float kLeftEndX = 33.3f, kLeftTargetX = 33.4f;
  static constexpr float kRightEndX = 32.0f, kRightTargetX = 31.8f;
  static constexpr float kEasing = 4;  // interpolation factor per second of frame time

  static void describe(engine::ClassBuilder<VillainAI>& c);
  void awake() override;

 protected:
  void begin() override;
  void fight() override;
  void playDeath() override;

 private:
  void playAimAnim();
  void playIdleAnim();
  void attack();  // the delayed call that starts the strafe to the left
  void moveLeft();
  void startFiring();
  void moveRight();
  void show(HackerAnimation::hackerAnimation state);
  void easeTowardsX(float x);
};

}  // namespace game
