// An on-screen button: held while the finger that landed in its area stays down (wherever it
// slides), released when that finger lifts. It drives the virtual button `buttonName` (none when
// empty) and runs `onPress` / `onRelease` at those moments, for HUD operations that are no
// virtual button (hold fire, a crouch pulse).
#pragma once

#include "engine/scene/BoundCall.h"
#include "kits/joystick/TouchControl.h"

#include <string>
#include <vector>

namespace kits::joystick {

class TouchButton : public TouchControl {
 public:
  std::string buttonName = "Fire";
  std::vector<engine::BoundCall> onPress;    // run in order when the finger lands
  std::vector<engine::BoundCall> onRelease;  // and when it lifts (or the button is switched off)

  static void describe(engine::ClassBuilder<TouchButton>& c);
  void onGUI() override;

 protected:
  void pressed(glm::vec2 position) override;
  void released() override;
};

}  // namespace kits::joystick
