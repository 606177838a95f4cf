#include "engine/nav/Navigation.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"

namespace engine {

Navigation::Navigation(Engine& engine) : engine_(engine) {
  agents_.reserve(64);
  links_.reserve(64);
  engine_.addSystem(FramePhase::BetweenFrames, system_order::kNavMeshBuild, [this] { beforeFrame(); });
  engine_.addSystem(FramePhase::AfterUpdate, system_order::kNavigation, [this] { afterUpdate(); });
}

Navigation& Navigation::of(Engine& engine) { return engine.service<Navigation>(); }

bool Navigation::build() {
  Physics& physics = Physics::of(engine_);
  builtForSwitch_ = engine_.scenes().switchCount();
  builtLevel_ = physics.levelVersion();
  LevelGeometry level;
  for (const Ref<Collider>& c : physics.colliders())
    if (c && c->isStatic && !c->isTrigger) c->addLevelGeometry(level);
  ++builds_;
  if (level.empty()) {  // a scene without level geometry has no mesh
    world_.clearMesh();
    return false;
  }
  return world_.build(level, settings);
}

// Once per scene switch, as soon as its static colliders are there: after the switch and before
// any first-active step, so that agents can be sent somewhere from their first frame.
void Navigation::beforeFrame() {
  if (engine_.scenes().switchCount() == builtForSwitch_) return;
  if (Physics::of(engine_).levelVersion() == builtLevel_) return;
  build();
}

void Navigation::add(NavMeshAgent& a) {
  if (a.liveIndex_ >= 0) return;
  a.liveIndex_ = static_cast<std::int32_t>(agents_.size());
  agents_.push_back(&a);
  links_.push_back({a.object().handle().slot, 0});
}

void Navigation::remove(NavMeshAgent& a) {
  if (a.liveIndex_ < 0) return;
  NavMeshAgent* last = agents_.back().get();  // live: it unregisters before it is freed
  agents_[static_cast<std::size_t>(a.liveIndex_)] = last;
  links_[static_cast<std::size_t>(a.liveIndex_)] = links_.back();
  last->liveIndex_ = a.liveIndex_;
  agents_.pop_back();
  links_.pop_back();
  a.liveIndex_ = -1;
}

void Navigation::afterUpdate() {
  const float dt = engine_.time.deltaTime;
  if (!(dt > 0.0f)) return;
  for (std::size_t i = 0; i < agents_.size(); ++i) {
    NavMeshAgent* a = agents_[i].get();
    const AgentParams p = a->params();
    if (p.speed != a->applied_.speed || p.acceleration != a->applied_.acceleration || p.radius != a->applied_.radius ||
        p.height != a->applied_.height || p.stoppingDistance != a->applied_.stoppingDistance ||
        p.avoidance != a->applied_.avoidance) {
      world_.setParams(a->id_, p);
      a->applied_ = p;
    }
    // Moved by hand since the last update (a side step): the agent follows along the mesh. An
    // object not stamped since the agent wrote it still stands where it was written.
    if (a->hasWritten_ && MoveStamps::movedSince(links_[i].object, links_[i].writtenAt)) {
      const glm::vec3 at = a->transform().position();
      if (at != a->written_) world_.setPosition(a->id_, at);
    }
  }
  world_.update(dt);
  for (std::size_t i = 0; i < agents_.size(); ++i) {
    NavMeshAgent* a = agents_[i].get();
    const NavWorld::Motion m = world_.motion(a->id_);
    if (!m.onMesh) continue;
    Transform& t = a->transform();
    if (a->updatePosition) {
      t.setPosition(m.position);
      a->written_ = t.position();
      a->hasWritten_ = true;
    }
    const glm::vec3 v = m.velocity;
    if (a->updateRotation && v.x * v.x + v.z * v.z > 0.01f) {
      // Turn about the vertical towards the walking direction, at most angularSpeed.
      const glm::vec3 f = t.forward();
      const float current = std::atan2(f.x, f.z), wanted = std::atan2(v.x, v.z);
      float delta = std::remainder(wanted - current, 2.0f * 3.14159265f);
      const float most = glm::radians(a->angularSpeed) * dt;
      delta = std::fmax(-most, std::fmin(most, delta));
      t.setRotation(glm::angleAxis(current + delta, glm::vec3(0, 1, 0)));
    }
    if (a->updatePosition) links_[i].writtenAt = MoveStamps::now();  // its own turn leaves the position
  }
}

}  // namespace engine
