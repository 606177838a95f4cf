// What the player's shots did and what was done to the player, kept for the HUD's hit marker,
// damage indicator and crosshair, and for the controller's rumble. The kit's weapon tells it
// of hits on flesh and of every shot; whatever decides a death (the game's soldiers and
// villains) tells it of kills; the player's damage step tells it where a hurt came from.
#pragma once

#include <glm/vec3.hpp>

#include <array>

namespace engine {
class Engine;
}

namespace kits::fps {

class CombatFeedback {
 public:
  enum class Mark { None = 0, Hit = 1, Kill = 2, HeadShot = 3 };  // a stronger one wins within a moment

  explicit CombatFeedback(engine::Engine& engine) : engine_(engine) {}
  static CombatFeedback& of(engine::Engine& engine);

  // ---- the player's shots
  void hit(Mark mark);  // a hit on flesh, a head shot, or a kill, now
  void fired();         // a shot left the weapon: the aim blooms
  // The marker to show now and how far into its life it is (0..1); None when there is none.
  [[nodiscard]] Mark marker(float* age = nullptr) const;
  [[nodiscard]] int marks() const { return marks_; }  // how many hits were reported
  // 0 at rest; each shot adds, and it settles back over a second or so.
  [[nodiscard]] float bloom() const;

  // ---- hurts
  void hurt(float amount, const glm::vec3* from);  // `from`: the shooter's position, if known
  [[nodiscard]] double lastHurtTime() const { return hurtAt_; }
  [[nodiscard]] bool hurtHasSource() const { return hurtFromKnown_; }
  [[nodiscard]] glm::vec3 hurtFrom() const { return hurtFrom_; }
  [[nodiscard]] int hurts() const { return hurts_; }
  // The shooters of the latest hurts, one entry each (hurts from within kSameShooter metres of
  // an entry renew it; a new shooter takes the oldest entry): the HUD points to every one.
  struct HurtSource {
    double at = -1e9;  // game time of its latest hurt
    glm::vec3 from{0};
  };
  static constexpr int kHurtSources = 4;
  static constexpr float kSameShooter = 2;
  [[nodiscard]] const std::array<HurtSource, kHurtSources>& hurtSources() const { return sources_; }

  static constexpr float kMarkerSeconds = 0.3f;
  static constexpr float kBloomPerShot = 0.35f;
  static constexpr float kBloomSettle = 2.5f;  // bloom lost per second
  static constexpr float kBloomMax = 1.5f;

 private:
  [[nodiscard]] double now() const;
  engine::Engine& engine_;
  Mark mark_ = Mark::None;
  double markAt_ = -1e9;
  int marks_ = 0;
  float bloom_ = 0;
  double bloomAt_ = 0;
  double hurtAt_ = -1e9;
  glm::vec3 hurtFrom_{0};
  bool hurtFromKnown_ = false;
  int hurts_ = 0;
  std::array<HurtSource, kHurtSources> sources_{};
};

// The angle on screen, in degrees clockwise from straight ahead (up), at which `target` lies
// for a viewer at `eye` looking along `forward`; heights do not count.
[[nodiscard]] float screenBearing(const glm::vec3& eye, const glm::vec3& forward, const glm::vec3& target);

}  // namespace kits::fps
