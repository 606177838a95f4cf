// A soldier's gun, on the gun's muzzle object: fires while the soldier's animation shows Shoot.
// Every shot flashes; only shots taken while the soldier sees the player fully hurt.
#pragma once

#include "game/enemies/EnemyGun.h"

namespace game {

class Enemy;
class SoldierAnimation;

class MuzzleFlashControl : public EnemyGun {
 public:
  MuzzleFlashControl() : EnemyGun(table) {}
  engine::Ref<SoldierAnimation> m_animationComponent;  // editor: drives the gun
  engine::Ref<Enemy> m_AI_Script;                      // editor: the soldier carrying the gun
  static const GunTable table;  // switched off at Die, fires at Shoot, re-armed by Run and Aim
  static void describe(engine::ClassBuilder<MuzzleFlashControl>& c);
  void aheadOfUpdate(int hop) const override;

 protected:
  [[nodiscard]] int carrierState() const override;
  [[nodiscard]] bool shotHurts() const override;
};

}  // namespace game
