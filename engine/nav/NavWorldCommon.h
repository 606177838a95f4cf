// What both navigation back ends (Recast/Detour here, recast-navigation in the browser build)
// share: the checks of the level they are given, the rules for an agent's settings and the table
// of agent slots behind the ids.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/nav/NavWorld.h"

namespace engine::nav_detail {

// True when the level can be cut into a mesh; otherwise one log line says why.
[[nodiscard]] bool checkLevel(const LevelGeometry& level);

// The settings an agent takes when asked for `wanted`: no negative speeds or distances, the
// radius within what the crowd plans for, and what is not a number left as it was.
[[nodiscard]] AgentParams clampedParams(const AgentParams& wanted, const AgentParams& current, float maxAgentRadius);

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

}  // namespace engine::nav_detail
