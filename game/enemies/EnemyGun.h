// The gun of an enemy or villain: it watches its carrier's animation state and, while that state
// is the firing one, fires at a fixed cadence, copying in a muzzle flash per shot and asking the
// mission controller to hurt the player. The first shot of a burst waits twice the interval; a
// few states re-arm that wind-up; one state (death) switches the gun off. Guns differ only by
// their GunTable and by how they read their carrier.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/FieldCodec.h"

#include <initializer_list>
#include <string>
#include <span>

namespace game {

class MissionManager;

struct GunTable {
  int switchOffAt;              // carrier state that switches the gun's object off
  int firesAt;                  // carrier state in which the gun fires
  std::span<const int> rearmAt; // carrier states that re-arm the double first delay
  // Villain guns fire (flash and damage) only while the mission is Playing, the next-shot time
  // advancing also when a due shot is skipped; a soldier's gun always flashes.
  bool onlyWhilePlaying;
};

class EnemyGun : public engine::Component {
  // What the per-frame step reads comes first, next to the component's own header: every gun
  // is stepped every frame, and most frames it only looks at its carrier.
  const GunTable& table_;

 protected:
  double currentFire = 0;  // game time after which the next shot may fire

 public:
  float fireRate = 0.5f;                               // seconds between shots
  bool fireDelay = true;                               // the next shot is the first of a burst
  // Read only when a shot is fired.
  engine::TemplateRef muzzleFlashPrefab;               // editor: the flash copied in per shot
  engine::Ref<MissionManager> m_MissionManagerScript;  // editor
  std::string fireSound;                               // editor: played where the gun is, per shot (sound on)
  static void describe(engine::ClassBuilder<EnemyGun>& c);

  void update() override;
  [[nodiscard]] double nextShotTime() const { return currentFire; }

 protected:
  explicit EnemyGun(const GunTable& table) : table_(table) {}
  // The carrier's animation state now; -1 when it cannot be read (the gun then does nothing).
  [[nodiscard]] virtual int carrierState() const = 0;
  // Whether a shot fired now hurts the player (the soldier: only while it sees the player fully).
  [[nodiscard]] virtual bool shotHurts() const { return true; }

 private:
  void fire();
};

}  // namespace game
