// The on-screen stick: a finger that lands in the area becomes the stick's centre, and its
// travel from there, over `movementRange` pixels, bends the virtual axes (each -1..1, the pair
// at most length 1). Lifting the finger springs the stick back to 0.
#pragma once

#include "kits/joystick/TouchControl.h"

#include <glm/glm.hpp>

#include <string>

namespace kits::joystick {

class TouchStick : public TouchControl {
 public:
  std::string horizontalAxisName = "Horizontal";
  std::string verticalAxisName = "Vertical";
  float movementRange = 100;  // pixels of finger travel for full deflection
  bool useX = true, useY = true;
  std::string knobTexture;    // drawn at the finger in the GUI pass, if set

  static void describe(engine::ClassBuilder<TouchStick>& c);
  void onGUI() override;

  [[nodiscard]] glm::vec2 value() const { return value_; }

 protected:
  void pressed(glm::vec2 position) override;
  void dragged(glm::vec2 position) override;
  void released() override;

 private:
  void send(glm::vec2 v);
  glm::vec2 centre_{0}, knob_{0}, value_{0};
};

}  // namespace kits::joystick
