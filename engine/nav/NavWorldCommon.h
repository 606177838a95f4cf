// What both navigation back ends (Recast/Detour here, recast-navigation in the browser build)
// share: the checks of the level they are given, the rules for an agent's settings and the table
// of agent slots behind the ids.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/nav/NavWorld.h"

namespace engine::nav_detail {

// The crowd starts this big and doubles when full.
inline constexpr int kFirstCapacity = 64;

inline const float* v3(const glm::vec3& v) { return &v.x; }
inline bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The world's settings with at least one agent and a radius to plan for.
[[nodiscard]] NavWorldSettings sanitized(const NavWorldSettings& settings);

// True when the level can be cut into a mesh; otherwise one log line says why.
[[nodiscard]] bool checkLevel(const LevelGeometry& level);

// The settings an agent takes when asked for `wanted`: no negative speeds or distances, the
// radius within what the crowd plans for, and what is not a number left as it was.
[[nodiscard]] AgentParams clampedParams(const AgentParams& wanted, const AgentParams& current, float maxAgentRadius);

// What both back ends keep of an agent; each adds its own (the mesh reference of its destination,
// what it reads back from the crowd).
struct AgentCore {
  AgentParams params;
  glm::vec3 position{0.0f};     // where it stands while out of the crowd
  glm::vec3 requested{0.0f};    // the destination as asked for
  glm::vec3 destination{0.0f};  // the mesh point it leads to
  int crowd = -1;               // index in the crowd, -1 while out of it
  std::uint32_t generation = 0;
  float appliedSpeed = -1.0f;   // the speed last handed to the crowd
  float brakeSpeed = 1e30f;     // the most it may walk to come to rest at the stopping distance
  PathStatus status = PathStatus::None;
  bool used = false;
  bool enabled = true;
  bool stopped = false;
  bool arrived = false;
  bool hasDestination = false;
  bool offMeshLogged = false;
};

// Logs, once until it is placed again, that the agent stands too far from the mesh to be put on it.
void warnOffMesh(AgentCore& a);

// The agents of a back end by id: a slot is reused once its agent is removed, with its
// generation counted up so that the old id no longer finds it. `Slot` has `bool used` and
// `std::uint32_t generation`; the rest is the back end's own.
template <class Slot>
class AgentSlots {
 public:
  // Takes `slot` into a free place (or a new one) and returns its index.
  std::uint32_t add(Slot slot) {
    slot.used = true;
    std::uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
      slot.generation = slots_[index].generation + 1;
      slots_[index] = std::move(slot);
    } else {
      index = static_cast<std::uint32_t>(slots_.size());
      slot.generation = 0;
      slots_.push_back(std::move(slot));
    }
    ++live_;
    return index;
  }
  // Empties the slot of a live id; the id then finds nothing.
  void remove(AgentId id) {
    Slot* s = get(id);
    if (!s) return;
    const std::uint32_t generation = s->generation;
    *s = Slot{};
    s->generation = generation;
    free_.push_back(id.index);
    --live_;
  }

  [[nodiscard]] Slot* get(AgentId id) noexcept {
    if (id.index >= slots_.size()) return nullptr;
    Slot& s = slots_[id.index];
    return s.used && s.generation == id.generation ? &s : nullptr;
  }
  [[nodiscard]] const Slot* get(AgentId id) const noexcept { return const_cast<AgentSlots*>(this)->get(id); }
  [[nodiscard]] AgentId idOf(std::uint32_t index) const noexcept { return {index, slots_[index].generation}; }
  [[nodiscard]] std::size_t live() const noexcept { return live_; }

  // Every slot, used or not, by index.
  [[nodiscard]] std::size_t size() const noexcept { return slots_.size(); }
  Slot& operator[](std::size_t index) noexcept { return slots_[index]; }
  const Slot& operator[](std::size_t index) const noexcept { return slots_[index]; }
  auto begin() noexcept { return slots_.begin(); }
  auto end() noexcept { return slots_.end(); }
  auto begin() const noexcept { return slots_.begin(); }
  auto end() const noexcept { return slots_.end(); }

 private:
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  std::size_t live_ = 0;
};

// What both back ends' worlds keep beside their mesh and crowd.
template <class Slot>
struct WorldCommon {
  NavWorldSettings settings;
  int capacity = 0;
  int polygons = 0;
  AgentSlots<Slot> agents;
  std::vector<std::int32_t> crowdOwner;  // crowd index -> agent slot, -1 when free

  Slot* get(AgentId id) { return agents.get(id); }
  const Slot* get(AgentId id) const { return agents.get(id); }
  AgentId idOf(std::uint32_t index) const { return agents.idOf(index); }

  static glm::vec3 placementExtents(const AgentParams& p) {
    const float r = std::max(1.0f, 2.0f * p.radius);
    return {r, std::max(1.0f, p.height), r};
  }
  static float effectiveSpeed(const AgentCore& a) {
    return a.stopped || a.arrived ? 0.0f : std::min(a.params.speed, a.brakeSpeed);
  }
  // The size of the crowd a new mesh starts with: room for every enabled agent.
  int firstCapacity() const {
    int wanted = kFirstCapacity;
    std::size_t enabled = 0;
    for (const Slot& a : agents) enabled += a.used && a.enabled;
    while (wanted < static_cast<int>(enabled) && wanted < settings.maxAgents) wanted *= 2;
    return std::min(wanted, settings.maxAgents);
  }
};

}  // namespace engine::nav_detail
