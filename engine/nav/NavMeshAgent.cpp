/*
 * Ties a scene component to one agent in its engine's NavWorld, which holds the path, position and
 * velocity. The first enable adds the agent and keeps its id; later ones move it to the object and
 * switch it on again. Disabling only switches it off, and destroying removes it. Calls that change
 * the route are refused or ignored while the component is inactive, whereas the getters ask the
 * world by id either way.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/nav/Navigation.h"
#include "engine/scene/Engine.h"

namespace engine {

void NavMeshAgent::describe(ClassBuilder<NavMeshAgent>& c) {
  c.field("speed", &NavMeshAgent::speed)
      .field("angularSpeed", &NavMeshAgent::angularSpeed)
      .field("acceleration", &NavMeshAgent::acceleration)
      .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
      .field("radius", &NavMeshAgent::radius)
      .field("height", &NavMeshAgent::height)
      .field("obstacleAvoidanceType", &NavMeshAgent::obstacleAvoidanceType,
             EnumTable{{"None", 0}, {"Low", 1}, {"Medium", 2}, {"Good", 3}, {"High", 4}})
      .field("updatePosition", &NavMeshAgent::updatePosition)
      .field("updateRotation", &NavMeshAgent::updateRotation)
      .method("Stop", &NavMeshAgent::stop)
      .method("Resume", &NavMeshAgent::resume);
}
OUTPOST_COMPONENT(NavMeshAgent)

AgentParams NavMeshAgent::params() const {
  // angularSpeed, updatePosition and updateRotation are left out: AgentParams gets only what the
  // world itself uses to move the agent.
  AgentParams p;
  p.speed = speed;
  p.acceleration = acceleration;
  p.radius = radius;
  p.height = height;
  p.stoppingDistance = stoppingDistance;
  p.avoidance = obstacleAvoidanceType;
  return p;
}

// nav_ is null until the first enable, so earlier calls look the service up through the engine.
Navigation& NavMeshAgent::nav() const { return nav_ ? *nav_ : Navigation::of(engine()); }

void NavMeshAgent::engineEnable() {
  nav_ = &Navigation::of(engine());
  Navigation& nav = *nav_;
  NavWorld& w = nav.world();
  const glm::vec3 at = transform().position();
  if (!w.contains(id_)) {
    applied_ = params();
    id_ = w.addAgent(at, applied_);
  } else {
    // The position must be set before enabling: enabling puts the agent into the crowd at its
    // stored position, which may be far from where the object is now.
    w.setPosition(id_, at);  // it stands where its object was left
    w.setEnabled(id_, true);
  }
  nav.add(*this);
}

void NavMeshAgent::engineDisable() {
  Navigation& nav = this->nav();
  nav.world().setEnabled(id_, false);
  nav.remove(*this);
}

void NavMeshAgent::engineDestroy() {
  Navigation& nav = this->nav();
  nav.remove(*this);
  nav.world().removeAgent(id_);
  id_ = {};
}

bool NavMeshAgent::setDestination(const glm::vec3& target) {
  return isActiveAndEnabled() && nav().world().setDestination(id_, target);
}

glm::vec3 NavMeshAgent::destination() const { return nav().world().destination(id_); }

void NavMeshAgent::setStopped(bool stopped) {
  if (isActiveAndEnabled()) nav().world().setStopped(id_, stopped);
}

bool NavMeshAgent::isStopped() const { return nav().world().isStopped(id_); }

void NavMeshAgent::resetPath() {
  if (isActiveAndEnabled()) nav().world().resetPath(id_);
}

bool NavMeshAgent::warp(const glm::vec3& position) {
  if (!isActiveAndEnabled()) return false;
  const bool placed = nav().world().warp(id_, position);
  if (placed && updatePosition) {
    // The world may have shifted the agent onto the mesh, so the object takes the position read
    // back, not the one asked for.
    transform().setPosition(nav().world().position(id_));
    nav().placed(*this);
  }
  return placed;
}

float NavMeshAgent::remainingDistance() const { return nav().world().remainingDistance(id_); }
bool NavMeshAgent::pathPending() const { return nav().world().pathPending(id_); }
bool NavMeshAgent::hasPath() const { return nav().world().hasPath(id_); }
PathStatus NavMeshAgent::pathStatus() const { return nav().world().pathStatus(id_); }
glm::vec3 NavMeshAgent::velocity() const { return nav().world().velocity(id_); }
glm::vec3 NavMeshAgent::nextPosition() const { return nav().world().position(id_); }
bool NavMeshAgent::isOnNavMesh() const { return nav().world().isOnNavMesh(id_); }

}  // namespace engine
