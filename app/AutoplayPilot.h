// The autoplay player's hands in a mission: one finger on the on-screen stick, one dragging in
// a look area, one on the fire control, taps on the other HUD buttons. It picks a target from
// what the world shows (soldiers alive, the goal marker, the villain), walks there over the
// navigation mesh, turns to it and fires.
#pragma once

#include <cstdint>

namespace engine {
class Engine;
}
namespace game {
class MissionManager;
}

namespace outpost::app {

class AutoplayPilot {
 public:
  AutoplayPilot(engine::Engine& engine, uint32_t seed);

  // A new scene: no finger is down any more.
  void reset();
  // Lifts every finger that is down (screens, cut-scenes).
  void releaseAll();
  // Careless: stands in the open without shooting back (to be brought down once).
  void setCareless(bool careless) { careless_ = careless; }
  // One frame of play while the mission is Playing.
  void play(game::MissionManager& mission);

 private:
  engine::Engine& engine_;
  uint32_t seed_;
  bool careless_ = false;
};

}  // namespace outpost::app
