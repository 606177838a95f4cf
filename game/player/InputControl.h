// The player's input, gathered once per frame into the action values the controller kit reads:
// the joystick kit's on-screen stick and buttons, a game controller's sticks and direction pad
// (platform axes), and a finger dragged inside the look rectangles. HUD controls call the fire,
// crouch and next-weapon operations; whoever takes control from the player calls
// resetAllControls().
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Name.h"
#include "kits/fps/PlayerInput.h"

#include <glm/glm.hpp>

#include <vector>

namespace kits::fps {
class FPSPlayer;
}
namespace kits::joystick {
class VirtualInput;
}

namespace game {

class InputControl : public kits::fps::PlayerInput {
 public:
  engine::Ref<kits::fps::FPSPlayer> FPSPlayerComponent;  // found when first active

  float moveXButton = 0;  // the joystick kit's "Horizontal"
  float moveYButton = 0;  // and "Vertical"
  float deadzone = 0.25f;  // radial, of the controller sticks
  glm::vec2 moveInput{0};  // controller move stick after the dead zone
  glm::vec2 lookInput{0};  // controller look stick after the dead zone (not folded into look)

  // When set, look stays 0. One switch for every instance of the running engine (a new engine
  // starts unlocked); cleared when any instance starts.
  static bool& lockControls();

  // Look areas: screen fractions in the scene, pixels once first active.
  std::vector<engine::Rect> touchRect;
  glm::vec2 lastTouch{0};  // last position of the tracked finger
  float HorizontalSensitivity = 1;
  float VerticalSensitivity = 1;
  // The player's options on top of the scene's sensitivities (1 each: as the scene has it; a
  // negative vertical one inverts the look), and the controller's look speed.
  float optionLookX = 1, optionLookY = 1, optionControllerLook = 1;

  static void describe(engine::ClassBuilder<InputControl>& c);
  void awake() override { sceneDeadzone_ = deadzone; }
  void start() override;
  void update() override;

  // Fire, movement and look := released / 0. Buttons and pulses are left to be re-read.
  void resetAllControls();
  void vr_Fire();       // a fire control's press
  void stop_VR_Fire();  // and its release
  void crouch();        // crouchHold for 0.1 s
  void unCrouch();
  void nextWeapon();    // selectNextPress for 0.1 s

  [[nodiscard]] int trackedFinger() const { return touchFingerId; }
  // The dead zone the scene gave, which holds while the player has chosen none.
  [[nodiscard]] float sceneDeadzone() const { return sceneDeadzone_; }

 private:
  void stopNextWeapon();
  void touchLook();
  // One axis of the direction pad: holds, one-frame presses and the latches behind them.
  static void dpad(float value, bool& posHold, bool& negHold, bool& posPress, bool& negPress, bool& posLatch,
                   bool& negLatch);
  [[nodiscard]] glm::vec2 applyDeadzone(glm::vec2 v) const;

  bool xbdpLstate = false, xbdpRstate = false, xbdpUstate = false, xbdpDstate = false;
  int touchFingerId = -1;
  float sceneDeadzone_ = 0.25f;
  kits::joystick::VirtualInput* virtual_ = nullptr;  // the world's joystick kit state
  bool* lock_ = nullptr;                              // the world's lockControls
};

}  // namespace game
