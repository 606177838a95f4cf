// What the three villains share: 100 health points shown on a health bar, hits of the player's
// weapon counted in groups, the hit and death sounds, and death (blood decal, the Die animation,
// the mission completes). Each villain adds its own fight and states its rules in a table.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <string>
#include <string_view>

namespace engine {
class Image;
class SceneObject;
}  // namespace engine

namespace game {

class MissionManager;

struct VillainRules {
  int hitsPerCountedHit;       // weapon hits that make one counted hit
  float damage;                // health points taken per counted hit
  std::string_view deathLine;  // log line at death
};

class VillainBase : public engine::Component {
 public:
  static constexpr float kFullHealth = 100;

  engine::Ref<MissionManager> managerScript;     // editor: completes the mission at death
  engine::Ref<engine::Image> myHealthBarImage;   // editor: fill amount = health / 100
  engine::Ref<engine::SceneObject> bloodPlane;   // editor: blood decal, switched on at death
  std::string HitSoundClip;                      // editor: played at a counted hit
  std::string deathSoundClip;                    // editor: played at death

  // The shared tail of fields (from myHealthBarImage on) and "onHit". Each villain places
  // managerScript itself, where its own field order has it.
  static void describe(engine::ClassBuilder<VillainBase>& c);
  void start() final;   // reports missing editor references, then begin()
  void update() final;  // health bar (also after death), then fight() while alive

  // Named message from the player's weapon. Ignored once dead.
  void onHit();

  [[nodiscard]] bool alive() const { return isAlive; }
  [[nodiscard]] float health() const { return healtPoints; }

 protected:
  explicit VillainBase(const VillainRules& rules) : rules_(rules) {}
  virtual void begin() {}         // first active frame
  virtual void fight() {}         // every frame while alive
  virtual void onCountedHit() {}  // the villain's reaction to a counted hit
  virtual void playDeath() = 0;   // the Die animation and, for those who carry one, the gun drop
  void reportMissing(const char* field) const;  // one warning naming an unset editor reference

  bool isAlive = true;
  float healtPoints = kFullHealth;  // (spelled so)
  int hitCounter = 0;               // hits since the last counted hit

 private:
  void onDeath();
  void playSound(const std::string& clip);

  const VillainRules& rules_;
  bool warnedSound_ = false;  // a missing audio source is reported once
};

}  // namespace game
