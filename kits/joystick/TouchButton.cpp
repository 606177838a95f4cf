/*
 * Turns the touch callbacks of TouchControl into a held virtual button plus lists of bound calls,
 * and draws the button's texture on the GUI's repaint event.
 */
#include "kits/joystick/TouchButton.h"

#include "engine/render/Gui.h"
#include "engine/scene/Engine.h"
#include "kits/joystick/VirtualInput.h"

namespace kits::joystick {

void TouchButton::describe(engine::ClassBuilder<TouchButton>& c) {
  c.inherit<TouchControl>();
  c.field("buttonName", &TouchButton::buttonName)
      .field("onPress", &TouchButton::onPress)
      .field("onRelease", &TouchButton::onRelease);
}

void TouchButton::pressed(glm::vec2 /*position*/) {
  // The press is pending until the next commit, so code run from onPress below still reads the
  // button's earlier state.
  if (!buttonName.empty()) VirtualInput::of(engine()).pressButton(buttonName);
  for (const auto& call : onPress) call();
}

void TouchButton::released() {
  if (!buttonName.empty()) VirtualInput::of(engine()).releaseButton(buttonName);
  for (const auto& call : onRelease) call();
}

void TouchButton::onGUI() {
  if (texture.empty() || engine().gui().event() != engine::GuiEvent::Repaint) return;
  const float h = static_cast<float>(engine().screenHeight);
  const engine::Rect a = pixelArea();
  // Flips y from bottom-up to top-down: on a screen 720 high, an area with y 0 and height 360 is
  // drawn from 360.
  engine().gui().drawTexture({a.x, h - a.y - a.height, a.width, a.height}, texture);
}

}  // namespace kits::joystick

OUTPOST_COMPONENT_AS(kits::joystick::TouchButton, "TouchButton")
