/*
 * Each frame looks for the nearest pickup, chooses the sprite from it and lets a use press take
 * it, then sizes the mark and draws the hit marker. Spread comes from the current weapon, speed
 * from the movement component, and bloom and hit marks from the shared CombatFeedback service.
 * Without a player object update() stops before any of this, so the helpers it calls can rely on
 * one.
 */
#include "kits/fps/Crosshair.h"

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Ui.h"

#include <algorithm>
#include <cmath>
#include "kits/fps/CameraControl.h"
#include "kits/fps/CombatFeedback.h"
#include "kits/fps/PlayerInput.h"
#include "kits/fps/PlayerMovement.h"
#include "kits/fps/Weapon.h"
#include "kits/fps/WeaponManager.h"
#include "kits/fps/WeaponPickup.h"

namespace kits::fps {

void Crosshair::describe(engine::ClassBuilder<Crosshair>& c) {
  c.field("playerObj", &Crosshair::playerObj)
      .field("aimSprite", &Crosshair::aimSprite)
      .field("pickupSprite", &Crosshair::pickupSprite)
      .field("hitMarker", &Crosshair::hitMarker)
      .field("hitSprite", &Crosshair::hitSprite)
      .field("killSprite", &Crosshair::killSprite)
      .field("headShotSprite", &Crosshair::headShotSprite)
      .field("restSize", &Crosshair::restSize);
}

void Crosshair::start() {
  if (!playerObj) {
    engine::SceneObject* p = PlayerInput::playerOf(object());
    playerObj = p ? p : &object().root();
  }
  input_ = playerObj->getComponent<PlayerInput>();
  image_ = getComponent<engine::Image>();
  rect_ = getComponent<engine::RectTransform>();
  if (!image_) engine::log::warning("Crosshair on '" + object().name + "': no Image to show the crosshair in");
}

void Crosshair::update() {
  engine::SceneObject* player = playerObj.get();
  if (!player) return;
  // Only what gives something: the hand promises nothing that a press would not bring.
  WeaponPickup* near = WeaponPickup::nearest(engine(), player->transform.position(), player);
  inReach_ = near;
  if (engine::Image* img = image_.get()) {
    const std::string& want = near ? pickupSprite : aimSprite;
    if (img->sprite != want) img->sprite = want;
  }
  const PlayerInput* in = input_.get();
  const bool use = in && in->usePress;
  // Acts only on the frame the press begins. Holding the button takes one pickup, and a press
  // begun out of reach takes nothing when the player then walks up to something.
  if (use && !useWas_ && near) near->pickUp(*player);
  useWas_ = use;
  showSpread();
  showHitMarker();
}

// The weapon's part runs from 0.7 to 2, and movement and bloom widen it in proportion. A spread of
// 1.5 gives 1.0; half sprint speed makes that 1.4, and a bloom of 0.35 brings it to 1.68.
float Crosshair::opennessFor(float spreadDegrees, float speedFraction, float bloom) {
  const float weapon = std::clamp(0.7f + spreadDegrees * 0.2f, 0.7f, 2.0f);
  return weapon * (1 + 0.8f * std::clamp(speedFraction, 0.0f, 1.5f) + 0.8f * std::max(0.0f, bloom));
}

void Crosshair::showSpread() {
  engine::SceneObject* player = playerObj.get();
  // With no weapon or a melee one the spread stays 0, which gives the smallest weapon part, 0.7.
  float spread = 0, speed = 0;
  if (auto* weapons = player->getComponent<WeaponManager>())
    if (const Weapon* w = weapons->current(); w && !w->melee) {
      const CameraControl* view = nullptr;
      // Climbs the parents to the nearest camera control, whose zoom state picks between the two
      // spreads.
      for (engine::SceneObject* o = object().parent(); o && !view; o = o->parent()) view = o->getComponent<CameraControl>();
      spread = view && view->zoomed() ? w->zoomSpread : w->spread;
    }
  if (auto* move = player->getComponent<PlayerMovement>()) {
    const glm::vec3 v = move->velocity();
    // Horizontal speed only, so falling does not open the mark. The floor of 1 avoids dividing by
    // a zero sprint speed.
    speed = std::sqrt(v.x * v.x + v.z * v.z) / std::max(1.0f, move->sprintSpeed);
  }
  const float target = opennessFor(spread, speed, CombatFeedback::of(engine()).bloom());
  // Eased, so that the mark breathes rather than jumps.
  const float t = std::clamp(engine().time.unscaledDeltaTime * 12, 0.0f, 1.0f);
  // Covers a share of the remaining gap: a fifth in a 1/60 s frame. The clamp to 1 stops a long
  // frame from overshooting.
  openness_ += (target - openness_) * t;
  if (engine::RectTransform* r = rect_.get()) r->sizeDelta = glm::vec2(restSize * openness_);
}

void Crosshair::showHitMarker() {
  engine::Image* img = hitMarker.get();
  if (!img) return;
  float age = 0;
  const CombatFeedback::Mark mark = CombatFeedback::of(engine()).marker(&age);
  using Mark = CombatFeedback::Mark;
  if (mark == Mark::None) {
    // Hides the marker through its alpha alone; the picture stays enabled for the next hit.
    img->color.a = 0;
    return;
  }
  img->sprite = mark == Mark::HeadShot ? headShotSprite : mark == Mark::Kill ? killSprite : hitSprite;
  // Fades slowly at first, then faster: halfway through its life the marker still has alpha 0.75.
  img->color.a = 1 - age * age;
}

}  // namespace kits::fps

OUTPOST_COMPONENT_AS(kits::fps::Crosshair, "Crosshair")
