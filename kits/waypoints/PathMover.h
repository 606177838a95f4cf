// The waypoint-movement kit's path mover: carries its object along a list of waypoints at a
// constant speed (game time), with pause and resume. The first mission's player and helicopter
// ride on two of them.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <vector>

namespace engine {
class SceneObject;
}

namespace kits::waypoints {

class PathMover : public engine::Component {
 public:
  std::vector<engine::Ref<engine::SceneObject>> waypoints;  // visited in order, by world position
  float speed = 5;           // world units per second of game time
  bool loop = false;         // after the last waypoint, go on to the first; else stop there
  bool faceMovement = false; // turn the object to face where it is going
  bool startPaused = false;  // wait for resume() before moving

  static void describe(engine::ClassBuilder<PathMover>& c);
  void awake() override;
  void update() override;

  void pause();    // stops where it is; the path is kept
  void resume();   // goes on towards the same waypoint
  [[nodiscard]] bool isPaused() const { return paused_; }
  // True once the last waypoint was reached (never for a loop).
  [[nodiscard]] bool finished() const { return finished_; }
  // Index of the waypoint it is heading for.
  [[nodiscard]] int currentWaypoint() const { return next_; }

 private:
  bool paused_ = false;
  bool finished_ = false;
  int next_ = 0;
};

}  // namespace kits::waypoints
