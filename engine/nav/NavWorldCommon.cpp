/*
 * Checks and clamps settings and level data for the navigation back ends, and answers the NavWorld
 * calls that need little more than an agent's stored state. The accessors look the id up through
 * core() and give a neutral answer for a stale one. Changes to an agent are passed on through
 * reapply or setParams, which each back end supplies.
 */
#include "engine/nav/NavWorldCommon.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {
namespace nav_detail {

NavWorldSettings sanitized(const NavWorldSettings& settings) {
  NavWorldSettings s = settings;
  s.maxAgents = std::max(1, settings.maxAgents);
  // NaN fails the > 0 test as well, so it falls back to 1 metre like zero and negative radii.
  s.maxAgentRadius = settings.maxAgentRadius > 0.0f ? settings.maxAgentRadius : 1.0f;
  return s;
}

// The flag is only set here; it has to be cleared when the agent is placed, or a later failure
// stays silent.
void warnOffMesh(AgentCore& a) {
  if (!a.offMeshLogged)
    log::warning("navigation: an agent at (" + std::to_string(a.position.x) + ", " + std::to_string(a.position.y) +
                 ", " + std::to_string(a.position.z) + ") is not close enough to the navigation mesh");
  a.offMeshLogged = true;
}

// One bad box, index or vertex turns down the whole level. A level of boxes alone passes, since an
// index count of 0 divides by 3.
bool checkLevel(const LevelGeometry& level) {
  const auto& vertices = level.triangles.vertices;
  const auto& indices = level.triangles.indices;
  if (level.empty() || indices.size() % 3 != 0) {
    log::error("navigation: no level geometry to build the navigation mesh from");
    return false;
  }
  for (const SolidBox& b : level.boxes)
    if (!finite(b.center) || !finite(b.halfExtents) || !(b.halfExtents.x > 0 && b.halfExtents.y > 0 && b.halfExtents.z > 0)) {
      log::error("navigation: a level box has no size or is not a number; no navigation mesh");
      return false;
    }
  for (std::uint32_t i : indices)
    if (i >= vertices.size()) {
      log::error("navigation: a level triangle names vertex " + std::to_string(i) + " of " +
                 std::to_string(vertices.size()) + "; no navigation mesh");
      return false;
    }
  for (const glm::vec3& v : vertices)
    if (!finite(v)) {
      log::error("navigation: a level vertex is not a number; no navigation mesh");
      return false;
    }
  return true;
}

// Finiteness is tested before clamping because std::max(0.0f, NaN) gives 0, which would stop the
// agent instead of keeping its speed. With maxAgentRadius 1, a radius of 3 becomes 1. A height of
// 0 or less keeps the current one, as there is no sensible bound to clamp it to.
AgentParams clampedParams(const AgentParams& wanted, const AgentParams& current, float maxAgentRadius) {
  AgentParams p = wanted;
  p.speed = std::isfinite(p.speed) ? std::max(0.0f, p.speed) : current.speed;
  p.acceleration = std::isfinite(p.acceleration) ? std::max(0.0f, p.acceleration) : current.acceleration;
  p.radius = std::isfinite(p.radius) ? std::clamp(p.radius, 0.0f, maxAgentRadius) : current.radius;
  p.height = std::isfinite(p.height) && p.height > 0.0f ? p.height : current.height;
  p.stoppingDistance = std::isfinite(p.stoppingDistance) ? std::max(0.0f, p.stoppingDistance) : current.stoppingDistance;
  return p;
}

}  // namespace nav_detail

bool NavWorld::build(const TriangleMesh& triangles, const NavMeshSettings& settings) {
  LevelGeometry level;
  level.triangles = triangles;
  return build(level, settings);
}

// The agent's own settings and state, read alike by both back ends.
bool NavWorld::contains(AgentId id) const noexcept { return core(id) != nullptr; }

bool NavWorld::isEnabled(AgentId id) const noexcept {
  const nav_detail::AgentCore* a = core(id);
  return a && a->enabled;
}

// The crowd index is -1 for a disabled agent as well as for one waiting for a mesh, so both read
// as off the mesh.
bool NavWorld::isOnNavMesh(AgentId id) const noexcept {
  const nav_detail::AgentCore* a = core(id);
  return a && a->crowd >= 0;
}

glm::vec3 NavWorld::destination(AgentId id) const {
  const nav_detail::AgentCore* a = core(id);
  return a && a->hasDestination ? a->destination : position(id);
}

// The flag changes before reapply, because effectiveSpeed reads it and gives 0 for a stopped
// agent. The destination and path status are left alone, so resuming needs no new request.
void NavWorld::setStopped(AgentId id, bool stopped) {
  nav_detail::AgentCore* a = core(id);
  if (!a || a->stopped == stopped) return;
  a->stopped = stopped;
  reapply(*a);
}

bool NavWorld::isStopped(AgentId id) const noexcept {
  const nav_detail::AgentCore* a = core(id);
  return a && a->stopped;
}

AgentParams NavWorld::params(AgentId id) const {
  const nav_detail::AgentCore* a = core(id);
  return a ? a->params : AgentParams{};
}

PathStatus NavWorld::pathStatus(AgentId id) const noexcept {
  const nav_detail::AgentCore* a = core(id);
  return a ? a->status : PathStatus::None;
}

// The id is checked first because params() answers a stale id with default settings, which look
// like a live agent's.
void NavWorld::setSpeed(AgentId id, float speed) {
  if (!contains(id)) return;
  AgentParams p = params(id);
  p.speed = speed;
  setParams(id, p);
}

void NavWorld::setStoppingDistance(AgentId id, float distance) {
  if (!contains(id)) return;
  AgentParams p = params(id);
  p.stoppingDistance = distance;
  setParams(id, p);
}

}  // namespace engine
