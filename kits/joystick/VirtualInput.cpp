/*
 * Keeps named axes and buttons in two layers: setters write a pending value, getters read the
 * current one. A system in the Physics phase first lets the registered controls read the frame's
 * touches, then calls commit, which makes pending values current and derives the button edges.
 * Script verbs use the same setters as the controls, so for a shared name the last write before
 * the commit wins.
 */
#include "kits/joystick/VirtualInput.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Callback.h"
#include "engine/scene/Engine.h"
#include "kits/joystick/TouchControl.h"

#include <algorithm>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace kits::joystick {
namespace {

bool toFloat(const std::string& s, float& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  // strtof stops at the first character it cannot use, so the end check rejects "1.5x"; isfinite
  // rejects "nan", "inf" and overflowing input such as "1e99".
  return end == s.c_str() + s.size() && std::isfinite(out);
}

// Script verbs: "joyaxis NAME VALUE" and "joybutton NAME down|up". A bad value is one log line
// and the event is dropped.
const bool verbsRegistered = [] {
  engine::registerInputVerb("joyaxis", 2, [](engine::Engine& e, const std::vector<std::string>& a) {
    float v = 0;
    if (!toFloat(a[1], v)) {
      engine::log::warning("joyaxis " + a[0] + ": '" + a[1] + "' is not a number");
      return;
    }
    VirtualInput::of(e).setAxis(a[0], v);
  });
  engine::registerInputVerb("joybutton", 2, [](engine::Engine& e, const std::vector<std::string>& a) {
    if (a[1] != "down" && a[1] != "up") {
      engine::log::warning("joybutton " + a[0] + ": state is down or up, not '" + a[1] + "'");
      return;
    }
    VirtualInput::of(e).setButton(a[0], a[1] == "down");
  });
  return true;
}();

}  // namespace

VirtualInput::VirtualInput(engine::Engine& engine) : engine_(engine) {
  axes_.reserve(8);
  buttons_.reserve(16);
  controls_.reserve(16);
  // Right after the input step (which runs the script) and before every per-frame step.
  engine.addSystem(engine::FramePhase::Physics, engine::system_order::kTouchControls, [this] {
    const auto& touches = engine_.input().touches();
    for (size_t i = 0; i < controls_.size(); ++i)  // a control may switch others off meanwhile
      if (TouchControl* c = controls_[i].get())
        engine::runCallback(*c, "readTouches", [&] { c->readTouches(touches); });
    commit();
  });
}

void VirtualInput::addControl(TouchControl* c) {
  // A control is listed once, so enabling it again does not make it read the same touches twice in
  // a frame.
  if (std::find(controls_.begin(), controls_.end(), c) == controls_.end()) controls_.emplace_back(c);
}
void VirtualInput::removeControl(TouchControl* c) {
  // Also sweeps out references whose control no longer exists.
  std::erase_if(controls_, [c](const engine::Ref<TouchControl>& r) { return !r || r == c; });
}

VirtualInput& VirtualInput::of(engine::Engine& engine) {
  (void)verbsRegistered;
  return engine.service<VirtualInput>();
}

// The pointer aims into axes_, so it must not be kept across a setAxis call, which may grow the
// vector.
const VirtualInput::Axis* VirtualInput::findAxis(engine::NameId id) const {
  for (auto& a : axes_)
    if (a.id == id) return &a;
  return nullptr;
}
const VirtualInput::Button* VirtualInput::findButton(engine::NameId id) const {
  for (auto& b : buttons_)
    if (b.id == id) return &b;
  return nullptr;
}

float VirtualInput::getAxis(engine::NameId id) const { auto* a = findAxis(id); return a ? a->value : 0.0f; }
bool VirtualInput::getButton(engine::NameId id) const { auto* b = findButton(id); return b && b->held; }
bool VirtualInput::getButtonDown(engine::NameId id) const { auto* b = findButton(id); return b && b->down; }
bool VirtualInput::getButtonUp(engine::NameId id) const { auto* b = findButton(id); return b && b->up; }
float VirtualInput::getAxis(std::string_view n) const { return getAxis(engine::intern(n)); }
bool VirtualInput::getButton(std::string_view n) const { return getButton(engine::intern(n)); }
bool VirtualInput::getButtonDown(std::string_view n) const { return getButtonDown(engine::intern(n)); }
bool VirtualInput::getButtonUp(std::string_view n) const { return getButtonUp(engine::intern(n)); }

void VirtualInput::setAxis(std::string_view name, float value) {
  // A NaN or infinity would otherwise reach every reader of the axis and stay until the next
  // write.
  if (!std::isfinite(value)) value = 0;
  const engine::NameId id = engine::intern(name);
  for (auto& a : axes_)
    if (a.id == id) { a.next = value; return; }
  // A new axis starts with current value 0, so readers see the written value only after commit.
  axes_.push_back({id, 0, value});
}

void VirtualInput::setButton(std::string_view name, bool held) {
  const engine::NameId id = engine::intern(name);
  for (auto& b : buttons_)
    if (b.id == id) { b.next = held; return; }
  Button b;
  b.id = id;
  b.next = held;
  buttons_.push_back(b);
}

void VirtualInput::commit() {
  for (auto& a : axes_) a.value = a.next;
  for (auto& b : buttons_) {
    // Both edges compare pending with the old held state, so held must be overwritten last. A
    // press gives down and held true on the first commit; with no further write, the second gives
    // down false and held still true.
    b.down = b.next && !b.held;
    b.up = !b.next && b.held;
    b.held = b.next;
  }
}

}  // namespace kits::joystick
