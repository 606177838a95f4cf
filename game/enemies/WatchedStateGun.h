// The mechanism of an enemy's gun: it watches its carrier's animation state and, while that
// state is the firing one, fires at a fixed cadence, copying in a muzzle flash per shot (a child
// of the gun, at zero local position and rotation) and asking the mission controller to hurt
// the player. The first shot of a burst waits twice the interval; a few states re-arm that
// wind-up; one state switches the gun's object off. Guns differ only by their table of watched
// states and by how they read their carrier.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/FieldCodec.h"

#include <span>

namespace game {

class MissionManager;

struct WatchedStates {
  int switchOffAt;               // carrier state that switches the gun's object off
  int firesAt;                   // carrier state in which the gun fires
  std::span<const int> rearmAt;  // carrier states that re-arm the double first delay
  // Shots flash and hurt only while the mission is Playing; a due shot skipped otherwise still
  // moves the next-shot time on.
  bool onlyWhilePlaying;
};

class WatchedStateGun : public engine::Component {
 public:
  engine::TemplateRef muzzleFlashPrefab;               // editor: the flash copied in per shot
  engine::Ref<MissionManager> m_MissionManagerScript;  // editor
  float fireRate = 0.5f;                               // seconds between shots
  bool fireDelay = true;                               // the next shot is the first of a burst

  // Fields from muzzleFlashPrefab on, in the guns' order (currentFire is private, between
  // fireRate and fireDelay). Each gun places its carrier field first.
  static void describe(engine::ClassBuilder<WatchedStateGun>& c);
  void update() final;
  [[nodiscard]] double nextShotTime() const { return currentFire; }

 protected:
  explicit WatchedStateGun(const WatchedStates& table) : table_(table) {}
  // The carrier's animation state now; -1 when it cannot be read (the gun then does nothing).
  [[nodiscard]] virtual int carrierState() const = 0;
  // Whether a shot fired now hurts the player.
  [[nodiscard]] virtual bool shotHurts() const { return true; }

  double currentFire = 0;  // game time after which the next shot may fire

 private:
  void fire();
  const WatchedStates& table_;
  bool warned_ = false;  // a carrier that cannot be read is reported once
};

}  // namespace game
