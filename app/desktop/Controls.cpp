/*
 * Two constant tables tie each key and controller button to an action, its help text and, where
 * the player may change it, a binding id. The input side reads the tables as spans, and
 * bindableActions turns the ids into a list of actions with default codes. The help lines come
 * from the same tables, with a player's codes put in wherever a row has an id and bindings are
 * given. Mouse buttons and triggers have no rows, so their defaults and help lines are written out
 * by hand.
 */
#include "app/desktop/Controls.h"

#include "app/desktop/Desktop.h"

#include <SDL_keyboard.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace outpost::desktop {
namespace {

// The player's input mapping reads the joystick kit's buttons by these names.
constexpr Action button(const char* name) { return {ActionKind::VirtualButton, name}; }

// Row order is listing order, and rows with equal help text become one line. A row without a
// binding id keeps its key whatever the player binds: Backspace still goes back after "pause" has
// moved off Escape. An id used here must also stand in the order list of bindableActions, or it is
// never offered for rebinding.
constexpr std::array kKeys{
    KeyBinding{SDL_SCANCODE_W, {ActionKind::MoveForward, "", 1}, "move", "W A S D, arrows", "forward"},
    KeyBinding{SDL_SCANCODE_A, {ActionKind::MoveRight, "", -1}, "move", nullptr, "left"},
    KeyBinding{SDL_SCANCODE_S, {ActionKind::MoveForward, "", -1}, "move", nullptr, "back"},
    KeyBinding{SDL_SCANCODE_D, {ActionKind::MoveRight, "", 1}, "move", nullptr, "right"},
    KeyBinding{SDL_SCANCODE_UP, {ActionKind::MoveForward, "", 1}, "move"},
    KeyBinding{SDL_SCANCODE_LEFT, {ActionKind::MoveRight, "", -1}, "move"},
    KeyBinding{SDL_SCANCODE_DOWN, {ActionKind::MoveForward, "", -1}, "move"},
    KeyBinding{SDL_SCANCODE_RIGHT, {ActionKind::MoveRight, "", 1}, "move"},
    KeyBinding{SDL_SCANCODE_SPACE, button("Jump"), "jump", nullptr, "jump"},
    KeyBinding{SDL_SCANCODE_C, {ActionKind::PlayerCall, "crouch"}, "crouch", nullptr, "crouch"},
    KeyBinding{SDL_SCANCODE_LCTRL, {ActionKind::PlayerCall, "crouch"}, "crouch"},
    KeyBinding{SDL_SCANCODE_LSHIFT, button("Sprint"), "sprint (hold)", nullptr, "sprint"},
    KeyBinding{SDL_SCANCODE_R, button("Reload"), "reload", nullptr, "reload"},
    KeyBinding{SDL_SCANCODE_E, button("Use"), "use", nullptr, "use"},
    KeyBinding{SDL_SCANCODE_F, button("Toggle Flashlight"), "flashlight", nullptr, "flashlight"},
    KeyBinding{SDL_SCANCODE_G, button("Drop Weapon"), "drop weapon", nullptr, "drop"},
    KeyBinding{SDL_SCANCODE_Q, {ActionKind::PlayerCall, "nextWeapon"}, "next weapon", nullptr, "next"},
    KeyBinding{SDL_SCANCODE_Z, button("MobileZoom"), "zoom (hold)", nullptr, "zoom"},
    KeyBinding{SDL_SCANCODE_RETURN, {ActionKind::Fire}, "fire (hold)", nullptr, "fire"},
    KeyBinding{SDL_SCANCODE_ESCAPE, {ActionKind::EngineKey, "Escape"}, "back / pause", nullptr, "pause"},
    KeyBinding{SDL_SCANCODE_BACKSPACE, {ActionKind::EngineKey, "Escape"}, "back / pause"},
    KeyBinding{SDL_SCANCODE_TAB, {ActionKind::ReleaseMouse}, "free the mouse pointer"},
    KeyBinding{SDL_SCANCODE_F11, {ActionKind::Fullscreen}, "full screen / window"},
};

// The triggers are missing because SDL reports them as axes, not buttons. "Back" has no id and so
// stays fixed, while "Start" can be rebound as "pause".
constexpr std::array kPad{
    PadBinding{SDL_CONTROLLER_BUTTON_A, button("Jump"), "jump", "A", "jump"},
    PadBinding{SDL_CONTROLLER_BUTTON_B, {ActionKind::PlayerCall, "crouch"}, "crouch", "B", "crouch"},
    PadBinding{SDL_CONTROLLER_BUTTON_X, button("Reload"), "reload", "X", "reload"},
    PadBinding{SDL_CONTROLLER_BUTTON_Y, {ActionKind::PlayerCall, "nextWeapon"}, "next weapon", "Y", "next"},
    PadBinding{SDL_CONTROLLER_BUTTON_LEFTSTICK, button("Sprint"), "sprint (hold)", "left stick press", "sprint"},
    PadBinding{SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, button("Use"), "use", "right shoulder", "use"},
    PadBinding{SDL_CONTROLLER_BUTTON_LEFTSHOULDER, button("Toggle Flashlight"), "flashlight", "left shoulder", "flashlight"},
    PadBinding{SDL_CONTROLLER_BUTTON_BACK, {ActionKind::EngineKey, "Escape"}, "back / pause", "Back"},
    PadBinding{SDL_CONTROLLER_BUTTON_START, {ActionKind::EngineKey, "Escape"}, "back / pause", "Start", "pause"},
};

// Adds one line per distinct help text, placed where that text first occurs. nameOf supplies the
// name of each row, so the same grouping serves default and rebound controls.
template <class Table, class NameOf>
void listGroups(std::vector<ControlLine>& out, const Table& table, NameOf nameOf) {
  // Holds strings so that the comparison is by text; comparing the tables' char pointers would
  // compare addresses.
  std::vector<std::string> seen;
  for (auto& b : table) {
    if (std::find(seen.begin(), seen.end(), std::string(b.what)) != seen.end()) continue;
    seen.emplace_back(b.what);
    std::string keys;
    // Scans the whole table, so rows need not be neighbours: C and Left Ctrl join as "C, Left
    // Ctrl" for crouch.
    for (auto& o : table)
      if (std::string(o.what) == b.what) keys += (keys.empty() ? "" : ", ") + nameOf(o);
    // PadBinding has no group member, so this branch is compiled for keys only. Since b is the
    // first row of its group, a group text set on a later row is ignored.
    if constexpr (requires { b.group; })
      if (b.group) keys = b.group;
    out.push_back({keys, b.what, false});
  }
}

}  // namespace

