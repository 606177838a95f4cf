/*
 * Turns one finger's travel into a vector of length 1 at most and writes it to two named virtual
 * axes. Landing sets the centre, each move measures from it, and lifting sends zero. All three go
 * through send, which keeps value_ and the axes in step.
 */
#include "kits/joystick/TouchStick.h"

#include "engine/render/Gui.h"
#include "engine/scene/Engine.h"
#include "kits/joystick/VirtualInput.h"

#include <cmath>

namespace kits::joystick {

void TouchStick::describe(engine::ClassBuilder<TouchStick>& c) {
  c.inherit<TouchControl>();
  c.field("horizontalAxisName", &TouchStick::horizontalAxisName)
      .field("verticalAxisName", &TouchStick::verticalAxisName)
      .field("movementRange", &TouchStick::movementRange)
      .field("useX", &TouchStick::useX)
      .field("useY", &TouchStick::useY)
      .field("knobTexture", &TouchStick::knobTexture);
}

void TouchStick::pressed(glm::vec2 position) {
  centre_ = knob_ = position;
  send({0, 0});
}

void TouchStick::dragged(glm::vec2 position) {
  knob_ = position;
  // A range of 0 or less (scene data) would divide by zero: any travel is full deflection.
  glm::vec2 v = position - centre_;
  v = movementRange > 0 ? v / movementRange : glm::vec2(v.x > 0 ? 1.f : v.x < 0 ? -1.f : 0.f,
                                                        v.y > 0 ? 1.f : v.y < 0 ? -1.f : 0.f);
  // Scales by length, not per axis, to keep the direction: with range 100, a travel of (100, 100)
  // gives (1, 1) and becomes about (0.71, 0.71), while (30, 40) stays (0.3, 0.4).
  const float len = std::sqrt(v.x * v.x + v.y * v.y);
  if (len > 1) v /= len;
  send(v);
}

void TouchStick::released() { send({0, 0}); }

void TouchStick::send(glm::vec2 v) {
  // A switched-off axis reads 0 here and is never written below, so another source can drive that
  // name.
  value_ = {useX ? v.x : 0.0f, useY ? v.y : 0.0f};
  VirtualInput& in = VirtualInput::of(engine());
  if (useX) in.setAxis(horizontalAxisName, value_.x);
  if (useY) in.setAxis(verticalAxisName, value_.y);
}

void TouchStick::onGUI() {
  if (engine().gui().event() != engine::GuiEvent::Repaint) return;
  const float h = static_cast<float>(engine().screenHeight);
  const engine::Rect a = pixelArea();
  // The GUI counts from the top-left corner, touches from the bottom-left.
  if (!texture.empty()) engine().gui().drawTexture({a.x, h - a.y - a.height, a.width, a.height}, texture);
  if (!knobTexture.empty() && finger() != -1) {
    // Half the range is the knob's half-size: range 100 draws it 100 pixels wide.
    const float r = movementRange > 0 ? movementRange * 0.5f : 32;
    engine().gui().drawTexture({knob_.x - r, h - knob_.y - r, 2 * r, 2 * r}, knobTexture);
  }
}

}  // namespace kits::joystick

OUTPOST_COMPONENT_AS(kits::joystick::TouchStick, "TouchStick")
