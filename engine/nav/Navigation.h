// The navigation of a running world: the mesh, cut from the static colliders of the scene once
// per scene switch (between frames, before any first-active step), and the agents' crowd,
// moved after the per-frame steps (frame step 5).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/nav/NavWorld.h"
#include "engine/scene/Handle.h"

namespace engine {

class Engine;
class NavMeshAgent;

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
  [[nodiscard]] size_t agentCount() const { return agents_.size(); }

 private:
  void beforeFrame();
  void afterUpdate();

  Engine& engine_;
  NavWorld world_;
  std::vector<Ref<NavMeshAgent>> agents_;  // the live agents, by handle
  // Beside agents_: each agent's object's slot in the move stamps and the move count right after
  // the agent last wrote its object, so an object nobody else moved is not read back.
  struct Link {
    std::uint32_t object = 0;
    std::uint64_t writtenAt = 0;
  };
  std::vector<Link> links_;
  int builtForSwitch_ = -1;
  std::uint64_t builtLevel_ = 0;
  int builds_ = 0;
};

}  // namespace engine
