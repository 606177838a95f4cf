// The flat set of action values the controller kit reads every frame. The game's input mapping
// derives from this and writes them; the kit's movement and weapons read them from the player
// object with getComponent<kits::fps::PlayerInput>(). Press fields are one-frame events, Hold
// fields are levels.
#pragma once

#include "engine/scene/Component.h"

namespace engine {
class SceneObject;
}

#include <glm/glm.hpp>

namespace kits::fps {

class PlayerInput : public engine::Component {
 public:
  bool fireHold = false;
  bool firePress = false;
  bool reloadPress = false;
  bool fireModePress = false;
  bool jumpHold = false;
  bool jumpPress = false;
  bool crouchHold = false;
  bool proneHold = false;
  bool sprintHold = false;
  bool zoomHold = false;
  bool zoomPress = false;
  bool leanLeftHold = false;
  bool leanRightHold = false;
  bool useHold = false;
  bool usePress = false;
  bool usePressUp = false;
  bool toggleCameraHold = false;
  bool toggleCameraDown = false;
  bool grenadeHold = false;
  bool deadzonePress = false;
  bool meleePress = false;
  bool flashlightPress = false;
  bool holsterPress = false;
  bool dropPress = false;
  bool bulletTimePress = false;
  bool moveHold = false;
  bool movePress = false;
  bool throwHold = false;
  bool helpPress = false;
  bool menuPress = false;
  bool pausePress = false;
  bool selectNextPress = false;
  bool selectPrevPress = false;
  bool selectGrenPress = false;
  bool selectWeap1Press = false;
  bool selectWeap2Press = false;
  bool selectWeap3Press = false;
  bool selectWeap4Press = false;
  bool selectWeap5Press = false;
  bool selectWeap6Press = false;
  bool selectWeap7Press = false;
  bool selectWeap8Press = false;
  bool selectWeap9Press = false;
  bool selectWeap0Press = false;
  float mouseWheel = 0;
  bool leftHold = false;
  bool rightHold = false;
  bool forwardHold = false;
  bool backHold = false;
  float moveX = 0;  // strafe, right positive; the sum of every move source (may exceed 1)
  float moveY = 0;  // forward positive
  float lookX = 0;  // look delta this frame (pixels of finger travel times sensitivity)
  float lookY = 0;
  bool xboxDpadLeftHold = false;
  bool xboxDpadRightHold = false;
  bool xboxDpadUpHold = false;
  bool xboxDpadDownHold = false;
  bool xboxDpadLeftPress = false;
  bool xboxDpadRightPress = false;
  bool xboxDpadUpPress = false;
  bool xboxDpadDownPress = false;

  static void describe(engine::ClassBuilder<PlayerInput>& c);

  // The input values of the player `obj` belongs to: on it or on the nearest object above it
  // (the player's camera, weapons and crosshair sit under the player). Null when there are none.
  [[nodiscard]] static PlayerInput* of(const engine::SceneObject& obj);
  // The player object itself (the one holding the values), or null.
  [[nodiscard]] static engine::SceneObject* playerOf(const engine::SceneObject& obj);
};

}  // namespace kits::fps
