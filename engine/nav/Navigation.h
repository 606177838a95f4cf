// The navigation of a running world: the mesh, cut from the static colliders of the scene once
// per scene switch (between frames, before any first-active step), and the agents' crowd,
// moved after the per-frame steps (frame step 5).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/nav/NavWorld.h"

namespace engine {

namespace nav_detail {
inline constexpr float kFullTurn = 2.0f * 3.14159265f;

// std::remainder(x, kFullTurn) for the difference of two atan2s (|x| <= kFullTurn), without the
// library call: the quotient rounds to 0 up to half a turn (the tie included, to even) and to +-1
// beyond it, where the subtraction is exact (Sterbenz). The same value to the bit, but for the
// sign of a zero at exactly minus a full turn, where the angle it is added to is pi either way.
inline float wrapTurn(float x) {
  constexpr float half = kFullTurn / 2.0f;
  if (x > half) return x - kFullTurn;
  if (x < -half) return x + kFullTurn;
  return x;
}
}  // namespace nav_detail

class Engine;
class NavMeshAgent;
class Transform;

class Navigation {
 public:
  explicit Navigation(Engine& engine);
  Navigation(const Navigation&) = delete;
  Navigation& operator=(const Navigation&) = delete;

  static Navigation& of(Engine& engine);

  NavMeshSettings settings;  // for the next build
  // Builds the mesh now from the live static colliders (tests, tools, levels made in code).
  bool build();
  [[nodiscard]] NavWorld& world() { return world_; }
  [[nodiscard]] int builds() const { return builds_; }

  // Used by the agents.
  void add(NavMeshAgent& a);
  void remove(NavMeshAgent& a);
  void placed(NavMeshAgent& a);  // the agent put its object where it stands (a warp)
  [[nodiscard]] size_t agentCount() const { return links_.size(); }

 private:
  void beforeFrame();
  void afterUpdate();

  Engine& engine_;
  NavWorld world_;
  // The live agents, walked in order every update: what the write-back needs of each, so that
  // the walk reads the agent's fields once (to notice edits) and otherwise only its object and
  // the crowd. Bare pointers: an agent leaves the walk before it or its object is freed.
  struct Link {
    NavMeshAgent* agent = nullptr;
    Transform* transform = nullptr;
    AgentId id;
    std::uint32_t object = 0;    // the object's slot in the move stamps
    std::uint64_t writtenAt = 0;  // the move count right after the agent last wrote its object
    AgentParams applied;          // the settings the world was given
    glm::vec3 written{0.0f};      // the position the last update gave the object
    glm::vec3 target{0.0f};       // the agent's position it was given for
    float turnSpeed = 0.0f;       // this update's angularSpeed (degrees per second)
    bool hasWritten = false;
    bool unmoved = false;  // this update: nothing moved the object since the agent wrote it
    bool updatePosition = true, updateRotation = true;  // this update's
  };
  std::vector<Link> links_;
  int builtForSwitch_ = -1;
  std::uint64_t builtLevel_ = 0;
  int builds_ = 0;
};

}  // namespace engine
