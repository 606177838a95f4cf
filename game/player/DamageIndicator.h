// What hurts the player, over the view in the GUI pass: a red vignette that flashes at each hurt
// and stays, deeper and deeper, as health runs low (under the HUD's controls, which stay
// readable), and arrows round the crosshair pointing to each shooter of the latest hurts, each
// fading after a moment; each hurt is heard too.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <string>

namespace kits::fps {
class FPSPlayer;
}

namespace game {

class DamageIndicator : public engine::Component {
 public:
  engine::Ref<kits::fps::FPSPlayer> player;  // scene data: whose health and hurts
  std::string vignetteTexture = "DamageVignette";
  std::string arrowTexture = "DamageArrow";
  std::string hurtSound = "PlayerHurt";       // played at each hurt (at most every hurtSoundGap s), when sound is on
  float hurtSoundGap = 0.25f;
  float flashSeconds = 0.8f;                 // a hurt's flash fades over this
  float arrowSeconds = 2;                    // the arrow stays this long
  float arrowRadius = 0.2f;                  // from the screen's centre, fraction of its height

  static void describe(engine::ClassBuilder<DamageIndicator>& c);
  void start() override;
  void update() override;
  void onGUI() override;

  // The vignette's strength (alpha) `since` seconds after the last hurt, at `health` (0..1 of
  // the maximum).
  [[nodiscard]] float vignette(double since, float health) const;
  // The arrow's strength (alpha) `since` seconds after the last hurt.
  [[nodiscard]] float arrowAlpha(double since) const;

 private:
  int heardHurts_ = 0;          // the hurts already sounded
  double soundedAt_ = -1e9;     // game time of the last hurt sound
};

}  // namespace game
