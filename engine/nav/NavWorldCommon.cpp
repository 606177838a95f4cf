#include "engine/nav/NavWorldCommon.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {
namespace nav_detail {
namespace {
bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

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
