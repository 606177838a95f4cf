#include "game/player/DamageIndicator.h"

#include "engine/render/Camera.h"
#include "engine/render/Gui.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "game/menu/MenuSound.h"
#include "kits/fps/CombatFeedback.h"
#include "kits/fps/FPSPlayer.h"

#include <algorithm>
#include <cmath>

namespace game {

void DamageIndicator::describe(engine::ClassBuilder<DamageIndicator>& c) {
  c.field("player", &DamageIndicator::player)
      .field("vignetteTexture", &DamageIndicator::vignetteTexture)
      .field("arrowTexture", &DamageIndicator::arrowTexture)
      .field("hurtSound", &DamageIndicator::hurtSound)
      .field("hurtSoundGap", &DamageIndicator::hurtSoundGap)
      .field("flashSeconds", &DamageIndicator::flashSeconds)
      .field("arrowSeconds", &DamageIndicator::arrowSeconds)
      .field("arrowRadius", &DamageIndicator::arrowRadius);
}

float DamageIndicator::vignette(double since, float health) const {
  const float flash = since >= 0 && since < flashSeconds ? 0.55f * (1 - static_cast<float>(since) / flashSeconds) : 0;
  // Below half health the edges stay red, deepest near the end.
  const float low = 0.6f * std::clamp((0.5f - health) / 0.5f, 0.0f, 1.0f);
  return std::min(0.85f, std::max(flash, low) + (flash > 0 && low > 0 ? 0.15f : 0));
}

void DamageIndicator::start() { heardHurts_ = kits::fps::CombatFeedback::of(engine()).hurts(); }

// A hurt is heard as well as seen: the vignette alone is easy to miss while aiming.
void DamageIndicator::update() {
  const int hurts = kits::fps::CombatFeedback::of(engine()).hurts();
  if (hurts == heardHurts_) return;
  heardHurts_ = hurts;
  const double now = engine().time.time;
  if (hurtSound.empty() || now - soundedAt_ < hurtSoundGap) return;
  soundedAt_ = now;
  playAtMainCamera(engine(), hurtSound);
}

float DamageIndicator::arrowAlpha(double since) const {
  // Bold for most of its time, so a glance finds it, then gone quickly.
  const float left = 1 - static_cast<float>(since) / arrowSeconds;
  return std::clamp(left * 3.0f, 0.0f, 0.95f);
}

void DamageIndicator::onGUI() {
  engine::Gui& gui = engine().gui();
  if (gui.event() != engine::GuiEvent::Repaint) return;
  const kits::fps::FPSPlayer* p = player.get();
  if (!p) return;
  const kits::fps::CombatFeedback& fb = kits::fps::CombatFeedback::of(engine());
  const double since = engine().time.time - fb.lastHurtTime();
  const float health = p->maximumHitPoints > 0 ? p->hitPoints / p->maximumHitPoints : 1;
  const auto w = static_cast<float>(engine().screenWidth), h = static_cast<float>(engine().screenHeight);
  const engine::Color before = gui.color;
  const glm::mat3 matrix = gui.matrix;
  if (const float a = vignette(since, health); a > 0.01f) {
    gui.color = {1, 1, 1, a};
    gui.underCanvases = true;  // red edges over the view, never over the health bar, Pause or the radar
    gui.drawTexture({0, 0, w, h}, vignetteTexture);
    gui.underCanvases = false;
  }
  engine::Camera* cam = engine::Camera::main(engine());
  if (!cam) {
    gui.color = before;
    return;
  }
  // An arrow to each shooter of the latest hurts, each fading on its own.
  const engine::Transform& view = cam->transform();
  const float size = h * 0.11f, rim = size * 0.18f;
  const glm::vec2 centre{w / 2, h / 2};
  const float top = centre.y - h * arrowRadius - size;
  for (const kits::fps::CombatFeedback::HurtSource& source : fb.hurtSources()) {
    const double age = engine().time.time - source.at;
    if (age < 0 || age >= arrowSeconds) continue;
    const float a = arrowAlpha(age);
    gui.matrix = matrix;
    gui.rotateAroundPivot(kits::fps::screenBearing(view.position(), view.forward(), source.from), centre);
    // A dark rim under the red arrow, so it reads on a red sky and a bright wall alike.
    gui.color = {0, 0, 0, 0.6f * a};
    gui.drawTexture({centre.x - size / 2 - rim, top - rim, size + 2 * rim, size + 2 * rim}, arrowTexture);
    gui.color = {1, 0.15f, 0.1f, a};
    gui.drawTexture({centre.x - size / 2, top, size, size}, arrowTexture);
  }
  gui.color = before;
  gui.matrix = matrix;
}

}  // namespace game

OUTPOST_COMPONENT(game::DamageIndicator)
