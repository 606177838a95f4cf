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
  a.liveIndex_ = static_cast<std::int32_t>(links_.size());
  Link l;
  l.agent = &a;
  l.transform = &a.transform();
  l.id = a.id_;
  l.object = a.object().handle().slot;
  l.applied = a.applied_;
  links_.push_back(l);
}

void Navigation::remove(NavMeshAgent& a) {
  if (a.liveIndex_ < 0) return;
  const std::size_t i = static_cast<std::size_t>(a.liveIndex_);
  a.applied_ = links_[i].applied;
  links_[i] = links_.back();
  links_[i].agent->liveIndex_ = a.liveIndex_;
  links_.pop_back();
  a.liveIndex_ = -1;
}

void Navigation::placed(NavMeshAgent& a) {
  if (a.liveIndex_ < 0) return;
  Link& l = links_[static_cast<std::size_t>(a.liveIndex_)];
  l.written = l.transform->position();
  l.hasWritten = true;
}

void Navigation::afterUpdate() {
  const float dt = engine_.time.deltaTime;
  if (!(dt > 0.0f)) return;
  // The agents' fields, read once: edited settings go to the world, and what the write-back
  // needs of them waits in the link.
  for (Link& l : links_) {
    const NavMeshAgent& a = *l.agent;
    const AgentParams p = a.params();
    if (p != l.applied) {
      world_.setParams(l.id, p);
      l.applied = p;
    }
    l.turnSpeed = a.angularSpeed;
    l.updatePosition = a.updatePosition;
    l.updateRotation = a.updateRotation;
    // Moved by hand since the last update (a side step): the agent follows along the mesh. An
    // object not stamped since the agent wrote it still stands where it was written.
    l.unmoved = l.hasWritten && !MoveStamps::movedSince(l.object, l.writtenAt);
    if (l.hasWritten && !l.unmoved) {
      const glm::vec3 at = l.transform->position();
      if (at != l.written) world_.setPosition(l.id, at);
    }
  }
  world_.update(dt);
  for (Link& l : links_) {
    const NavWorld::Motion m = world_.motion(l.id);
    if (!m.onMesh) continue;
    Transform& t = *l.transform;
    // An agent standing where it was written, its object unmoved, leaves the object unread.
    if (l.updatePosition && !(l.unmoved && m.position == l.target)) {
      t.setPosition(m.position);
      l.written = t.position();
      l.target = m.position;
      l.hasWritten = true;
    }
    const glm::vec3 v = m.velocity;
    if (l.updateRotation && v.x * v.x + v.z * v.z > 0.01f) {
      // Turn about the vertical towards the walking direction, at most angularSpeed.
      const glm::vec3 f = t.forward();
      const float current = std::atan2(f.x, f.z), wanted = std::atan2(v.x, v.z);
      float delta = nav_detail::wrapTurn(wanted - current);
      const float most = glm::radians(l.turnSpeed) * dt;
      delta = std::fmax(-most, std::fmin(most, delta));
      t.setRotation(glm::angleAxis(current + delta, glm::vec3(0, 1, 0)));
    }
    if (l.updatePosition) l.writtenAt = MoveStamps::now();  // its own turn leaves the position
  }
}

}  // namespace engine
