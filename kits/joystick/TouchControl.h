// Base of the joystick kit's on-screen controls. Each control owns a screen area (fractions of
// the screen, from the bottom-left corner as touches are reported) and follows the one finger
// that touched down inside it, until that finger lifts anywhere. The kit's virtual input runs
// every live control right after the input step, before the per-frame steps, so what a finger
// does in a frame is what every reader sees in that same frame.
#pragma once

#include "engine/input/Input.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldCodec.h"

#include <string>
#include <vector>

namespace kits::joystick {

class TouchControl : public engine::Component {
 public:
  engine::Rect area{0, 0, 0.25f, 0.5f};  // screen fractions
  std::string texture;                    // drawn over the area in the GUI pass, if set

  static void describe(engine::ClassBuilder<TouchControl>& c);
  void onEnable() override;
  void onDisable() override;

  // Called by the virtual input once per frame with the frame's touches.
  void readTouches(const std::vector<engine::Touch>& touches);
  [[nodiscard]] int finger() const { return finger_; }
  // The area in pixels (bottom-left origin) for the current screen size.
  [[nodiscard]] engine::Rect pixelArea() const;

 protected:
  virtual void pressed(glm::vec2 /*position*/) {}
  virtual void dragged(glm::vec2 /*position*/) {}
  virtual void released() {}

 private:
  int finger_ = -1;  // the finger following this control; -1: none
};

}  // namespace kits::joystick