std::span<const KeyBinding> keyBindings() { return kKeys; }
std::span<const PadBinding> padBindings() { return kPad; }

// Slots of defaults are 0 for the key, 1 for the mouse button and 2 for the controller button. An
// action with no row in a table, such as "drop" on the controller, keeps that slot's initial
// value.
std::vector<engine::BindableAction> bindableActions() {
  // In the order the options screen lists them, with the labels it shows.
  const std::pair<const char*, const char*> order[] = {
      {"forward", "Move forward"}, {"back", "Move back"},     {"left", "Move left"},     {"right", "Move right"},
      {"fire", "Fire"},            {"zoom", "Zoom"},          {"reload", "Reload"},      {"next", "Next weapon"},
      {"jump", "Jump"},            {"crouch", "Crouch"},      {"sprint", "Sprint"},      {"use", "Use"},
      {"flashlight", "Flashlight"}, {"drop", "Drop weapon"}, {"pause", "Back / pause"}};
  std::vector<engine::BindableAction> out;
  for (auto [id, label] : order) {
    engine::BindableAction a{id, label};
    // There is no early exit, so if two rows carried one id, the later row would give the default.
    for (auto& k : kKeys)
      if (k.bind && std::string_view(k.bind) == id) a.defaults[0] = k.key;
    for (auto& p : kPad)
      if (p.bind && std::string_view(p.bind) == id) a.defaults[2] = p.button;
    // Runs after the table lookups because neither table can supply these codes; the key slot,
    // Return for "fire", is left as found.
    if (std::string_view(id) == "fire") a.defaults[1] = kMouseLeft, a.defaults[2] = kPadRightTrigger;
    if (std::string_view(id) == "zoom") a.defaults[1] = kMouseRight, a.defaults[2] = kPadLeftTrigger;
    out.push_back(std::move(a));
  }
  return out;
}

