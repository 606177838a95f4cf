#include "kits/joystick/TouchControl.h"

#include "engine/scene/Engine.h"
#include "kits/joystick/VirtualInput.h"

namespace kits::joystick {

void TouchControl::describe(engine::ClassBuilder<TouchControl>& c) {
  c.field("area", &TouchControl::area).field("texture", &TouchControl::texture);
}

void TouchControl::onEnable() { VirtualInput::of(engine()).addControl(this); }

void TouchControl::onDisable() {
  VirtualInput::of(engine()).removeControl(this);
  // A control switched off mid-touch lets go, so no button stays held and no axis stays bent.
  if (finger_ != -1) {
    finger_ = -1;
    released();
  }
}

engine::Rect TouchControl::pixelArea() const {
  const auto w = static_cast<float>(engine().screenWidth), h = static_cast<float>(engine().screenHeight);
  return {area.x * w, area.y * h, area.width * w, area.height * h};
}

void TouchControl::readTouches(const std::vector<engine::Touch>& touches) {
  const engine::Rect px = pixelArea();
  for (const engine::Touch& t : touches) {
    const bool ends = t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled;
    if (t.fingerId == finger_ && t.phase == engine::TouchPhase::Began) {
      // The same finger id landed again (its lift was never seen): a fresh touch.
      finger_ = -1;
      released();
    }
    if (finger_ == -1) {
      if (t.phase == engine::TouchPhase::Began && px.contains(t.position)) {
        finger_ = t.fingerId;
        pressed(t.position);
      }
    } else if (t.fingerId == finger_) {
      if (ends) {
        finger_ = -1;
        released();
      } else if (t.phase == engine::TouchPhase::Moved) {
        dragged(t.position);
      }
    }
  }
}

}  // namespace kits::joystick
