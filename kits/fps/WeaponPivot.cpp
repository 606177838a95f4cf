/*
 * Moves the weapon pivot a little each frame around the local position it had at start. Walking
 * and looking build a wanted offset, zooming replaces it, and the current offset eases towards the
 * result before being added to the rest position, so nothing accumulates there.
 */
#include "kits/fps/WeaponPivot.h"

#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "kits/fps/CameraControl.h"
#include "kits/fps/PlayerInput.h"
#include "kits/fps/PlayerMovement.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace kits::fps {

void WeaponPivot::describe(engine::ClassBuilder<WeaponPivot>& c) {
  c.field("deadzoneZooming", &WeaponPivot::deadzoneZooming)
      .field("bobAmount", &WeaponPivot::bobAmount)
      .field("bobRate", &WeaponPivot::bobRate)
      .field("swayAmount", &WeaponPivot::swayAmount)
      .field("swayLimit", &WeaponPivot::swayLimit)
      .field("sightsOffset", &WeaponPivot::sightsOffset)
      .field("settleRate", &WeaponPivot::settleRate);
  c.method("toggleDeadzoneZooming", &WeaponPivot::toggleDeadzoneZooming);
}

void WeaponPivot::start() {
  rest_ = transform().localPosition();
  input_ = PlayerInput::of(object());
  if (engine::SceneObject* p = PlayerInput::playerOf(object())) movement_ = p->getComponent<PlayerMovement>();
  for (engine::SceneObject* o = object().parent(); o && !view_; o = o->parent()) view_ = o->getComponent<CameraControl>();
}

void WeaponPivot::update() {
  const float dt = engine().time.deltaTime;
  if (!(dt > 0)) return;
  glm::vec3 want(0);
  if (const PlayerMovement* m = movement_.get(); m && m->grounded() && m->walkSpeed > 0) {
    const glm::vec3 v = m->velocity();
    const float pace = glm::length(glm::vec3(v.x, 0, v.z)) / m->walkSpeed;
    // Wrapped at one full turn, so the phase stays small and precise however long the player
    // walks.
    phase_ = std::fmod(phase_ + bobRate * pace * dt, 6.2831853f);
    // The absolute cosine dips twice per turn while the sine sways sideways once; the size stops
    // growing at twice walking speed.
    want += glm::vec3(std::sin(phase_) * 0.5f, -std::fabs(std::cos(phase_)), 0) * (bobAmount * std::min(pace, 2.0f));
  }
  if (const PlayerInput* in = input_.get())
    want -= glm::vec3(std::clamp(in->lookX * swayAmount, -swayLimit, swayLimit),
                      std::clamp(in->lookY * swayAmount, -swayLimit, swayLimit), 0);
  const CameraControl* view = view_.get();
  if (view && view->zoomed()) want = sightsOffset;  // steady through the sights
  // Closes a share of the gap: rate 10 at 0.02 s moves a fifth of the way. The cap at 1 stops a
  // long frame from overshooting.
  offset_ += (want - offset_) * std::min(1.0f, settleRate * dt);
  transform().setLocalPosition(rest_ + offset_);
}

}  // namespace kits::fps

OUTPOST_COMPONENT_AS(kits::fps::WeaponPivot, "WeaponPivot")