std::string bindingCodeName(engine::BindDevice device, int code) {
  switch (device) {
    case engine::BindDevice::Key: {
      const char* n = SDL_GetScancodeName(static_cast<SDL_Scancode>(code));
      // SDL gives an empty name for a scancode it has no name for, so the number is shown instead.
      return n && *n ? n : "key " + std::to_string(code);
    }
    case engine::BindDevice::Mouse:
      return code == 1 ? "Left button" : code == 2 ? "Middle button" : code == 3 ? "Right button"
                                                                     : "Button " + std::to_string(code);
    case engine::BindDevice::Pad: {
      // Trigger codes lie outside SDL's button numbers, so they are answered before SDL is asked.
      if (code == kPadLeftTrigger) return "left trigger";
      if (code == kPadRightTrigger) return "right trigger";
      // The table's printed label wins over SDL's own identifier: "A" rather than "a".
      for (auto& p : kPad)
        if (p.button == code) return p.label;
      const char* n = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(code));
      return n ? n : "button " + std::to_string(code);
    }
  }
  return "";
}

std::vector<ControlLine> controlLinesFor(const engine::Bindings* bound) {
  // A null pointer or a table without actions falls back to the defaults.
  const bool live = bound && !bound->actions().empty();
  auto keyName = [&](const KeyBinding& b) {
    if (live && b.bind) return bindingCodeName(engine::BindDevice::Key, bound->code(b.bind, engine::BindDevice::Key));
    return std::string(SDL_GetScancodeName(b.key));
  };
  std::vector<ControlLine> l;
  l.push_back({"Keyboard and mouse", "", true});
  l.push_back({"mouse", "look (click the view first)", false});
  l.push_back({"left button", "fire (hold); clicks press buttons", false});
  l.push_back({"right button", "zoom (hold)", false});
  l.push_back({"wheel", "next weapon", false});
  listGroups(l, kKeys, keyName);
  if (live) {
    // The moving keys as the player bound them, with the arrows that always move.
    std::string move;
    for (const char* id : {"forward", "left", "back", "right"})
      move += (move.empty() ? "" : " ") + bindingCodeName(engine::BindDevice::Key, bound->code(id, engine::BindDevice::Key));
    // Must run before the controller lines are added: "left stick" also has the text "move" and
    // would be overwritten.
    for (ControlLine& c : l)
      if (c.what == "move") c.keys = move + ", arrows";
  }
  l.push_back({"Game controller", "", true});
  l.push_back({"left stick", "move", false});
  l.push_back({"right stick", "look", false});
  l.push_back({"direction pad", "direction pad", false});
  l.push_back({live ? bindingCodeName(engine::BindDevice::Pad, bound->code("fire", engine::BindDevice::Pad)) : "right trigger",
               "fire (hold)", false});
  l.push_back({live ? bindingCodeName(engine::BindDevice::Pad, bound->code("zoom", engine::BindDevice::Pad)) : "left trigger",
               "zoom (hold)", false});
  listGroups(l, kPad, [&](const PadBinding& b) {
    if (live && b.bind) return bindingCodeName(engine::BindDevice::Pad, bound->code(b.bind, engine::BindDevice::Pad));
    return std::string(b.label);
  });
  l.push_back({"Touch screen", "", true});
  l.push_back({"drag", "look, in the look areas", false});
  l.push_back({"tap", "press buttons", false});
  return l;
}

const std::vector<ControlLine>& controlLines() {
  // Built on the first call and kept for the whole run, so the returned reference stays valid.
  static const std::vector<ControlLine> lines = controlLinesFor(nullptr);
  return lines;
}

const std::string& controlsText() {
  static const std::string text = [] {
    std::string t;
    for (const ControlLine& c : controlLines()) {
      if (c.heading) {
        t += c.keys + ":\n";
        continue;
      }
      // Pads the keys to 34 characters: "W A S D, arrows" has 15 and gets 19 spaces. Longer names
      // still get one space.
      t += "  " + c.keys + std::string(c.keys.size() < 34 ? 34 - c.keys.size() : 1, ' ') + c.what + "\n";
    }
    return t;
  }();
  return text;
}

}  // namespace outpost::desktop
