// Navigation: a navigation mesh built from the level's static triangles, and agents that walk it
// as one crowd (paths, steering, avoidance of each other). Recast, Detour and DetourCrowd do the
// work behind this header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/TriangleMesh.h"

namespace engine {

// How the mesh is cut from the level. Lengths in metres, angles in degrees.
struct NavMeshSettings {
  float agentRadius = 0.5f;     // walls are kept this far from the walkable area
  float agentHeight = 2.0f;     // clearance under overhangs
  float agentMaxClimb = 0.4f;   // steps up or down that can be walked
  float agentMaxSlope = 45.0f;
  float cellSize = 0.3f;        // horizontal voxel size: finer is slower to build
  float cellHeight = 0.1f;
  float minRegionSize = 2.0f;   // islands smaller than this (side of a square) are dropped
  float maxEdgeLength = 12.0f;
};

// A solid box of level geometry (a wall, a crate). Triangles only give surfaces, so the inside of
// a closed mesh would read as floor; boxes are filled, so nothing walkable is found inside them.
struct SolidBox {
  glm::vec3 center{0.0f};
  glm::vec3 halfExtents{0.5f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// The static level as the navigation mesh sees it.
struct LevelGeometry {
  TriangleMesh triangles;
  std::vector<SolidBox> boxes;
  void addBox(const glm::vec3& center, const glm::vec3& halfExtents,
              const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) {
    boxes.push_back({center, halfExtents, rotation});
  }
  [[nodiscard]] bool empty() const noexcept { return triangles.empty() && boxes.empty(); }
};

struct NavWorldSettings {
  int maxAgents = 10000;        // the crowd grows on demand up to this many
  float maxAgentRadius = 1.0f;  // the largest agent radius the crowd plans for
  int pathSearchesPerUpdate = 64;  // destinations searched per update; the rest stay pending
  // Points are put on the mesh by asking the column under them first (the same answers, cheaper);
  // false asks Detour's whole box every time, to compare against.
  bool columnFirst = true;
};

struct AgentId {
  std::uint32_t index = 0xffffffffu;
  std::uint32_t generation = 0;
  [[nodiscard]] bool valid() const noexcept { return index != 0xffffffffu; }
  friend bool operator==(AgentId, AgentId) = default;
};

// How carefully an agent steers around other agents (Unity's obstacle avoidance types).
enum class Avoidance : std::uint8_t { None, Low, Medium, Good, High };

struct AgentParams {
  float speed = 3.5f;            // metres per second
  float acceleration = 8.0f;     // also how hard it brakes when stopped or arriving
  float radius = 0.5f;
  float height = 2.0f;
  float stoppingDistance = 0.0f; // it brakes to come to rest this far (along the path) from the destination
  Avoidance avoidance = Avoidance::High;
  friend bool operator==(const AgentParams&, const AgentParams&) = default;
};

enum class PathStatus : std::uint8_t { None, Complete, Partial, Invalid };

namespace nav_detail {
struct AgentCore;
}

class NavWorld {
 public:
  explicit NavWorld(const NavWorldSettings& settings = {});
  ~NavWorld();
  NavWorld(const NavWorld&) = delete;
  NavWorld& operator=(const NavWorld&) = delete;

  // --- the mesh ---------------------------------------------------------------------------
  // Builds the mesh from the level's triangles and solid boxes, replacing any earlier one; agents
  // are put on the new mesh where they stand. A level that gives no walkable area is logged and
  // leaves no mesh. Agents stand on the mesh, which lies up to one cell height above the floor.
  bool build(const LevelGeometry& level, const NavMeshSettings& settings = {});
  bool build(const TriangleMesh& triangles, const NavMeshSettings& settings = {});
  // Drops the mesh (a scene without level geometry); agents wait for the next build.
  void clearMesh();
  [[nodiscard]] bool hasMesh() const noexcept;
  // Counts the times the mesh was dropped (every build drops the old one first): an answer of the
  // mesh kept from an earlier count may no longer hold.
  [[nodiscard]] std::uint32_t meshChanges() const noexcept { return meshChanges_; }
  [[nodiscard]] int polygonCount() const noexcept;
  // The nearest point of the mesh within maxDistance (horizontally; vertically within twice that).
  [[nodiscard]] std::optional<glm::vec3> nearestPoint(const glm::vec3& position, float maxDistance) const;

  // The corners of the shortest path over the mesh from the mesh point nearest `from` to the one
  // nearest `to` (each searched within `searchRadius`), the end included, into `corners`.
  // Complete or Partial (the path gets as near as the mesh allows); Invalid without a mesh or
  // with an end off it, `corners` then empty. For planning by anyone who is no agent.
  PathStatus findPath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners,
                      float searchRadius = 2.0f) const;

  // --- agents -----------------------------------------------------------------------------
  // Adds an enabled agent. Off the mesh (or before there is one) it waits, not moving, and is put
  // on the mesh by the next build.
  AgentId addAgent(const glm::vec3& position, const AgentParams& params = {});
  void removeAgent(AgentId id);
  [[nodiscard]] bool contains(AgentId id) const noexcept;
  [[nodiscard]] std::size_t agentCount() const noexcept;

  // A disabled agent keeps its settings but leaves the crowd: it does not move, others do not
  // avoid it, and agent operations leave it as it is. Enabling puts it back where it stands.
  void setEnabled(AgentId id, bool enabled);
  [[nodiscard]] bool isEnabled(AgentId id) const noexcept;
  [[nodiscard]] bool isOnNavMesh(AgentId id) const noexcept;

  // Sends the agent to the point of the mesh nearest to `destination`; false (and nothing
  // changes) when no mesh lies near it. Sending it where it is already going costs nothing, and
  // a destination moved a little follows along the mesh without a new search.
  bool setDestination(AgentId id, const glm::vec3& destination);
  [[nodiscard]] glm::vec3 destination(AgentId id) const;
  void resetPath(AgentId id);
  // A stopped agent brakes and stands, keeping its path; resuming walks on along it.
  void setStopped(AgentId id, bool stopped);
  [[nodiscard]] bool isStopped(AgentId id) const noexcept;

  void setParams(AgentId id, const AgentParams& params);
  [[nodiscard]] AgentParams params(AgentId id) const;
  void setSpeed(AgentId id, float speed);
  void setStoppingDistance(AgentId id, float distance);

  [[nodiscard]] glm::vec3 position(AgentId id) const;
  [[nodiscard]] glm::vec3 velocity(AgentId id) const;
  // isOnNavMesh, position and velocity at once (what an owner reads back after each update).
  struct Motion {
    bool onMesh = false;
    glm::vec3 position{0.0f}, velocity{0.0f};
  };
  [[nodiscard]] Motion motion(AgentId id) const;
  // Moves the agent to where its owner was put, sliding along the mesh (not through walls).
  void setPosition(AgentId id, const glm::vec3& position);
  // Puts the agent at the mesh point nearest to `position`, dropping its path.
  bool warp(AgentId id, const glm::vec3& position);

  // Along the path; 0 without a destination, infinity while the path is pending.
  [[nodiscard]] float remainingDistance(AgentId id) const;
  [[nodiscard]] bool pathPending(AgentId id) const noexcept;
  [[nodiscard]] bool hasPath(AgentId id) const noexcept;
  [[nodiscard]] PathStatus pathStatus(AgentId id) const noexcept;

  // Moves every agent by dt seconds: pending path searches (within the per-update budget),
  // steering, avoidance, braking at the stopping distance.
  void update(float dt);

  [[nodiscard]] int crowdCapacity() const noexcept;  // agents the crowd holds before it grows

 private:
  struct Impl;
  // The slot of a live id (null for a stale one) and handing its changed settings to the crowd:
  // each back end's own, so that the accessors both read alike are written once.
  [[nodiscard]] nav_detail::AgentCore* core(AgentId id) noexcept;
  [[nodiscard]] const nav_detail::AgentCore* core(AgentId id) const noexcept;
  void reapply(nav_detail::AgentCore& a);

  std::unique_ptr<Impl> impl_;
  std::uint32_t meshChanges_ = 0;
};

inline constexpr float kUnknownDistance = std::numeric_limits<float>::infinity();

}  // namespace engine
