#include "kits/joystick/TouchButton.h"

#include "engine/render/Gui.h"
#include "engine/scene/Engine.h"
#include "kits/joystick/VirtualInput.h"

namespace kits::joystick {

void TouchButton::describe(engine::ClassBuilder<TouchButton>& c) {
  c.inherit<TouchControl>();
  c.field("buttonName", &TouchButton::buttonName);
}

void TouchButton::pressed(glm::vec2 /*position*/) { VirtualInput::of(engine()).pressButton(buttonName); }
void TouchButton::released() { VirtualInput::of(engine()).releaseButton(buttonName); }

void TouchButton::onGUI() {
  if (texture.empty() || engine().gui().event() != engine::GuiEvent::Repaint) return;
  const float h = static_cast<float>(engine().screenHeight);
  const engine::Rect a = pixelArea();
  engine().gui().drawTexture({a.x, h - a.y - a.height, a.width, a.height}, texture);
}

}  // namespace kits::joystick

OUTPOST_COMPONENT_AS(kits::joystick::TouchButton, "TouchButton")
