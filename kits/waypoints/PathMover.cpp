#include "kits/waypoints/PathMover.h"

#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"

#include <glm/geometric.hpp>

namespace kits::waypoints {

void PathMover::describe(engine::ClassBuilder<PathMover>& c) {
  c.field("waypoints", &PathMover::waypoints)
      .field("speed", &PathMover::speed)
      .field("loop", &PathMover::loop)
      .field("faceMovement", &PathMover::faceMovement)
      .field("startPaused", &PathMover::startPaused);
  c.method("pause", &PathMover::pause).method("resume", &PathMover::resume);
}

void PathMover::awake() { paused_ = startPaused; }

void PathMover::pause() { paused_ = true; }

void PathMover::resume() { paused_ = false; }

void PathMover::update() {
  if (paused_ || finished_ || waypoints.empty()) return;
  engine::Transform& t = transform();
  float budget = speed * engine().time.deltaTime;
  // A fast mover may pass several waypoints in one frame; each waypoint is visited once per lap,
  // so the walk ends after one lap even with every waypoint on the same spot.
  for (size_t visited = 0; visited <= waypoints.size() && budget > 0; ++visited) {
    const int count = static_cast<int>(waypoints.size());
    if (next_ >= count) next_ = 0;
    engine::SceneObject* target = waypoints[static_cast<size_t>(next_)].get();
    if (!target) {  // a removed waypoint is skipped
      if (++next_ >= count && !loop) finished_ = true;
      if (finished_) return;
      continue;
    }
    const glm::vec3 pos = t.position();
    const glm::vec3 goal = target->transform.position();
    const glm::vec3 toGoal = goal - pos;
    const float dist = glm::length(toGoal);
    if (faceMovement && dist > 1e-4f) t.lookAt(goal);
    if (dist > budget) {
      t.setPosition(pos + toGoal * (budget / dist));
      return;
    }
    t.setPosition(goal);
    budget -= dist;
    if (++next_ >= count) {
      if (!loop) {
        finished_ = true;
        next_ = count - 1;
        return;
      }
      next_ = 0;
    }
  }
}

}  // namespace kits::waypoints

OUTPOST_COMPONENT(kits::waypoints::PathMover)
