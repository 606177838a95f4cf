// What a shot leaves where it lands, for a moment: a puff of dust and a few crumbs off earth,
// concrete and wood, a spray of sparks off metal (lighting what is round it), a puff and drops of
// blood off a body. Taken from the shots the game reports (kits::fps::Impacts); for a soldier's
// shot, whose landing the game does not work out, near the player where it would have passed.
// The window's own random numbers scatter them, so the game's stream is never touched.
#pragma once

#include "app/desktop/Meshes.h"
#include "engine/scene/Handle.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <random>
#include <vector>

namespace engine {
class Engine;
}

namespace outpost::desktop {

class ImpactEffects {
 public:
  // One thing to draw, see-through by its colour's alpha; lit unless it glows.
  struct Speck {
    glm::mat4 model;
    glm::vec4 color;
    Shape shape;
    bool glow;
  };
  struct Glow {  // a light the sparks give for their first moment
    glm::vec3 position, color;
  };

  // Takes the shots reported since the last call and draws out what shows at the game's time now.
  void update(engine::Engine& eng, const glm::vec3& eye);
  [[nodiscard]] const std::vector<Speck>& specks() const { return specks_; }
  [[nodiscard]] const std::vector<Glow>& glows() const { return glows_; }
  // The bodies (their roots) the player's shots struck since the last update.
  [[nodiscard]] const std::vector<engine::Handle>& struck() const { return struck_; }

  static constexpr size_t kMaxParticles = 600;

 private:
  struct Particle {
    glm::vec3 from, velocity;
    glm::vec4 color;
    double born = 0;
    float life = 1, size0 = 0.1f, size1 = 0.1f, gravity = 0, drag = 0;
    Shape shape = Shape::Sphere;
    bool glow = false;
  };
  void burst(int matter, glm::vec3 point, glm::vec3 normal, double born);
  void strayShot(engine::Engine& eng, glm::vec3 from, const glm::vec3& eye, double born);
  float uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }
  glm::vec3 scatter(float r);

  std::minstd_rand rng_{0x5eed1u};
  std::uint64_t taken_ = 0;
  std::vector<Particle> particles_;
  std::vector<Speck> specks_;
  std::vector<Glow> glows_;
  std::vector<engine::Handle> struck_;
};

}  // namespace outpost::desktop
