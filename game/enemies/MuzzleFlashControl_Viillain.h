// The three villains' guns (the double i is the game's own spelling), each on its gun's muzzle
// object and watching its villain's animation controller. They differ only by their table of
// watched states; all of them flash and hurt only while the mission is Playing.
#pragma once

#include "game/enemies/CharacterAnimation.h"
#include "game/enemies/EnemyGun.h"

namespace game {

// The Hacker's: off at Die, fires at Shoot, re-armed by Aim, StrafeLeft and StrafeRight.
class MuzzleFlashControl_Viillain1 : public EnemyGun {
 public:
  MuzzleFlashControl_Viillain1() : EnemyGun(table) {}
  engine::Ref<HackerAnimation> m_animationComponent;  // editor: drives the gun
  static const GunTable table;
  static void describe(engine::ClassBuilder<MuzzleFlashControl_Viillain1>& c);

 protected:
  [[nodiscard]] int carrierState() const override;
};

// The Warrior's: off at Die, fires at Shoot, re-armed by Aim.
class MuzzleFlashControl_Viillain2 : public EnemyGun {
 public:
  MuzzleFlashControl_Viillain2() : EnemyGun(table) {}
  engine::Ref<WarriorAnimation> m_animationComponent;  // editor: drives the gun
  static const GunTable table;
  static void describe(engine::ClassBuilder<MuzzleFlashControl_Viillain2>& c);

 protected:
  [[nodiscard]] int carrierState() const override;
};

// Steel's: off at Die, fires at Shoot, re-armed by Aim.
class MuzzleFlashControl_Viillain3 : public EnemyGun {
 public:
  MuzzleFlashControl_Viillain3() : EnemyGun(table) {}
  engine::Ref<SteelAnimation> m_animationComponent;  // editor: drives the gun
  static const GunTable table;
  static void describe(engine::ClassBuilder<MuzzleFlashControl_Viillain3>& c);

 protected:
  [[nodiscard]] int carrierState() const override;
};

}  // namespace game
