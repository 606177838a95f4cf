/*
 * Drives pitch, eye height and field of view each frame from the player's other components.
 * start() finds those components once and keeps references; update() then turns the look input
 * into pitch, sets the eye height and last eases the zoom. A missing component leaves out its own
 * part. A restart or an open menu holds off look and zoom, while eye height and the easing go on.
 */
#include "kits/fps/CameraControl.h"

#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "kits/fps/FPSPlayer.h"
#include "kits/fps/PlayerInput.h"
#include "kits/fps/PlayerMovement.h"
#include "kits/fps/WeaponManager.h"

#include <algorithm>
#include <cmath>

namespace kits::fps {

void CameraControl::describe(engine::ClassBuilder<CameraControl>& c) {
  c.field("playerObj", &CameraControl::playerObj)
      .field("lookSensitivity", &CameraControl::lookSensitivity)
      .field("minPitch", &CameraControl::minPitch)
      .field("maxPitch", &CameraControl::maxPitch)
      .field("eyeBelowTop", &CameraControl::eyeBelowTop)
      .field("zoomSpeed", &CameraControl::zoomSpeed);
}

// Stores the scene's field of view before update() begins to change it for zooming.
void CameraControl::awake() {
  if (const auto* cam = object().getComponent<engine::Camera>()) sceneFov_ = cam->fieldOfView;
}

void CameraControl::start() {
  if (!playerObj) {
    engine::SceneObject* p = PlayerInput::playerOf(object());
    playerObj = p ? p : &object().root();
  }
  engine::SceneObject& p = *playerObj;
  input_ = p.getComponent<PlayerInput>();
  player_ = p.getComponent<FPSPlayer>();
  movement_ = p.getComponent<PlayerMovement>();
  weapons_ = p.getComponentInChildren<WeaponManager>(true);
  camera_ = object().getComponent<engine::Camera>();
  if (camera_) baseFov_ = camera_->fieldOfView;
  float e = transform().localEulerAngles().x;
  // Moves angles above 180 to the negative side before clamping: 350 becomes -10, a slight look
  // up, where clamping 350 itself would give maxPitch.
  setPitch(e > 180 ? e - 360 : e);
}

// Needs minPitch <= maxPitch, as std::clamp does. Yaw and roll of this object are reset to 0.
void CameraControl::setPitch(float degrees) {
  pitch_ = std::clamp(degrees, minPitch, maxPitch);
  transform().setLocalEulerAngles(glm::vec3(pitch_, 0, 0));
}

void CameraControl::update() {
  const float dt = engine().time.deltaTime;
  const PlayerInput* in = input_.get();
  const FPSPlayer* player = player_.get();
  // A missing input counts as held, which is what guards the `in->` reads below from null.
  const bool held = !in || (player && (player->restarting || player->menuDisplayed));
  // Finger up on the screen looks up.
  if (!held && dt > 0 && in->lookY != 0 && std::isfinite(in->lookY)) setPitch(pitch_ - in->lookY * lookSensitivity);
  if (const PlayerMovement* m = movement_.get()) {
    glm::vec3 p = transform().localPosition();
    p.y = std::max(0.0f, m->height() - eyeBelowTop);
    transform().setLocalPosition(p);
  }
  engine::Camera* cam = camera_.get();
  if (!cam) return;
  const Weapon* w = weapons_ ? weapons_->current() : nullptr;
  const float sights = w ? w->zoomFieldOfView : 0;
  zoomed_ = !held && in->zoomHold && sights > 0 && !w->reloading();
  const float target = zoomed_ ? sights : baseFov_;
  // Unscaled time keeps the zoom easing while the time scale is 0. At 180 degrees per second a
  // 0.02 s frame moves at most 3.6 degrees, and min/max stop it at the target.
  const float stepMax = zoomSpeed * engine().time.unscaledDeltaTime;
  cam->fieldOfView = cam->fieldOfView < target ? std::min(target, cam->fieldOfView + stepMax)
                                               : std::max(target, cam->fieldOfView - stepMax);
}

}  // namespace kits::fps

OUTPOST_COMPONENT_AS(kits::fps::CameraControl, "CameraControl")
