/*
 * Turns axes, virtual buttons and touches into the action values inherited from PlayerInput. start
 * caches the joystick state and the address of the lock flag, which update dereferences without a
 * check, so start has to run first. update reads sticks, buttons and direction pad afresh each
 * frame, while fireHold, crouchHold and selectNextPress are raised by the separate operations such
 * as vr_Fire and crouch. Touch look is carried from frame to frame in lastTouch and touchFingerId,
 * and the look is held at 0 while the lock is set.
 */
#include "game/player/InputControl.h"

#include "game/core/PlayerOptions.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "kits/fps/FPSPlayer.h"
#include "kits/joystick/VirtualInput.h"

#include <cmath>

namespace game {
namespace {

// Names resolved once; the frame compares integers.
struct Names {
  engine::NameId horizontal = engine::intern("Horizontal");
  engine::NameId vertical = engine::intern("Vertical");
  engine::NameId moveX = engine::intern("Joystick Move X");
  engine::NameId moveY = engine::intern("Joystick Move Y");
  engine::NameId lookX = engine::intern("Joystick Look X");
  engine::NameId lookY = engine::intern("Joystick Look Y");
  engine::NameId dpadX = engine::intern("Xbox Dpad X");
  engine::NameId dpadY = engine::intern("Xbox Dpad Y");
  engine::NameId zoom = engine::intern("MobileZoom");
  engine::NameId fire = engine::intern("Fire");
  engine::NameId reload = engine::intern("Reload");
  engine::NameId jump = engine::intern("Jump");
  engine::NameId sprint = engine::intern("Sprint");
  engine::NameId use = engine::intern("Use");
  engine::NameId flashlight = engine::intern("Toggle Flashlight");
  engine::NameId drop = engine::intern("Drop Weapon");
};
const Names& names() {
  static const Names n;
  return n;
}

// The class-wide switch behind lockControls, one per engine.
struct ControlLock {
  explicit ControlLock(engine::Engine&) {}
  bool locked = false;
};

}  // namespace

// Hands out the flag itself, not a copy; start caches the address of the same per-engine flag, so
// a write through this reference is seen by the next update.
bool& InputControl::lockControls() { return engine::Engine::currentService<ControlLock>().locked; }

void InputControl::describe(engine::ClassBuilder<InputControl>& c) {
  c.inherit<kits::fps::PlayerInput>();
  c.field("FPSPlayerComponent", &InputControl::FPSPlayerComponent)  // a scene's value is replaced at start
      .field("moveXButton", &InputControl::moveXButton)
      .field("moveYButton", &InputControl::moveYButton)
      .field("deadzone", &InputControl::deadzone)
      .field("moveInput", &InputControl::moveInput)
      .field("lookInput", &InputControl::lookInput)
      .field("touchRect", &InputControl::touchRect)
      .field("lastTouch", &InputControl::lastTouch)
      .field("HorizontalSensitivity", &InputControl::HorizontalSensitivity)
      .field("VerticalSensitivity", &InputControl::VerticalSensitivity);
  // unCrouch and stopNextWeapon are also called by name through invoke, so the names here and the
  // strings there must agree.
  c.method("resetAllControls", &InputControl::resetAllControls)
      .method("vr_Fire", &InputControl::vr_Fire)
      .method("stop_VR_Fire", &InputControl::stop_VR_Fire)
      .method("crouch", &InputControl::crouch)
      .method("unCrouch", &InputControl::unCrouch)
      .method("nextWeapon", &InputControl::nextWeapon)
      .method("stopNextWeapon", &InputControl::stopNextWeapon);
}

void InputControl::start() {
  FPSPlayerComponent = engine::Ref<kits::fps::FPSPlayer>(getComponent<kits::fps::FPSPlayer>());
  virtual_ = &kits::joystick::VirtualInput::of(engine());
  lock_ = &engine().service<ControlLock>().locked;
  *lock_ = false;
  applyPlayerOptions(engine());
  // Scene rectangles are screen fractions; touches come in pixels. Converted once: a later
  // change of screen size is not followed.
  const auto w = static_cast<float>(engine().screenWidth), h = static_cast<float>(engine().screenHeight);
  // On a 1920 by 1080 screen {0.5, 0, 0.5, 1} becomes {960, 0, 960, 1080}. Running this twice
  // would scale pixels as if they were fractions.
  for (auto& r : touchRect) {
    touchFingerId = -1;
    r = {r.x * w, r.y * h, r.width * w, r.height * h};
  }
}

void InputControl::update() {
  if (!FPSPlayerComponent || FPSPlayerComponent->restarting) {
    // fireHold is not polled below, so a fire control held at this moment would otherwise stay on
    // through the restart.
    fireHold = false;
    return;
  }
  const Names& n = names();
  const engine::Input& in = engine().input();
  const kits::joystick::VirtualInput& joy = *virtual_;

  moveXButton = joy.getAxis(n.horizontal);
  moveYButton = joy.getAxis(n.vertical);
  moveInput = applyDeadzone({in.getAxis(n.moveX), in.getAxis(n.moveY)});
  lookInput = applyDeadzone({in.getAxis(n.lookX), in.getAxis(n.lookY)});
  // Both sources add up unclamped: stick and controller together may pass 1.
  moveX = moveXButton + moveInput.x;
  moveY = moveYButton + moveInput.y;

  zoomHold = joy.getButton(n.zoom);

  // Skipping touchLook also means that no new finger is picked up while the lock is set.
  if (*lock_) {
    lookX = 0;
    lookY = 0;
  } else {
    touchLook();
  }

  dpad(in.getAxis(n.dpadX), xboxDpadRightHold, xboxDpadLeftHold, xboxDpadRightPress, xboxDpadLeftPress, xbdpRstate,
       xbdpLstate);
  dpad(in.getAxis(n.dpadY), xboxDpadUpHold, xboxDpadDownHold, xboxDpadUpPress, xboxDpadDownPress, xbdpUstate,
       xbdpDstate);

  firePress = joy.getButtonDown(n.fire);
  reloadPress = joy.getButtonDown(n.reload);
  jumpHold = joy.getButton(n.jump);
  jumpPress = joy.getButtonDown(n.jump);
  sprintHold = joy.getButton(n.sprint);
  useHold = joy.getButton(n.use);
  usePress = joy.getButtonDown(n.use);
  usePressUp = joy.getButtonUp(n.use);
  flashlightPress = joy.getButtonDown(n.flashlight);
  dropPress = joy.getButtonDown(n.drop);
}

glm::vec2 InputControl::applyDeadzone(glm::vec2 v) const {
  const float m = std::sqrt(v.x * v.x + v.y * v.y);
  // Rescaled so that input just outside the zone starts at 0 and full deflection stays 1.
  // A zone of 1 or more (scene data) would divide by zero: nothing passes it.
  if (m < deadzone || m == 0 || deadzone >= 1) return {0, 0};
  // With a zone of 0.25, (0.625, 0) has length 0.625 and gives 0.375 / 0.75, so (0.5, 0). Both
  // components are scaled alike, which keeps the direction.
  return v / m * ((m - deadzone) / (1 - deadzone));
}

// The latch remembers that a side was already down in the previous frame. Values 1, 1, 0 give
// posPress true, false, false; 1 followed directly by -1 gives posPress and then negPress, since
// each side clears the other's latch.
void InputControl::dpad(float value, bool& posHold, bool& negHold, bool& posPress, bool& negPress, bool& posLatch,
                        bool& negLatch) {
  // A reversal that skips 0 between two frames also ends the other side's press: a press is a
  // one-frame event for the kit, never a level.
  if (value > 0) {
    posHold = true;
    negHold = false;
    negLatch = false;
    negPress = false;
    posPress = !posLatch;
    posLatch = true;
  } else if (value < 0) {
    posHold = false;
    negHold = true;
    posLatch = false;
    posPress = false;
    negPress = !negLatch;
    negLatch = true;
  } else {
    posHold = negHold = posPress = negPress = posLatch = negLatch = false;
  }
}

// Follows one finger at a time: it must touch down inside a rectangle while no other is tracked.
// Its movement outside the rectangles is ignored.
void InputControl::touchLook() {
  for (const engine::Touch& t : engine().input().touches()) {
    bool taken = false;  // by an earlier rectangle: overlapping ones must not see it twice
    for (const engine::Rect& r : touchRect) {
      if (!taken && r.contains(t.position)) {
        if (t.phase == engine::TouchPhase::Began && touchFingerId == -1) {
          lastTouch = t.position;
          touchFingerId = t.fingerId;
          taken = true;
        } else if (t.phase == engine::TouchPhase::Moved && t.fingerId == touchFingerId) {
          // Moving from (800, 400) to (810, 395) with all sensitivities and options at 1 gives a
          // look of 10 and -5.
          const glm::vec2 delta = t.position - lastTouch;
          lastTouch = t.position;
          lookX = delta.x * HorizontalSensitivity * optionLookX;
          lookY = delta.y * VerticalSensitivity * optionLookY;
          // lastTouch has just moved, so a second rectangle under the same finger would measure a
          // delta of 0 and wipe out the look set here.
          taken = true;
        }
      }
      // Lifting the tracked finger ends the look wherever it happens.
      if (t.fingerId == touchFingerId &&
          (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled)) {
        lastTouch = {0, 0};
        lookX = 0;
        lookY = 0;
        touchFingerId = -1;
      }
    }
  }
}

// Movement and firePress are worked out again by the next update and come back if their sources
// are still active; fireHold stays released until vr_Fire is called again.
void InputControl::resetAllControls() {
  fireHold = false;
  firePress = false;
  moveX = moveY = 0;
  lookX = lookY = 0;
}

void InputControl::vr_Fire() {
  fireHold = true;
  engine::log::info("VR fire");
}

void InputControl::stop_VR_Fire() { fireHold = false; }

// update does not write crouchHold, so the delayed unCrouch is what ends the pulse.
void InputControl::crouch() {
  crouchHold = true;
  invoke("unCrouch", 0.1f);
}

void InputControl::unCrouch() { crouchHold = false; }

// At 60 frames per second 0.1 s spans about six frames, and selectNextPress stays set through them
// until stopNextWeapon runs.
void InputControl::nextWeapon() {
  selectNextPress = true;
  invoke("stopNextWeapon", 0.1f);
}

void InputControl::stopNextWeapon() { selectNextPress = false; }

}  // namespace game

OUTPOST_COMPONENT_AS(game::InputControl, "InputControl")
