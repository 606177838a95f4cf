// Where shots landed and where shots were fired from, kept only for the effects a window draws
// (dust, sparks, a puff of blood). Nothing in the game reads it back, so a run without a window
// plays exactly as one with it. Each record has a running number: a reader remembers the last
// one it took and asks for what came after.
#pragma once

#include "engine/scene/Handle.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace kits::fps {

class Impacts {
 public:
  enum class Matter : std::uint8_t { Dirt, Concrete, Wood, Metal, Flesh };
  enum class Kind : std::uint8_t { Landed, Fired };
  struct Record {
    Kind kind = Kind::Landed;
    Matter matter = Matter::Dirt;
    glm::vec3 point{0};   // Landed: where the shot struck; Fired: the muzzle
    glm::vec3 normal{0};  // Landed: the struck face's normal
    double time = 0;      // game time
    engine::Handle struck;  // Landed on flesh: the body's root (the one the game's hit went to)
  };
  static constexpr std::uint64_t kKept = 64;  // a reader further behind than this loses the oldest

  explicit Impacts(engine::Engine& engine) : engine_(engine) {}
  static Impacts& of(engine::Engine& engine);

  // A shot struck `object` at `point`; what it is made of comes from its tag, name or material.
  void landed(engine::SceneObject& object, const glm::vec3& point, const glm::vec3& normal);
  // A shot whose landing the game does not work out (a soldier's gun) left a muzzle at `from`.
  void fired(const glm::vec3& from);

  // Records numbered `since` and after (at most kKept of them), oldest first; returns the number
  // to ask from next time.
  template <class F>
  std::uint64_t after(std::uint64_t since, F&& each) const {
    const std::uint64_t first = count_ > kKept && since < count_ - kKept ? count_ - kKept : since;
    for (std::uint64_t i = first; i < count_; ++i) each(ring_[i % kKept]);
    return count_;
  }
  [[nodiscard]] std::uint64_t count() const { return count_; }
  [[nodiscard]] static Matter matterOf(const engine::SceneObject& object);

 private:
  void push(const Record& r);
  engine::Engine& engine_;
  std::array<Record, kKept> ring_{};
  std::uint64_t count_ = 0;
};

}  // namespace kits::fps
