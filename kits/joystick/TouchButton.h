// An on-screen button: held while the finger that landed in its area stays down (wherever it
// slides), released when that finger lifts. It drives the virtual button `buttonName`.
#pragma once

#include "kits/joystick/TouchControl.h"

#include <string>

namespace kits::joystick {

class TouchButton : public TouchControl {
 public:
  std::string buttonName = "Fire";

  static void describe(engine::ClassBuilder<TouchButton>& c);
  void onGUI() override;

 protected:
  void pressed(glm::vec2 position) override;
  void released() override;
};

}  // namespace kits::joystick
