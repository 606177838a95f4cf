// A navigation-mesh agent: walks its object to a destination over the navigation mesh, in one
// crowd with the other agents (they steer round each other). The object follows the agent after
// the per-frame steps; an object moved by hand takes its agent along (sliding on the mesh).
//
//   - type: NavMeshAgent
//     speed: 1.4
//     stoppingDistance: 1
#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/nav/NavWorld.h"
#include "engine/scene/Component.h"

namespace engine {

class Navigation;

class NavMeshAgent : public Component {
  // First, next to the component's own flags: what the calls a soldier makes every frame (stop,
  // resume, a destination) read of the agent, so that they cost one line of it.
  AgentId id_;
  Navigation* nav_ = nullptr;  // from the first enable; the engine's services outlive its objects

 public:
  float speed = 3.5f;             // metres per second
  float angularSpeed = 120.0f;    // degrees per second the object turns towards where it walks
  float acceleration = 8.0f;      // also how hard it brakes
  float stoppingDistance = 0.0f;  // it comes to rest this far (along the path) from the destination
  float radius = 0.5f;
  float height = 2.0f;
  Avoidance obstacleAvoidanceType = Avoidance::High;
  bool updatePosition = true;     // the object follows the agent
  bool updateRotation = true;     // the object turns to where it walks
  static void describe(ClassBuilder<NavMeshAgent>& c);

  // False (and the agent keeps its path) when the agent is off the mesh or disabled, or no mesh
  // lies near the destination.
  bool setDestination(const glm::vec3& target);
  [[nodiscard]] glm::vec3 destination() const;
  // A stopped agent brakes and stands on its path; resuming walks on.
  void setStopped(bool stopped);
  [[nodiscard]] bool isStopped() const;
  void stop() { setStopped(true); }
  void resume() { setStopped(false); }
  void resetPath();
  bool warp(const glm::vec3& position);

  [[nodiscard]] float remainingDistance() const;  // along the path; infinity while it is pending
  [[nodiscard]] bool pathPending() const;
  [[nodiscard]] bool hasPath() const;
  [[nodiscard]] PathStatus pathStatus() const;
  [[nodiscard]] glm::vec3 velocity() const;
  [[nodiscard]] glm::vec3 nextPosition() const;  // where the agent stands on the mesh
  [[nodiscard]] bool isOnNavMesh() const;
  [[nodiscard]] AgentId id() const { return id_; }

 private:
  void engineEnable() override;
  void engineDisable() override;
  void engineDestroy() override;
  friend class Navigation;
  [[nodiscard]] AgentParams params() const;
  [[nodiscard]] Navigation& nav() const;
  AgentParams applied_;  // the settings the world was given, kept here while off navigation's walk
  std::int32_t liveIndex_ = -1;
};

}  // namespace engine
