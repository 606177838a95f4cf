// What each key, mouse button and controller button does, as one table: the input bridge maps
// devices with it and the help text is printed from it.
#pragma once

#include "engine/input/Bindings.h"

#include <SDL_gamecontroller.h>
#include <SDL_scancode.h>

#include <span>
#include <string>
#include <vector>

namespace outpost::desktop {

enum class ActionKind {
  MoveRight,      // the joystick kit's "Horizontal" axis, +value
  MoveForward,    // its "Vertical" axis, +value
  VirtualButton,  // a joystick kit button by name, held while the key is
  PlayerCall,     // an operation of the player's input mapping, called once per press
  Fire,           // held: vr_Fire on press, stop_VR_Fire on release
  EngineKey,      // an engine key by name ("Escape", the phone's back key)
  ReleaseMouse,   // gives the captured mouse back
  Fullscreen,     // switches between the window and the whole screen
};

struct Action {
  ActionKind kind;
  const char* name = "";  // button, operation or key name
  float value = 0;        // axis direction
};

struct KeyBinding {
  SDL_Scancode key;             // the default; a player's binding replaces it (bind)
  Action action;
  const char* what;             // help text (bindings with the same text are listed together)
  const char* group = nullptr;  // on a group's first binding: how its keys are listed
  const char* bind = nullptr;   // the player may rebind it: the action's id in the bindings
};

struct PadBinding {
  SDL_GameControllerButton button;
  Action action;
  const char* what;
  const char* label;  // the button as printed on a common pad
  const char* bind = nullptr;
};

// The controls as a person reads them: headings, then keys and what they do.
struct ControlLine {
  std::string keys;
  std::string what;
  bool heading = false;
};
[[nodiscard]] const std::vector<ControlLine>& controlLines();  // the defaults (--help)
// The same with the player's bindings where `bound` has the window's table (the info panel).
[[nodiscard]] std::vector<ControlLine> controlLinesFor(const engine::Bindings* bound);

[[nodiscard]] std::span<const KeyBinding> keyBindings();
[[nodiscard]] std::span<const PadBinding> padBindings();

// The actions a player may rebind, with their defaults (keys, mouse buttons, controller
// buttons), and how each device's codes read; given to the engine's bindings.
[[nodiscard]] std::vector<engine::BindableAction> bindableActions();
[[nodiscard]] std::string bindingCodeName(engine::BindDevice device, int code);
// Mouse buttons as the bindings count them (SDL's numbers), and a controller's triggers as the
// bindings count them (past its buttons' numbers).
inline constexpr int kMouseLeft = 1, kMouseRight = 3;
inline constexpr int kPadLeftTrigger = 100, kPadRightTrigger = 101;

// Left trigger and right trigger beyond half way count as these.
inline constexpr Action kLeftTrigger{ActionKind::VirtualButton, "MobileZoom"};
inline constexpr Action kRightTrigger{ActionKind::Fire};

}  // namespace outpost::desktop
