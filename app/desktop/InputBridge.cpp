#include "app/desktop/InputBridge.h"

#include "app/desktop/UiPainter.h"
#include "engine/input/Bindings.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "game/mission/MissionManager.h"
#include "game/player/InputControl.h"
#include "kits/joystick/TouchControl.h"
#include "kits/joystick/VirtualInput.h"

#include <SDL.h>

#include <algorithm>
#include <tuple>
#include <cmath>

namespace outpost::desktop {
namespace {

constexpr int kPointerFinger = 11;  // the free pointer pressing an on-screen control (touch screens use 0..9)
constexpr unsigned kFireMouse = 1, kFireKey = 2, kFireTrigger = 4;
constexpr float kTriggerOn = 0.5f;
// The right stick's look: at full deflection this many look units a second (the kit turns 0.2
// degrees a unit: 150 degrees a second), times the player's controller look speed; the response
// is the deflection squared, for fine aim near the centre, and held nearly full the speed grows
// to kStickBoost times over kStickBoostTime, for quick turns.
constexpr float kStickLookSpeed = 750;
constexpr float kStickBoost = 1.8f;
constexpr float kStickBoostTime = 0.6f;
constexpr float kStickFull = 0.9f;

float stick(SDL_GameController* c, SDL_GameControllerAxis axis) {
  return std::clamp(static_cast<float>(SDL_GameControllerGetAxis(c, axis)) / 32767.0f, -1.0f, 1.0f);
}

void addName(std::vector<std::string>& names, const char* n) {
  if (std::find(names.begin(), names.end(), n) == names.end()) names.emplace_back(n);
}

}  // namespace

InputBridge::InputBridge(SDL_Window* window, UiPainter& ui) : window_(window), ui_(ui) {
  for (auto& b : keyBindings()) {
    if (b.action.kind == ActionKind::VirtualButton) addName(buttonNames_, b.action.name);
    if (b.action.kind == ActionKind::EngineKey) addName(engineKeys_, b.action.name);
  }
  for (auto& b : padBindings()) {
    if (b.action.kind == ActionKind::VirtualButton) addName(buttonNames_, b.action.name);
    if (b.action.kind == ActionKind::EngineKey) addName(engineKeys_, b.action.name);
  }
  addName(buttonNames_, kLeftTrigger.name);
}

InputBridge::~InputBridge() {
  for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
}

game::InputControl* InputBridge::player(engine::Engine& eng) {
  if (!player_) player_ = eng.findObjectOfType<game::InputControl>();
  game::InputControl* p = player_.get();
  return p && p->isActiveAndEnabled() ? p : nullptr;
}

game::InputControl* InputBridge::playing(engine::Engine& eng) {
  game::InputControl* p = player(eng);
  if (!p) return nullptr;
  if (!mission_) mission_ = eng.findObjectOfType<game::MissionManager>();
  using State = game::MissionManager::MissionState;
  const game::MissionManager* m = mission_.get();
  const bool screen = m && (m->CurrentMissionState == State::Paused || m->CurrentMissionState == State::Reviving ||
                            m->CurrentMissionState == State::MissionCompleted ||
                            m->CurrentMissionState == State::MissionFailed);
  return screen ? nullptr : p;
}

engine::Bindings& InputBridge::bindings(engine::Engine& eng) {
  if (!bindings_) {
    bindings_ = &engine::Bindings::of(eng);
    bindings_->define(bindableActions(), bindingCodeName);
  }
  return *bindings_;
}

int InputBridge::keyOf(const KeyBinding& b) const {
  if (!b.bind || !bindings_) return b.key;
  const int k = bindings_->code(b.bind, engine::BindDevice::Key);
  return k >= 0 && k < SDL_NUM_SCANCODES ? k : -1;
}

bool InputBridge::held(const KeyBinding& b) const {
  const int k = keyOf(b);
  if (k >= 0 && keys_[static_cast<size_t>(k)].active()) return true;
  if (!b.bind || !bindings_) return false;
  if (padHeld(bindings_->code(b.bind, engine::BindDevice::Pad))) return true;
  if (!captured_) return false;
  const int m = bindings_->code(b.bind, engine::BindDevice::Mouse);
  return m > 0 && m < static_cast<int>(mouseButtons_.size()) && mouseButtons_[static_cast<size_t>(m)].active();
}

bool InputBridge::padHeld(int code) const {
  if (code == kPadLeftTrigger) return triggerLeft_;
  if (code == kPadRightTrigger) return triggerRight_;
  return code >= 0 && code < SDL_CONTROLLER_BUTTON_MAX && pad_[static_cast<size_t>(code)].active();
}

// The player's bindings decide what a controller control does: fire and zoom keep their own
// paths, the rest act as their key would (levels are read in frame()).
void InputBridge::padAction(int code, bool down, engine::Engine& eng) {
  const std::string id = bindings(eng).actionFor(engine::BindDevice::Pad, code);
  if (id.empty()) return;
  if (id == "zoom") {
    padZoom_ = down;
    return;
  }
  actAs(id, kFireTrigger, down, eng);
}

// A mouse button while the pointer looks: whatever action it is bound to. Fire and zoom keep
// their own paths (a held fire, the zoom level); the rest act as their key would.
void InputBridge::mouseAction(int button, bool down, engine::Engine& eng) {
  if (button <= 0 || button >= static_cast<int>(mouseButtons_.size())) return;
  Held& h = mouseButtons_[static_cast<size_t>(button)];
  h.down = down;
  if (down) h.pressed = true;
  const std::string id = bindings(eng).actionFor(engine::BindDevice::Mouse, button);
  if (id == "zoom") {
    zoomMouse_.down = down;
    if (down) zoomMouse_.pressed = true;
    return;
  }
  actAs(id, kFireMouse, down, eng);
}

void InputBridge::actAs(const std::string& id, unsigned fireSource, bool down, engine::Engine& eng) {
  for (auto& b : keyBindings()) {
    if (!b.bind || id != b.bind) continue;
    if (b.action.kind == ActionKind::Fire) setFire(static_cast<int>(fireSource), down, eng);
    else trigger(b.action, down, eng);
    return;
  }
}

void InputBridge::rumble(engine::Engine& eng) {
  const engine::Input::Rumble& r = eng.input().lastRumble();
  if (r.serial == rumbleSerial_) return;
  rumbleSerial_ = r.serial;
  if (controllers_.empty() || eng.input().style() != engine::InputStyle::Controller) return;
  const auto low = static_cast<Uint16>(std::clamp(r.strength, 0.0f, 1.0f) * 0xFFFF);
  const auto high = static_cast<Uint16>(std::clamp(r.strength * 0.6f, 0.0f, 1.0f) * 0xFFFF);
  // A controller without motors answers -1: nothing to do.
  SDL_GameControllerRumble(controllers_.front(), low, high, static_cast<Uint32>(r.seconds * 1000));
}

glm::vec2 InputBridge::toPixels(int x, int y) const {
  int ww = 1, wh = 1, dw = 1, dh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  return {static_cast<float>(x) * static_cast<float>(dw) / static_cast<float>(std::max(ww, 1)),
          static_cast<float>(y) * static_cast<float>(dh) / static_cast<float>(std::max(wh, 1))};
}

int InputBridge::fingerSlot(SDL_FingerID id, bool create) {
  for (size_t i = 0; i < fingers_.size(); ++i)
    if (fingerUsed_[i] && fingers_[i] == id) return static_cast<int>(i);
  if (!create) return -1;
  for (size_t i = 0; i < fingers_.size(); ++i)
    if (!fingerUsed_[i]) {
      fingerUsed_[i] = true;
      fingers_[i] = id;
      return static_cast<int>(i);
    }
  return -1;  // more fingers than a phone reports: the extra ones are ignored
}

void InputBridge::setFire(int source, bool down, engine::Engine& eng) {
  const unsigned before = fireSources_;
  if (down) fireSources_ |= static_cast<unsigned>(source);
  else fireSources_ &= ~static_cast<unsigned>(source);
  game::InputControl* p = player(eng);
  if (!p) return;
  if (!before && fireSources_) {
    p->object().sendMessage("vr_Fire");
    firePressedInFrame_ = true;
    fireReleaseDue_ = false;
  }
  if (before && !fireSources_) {
    // A press seen in a frame counts however short (a quick click, a touchpad tap): the weapon
    // looks once per frame, so the release waits until that frame has run.
    if (firePressedInFrame_) fireReleaseDue_ = true;
    else p->object().sendMessage("stop_VR_Fire");
  }
}

void InputBridge::trigger(const Action& a, bool down, engine::Engine& eng) {
  switch (a.kind) {
    case ActionKind::PlayerCall:
      if (down)
        if (game::InputControl* p = player(eng)) p->object().sendMessage(a.name);
      break;
    case ActionKind::EngineKey:
      break;  // a level: frame() writes it, a tap shorter than a frame included
    case ActionKind::ReleaseMouse:
      if (down) capture(!captured_ && player(eng), eng);
      break;
    case ActionKind::Fullscreen:
      if (down) {
        const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
      }
      break;
    default:
      break;  // axes and held buttons are read as levels in frame()
  }
}

void InputBridge::capture(bool on, engine::Engine& eng) {
  if (on == captured_) return;
  captured_ = on;
  SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
  lookMotion_ = {0, 0};
  if (!on) {
    setFire(kFireMouse, false, eng);
    for (auto& b : mouseButtons_) b.down = false;
    zoomMouse_.down = false;
  }
}

void InputBridge::handle(const SDL_Event& e, engine::Engine& eng) {
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        capture(false, eng);
        for (auto& k : keys_) k.down = false;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = e.type == SDL_KEYDOWN;
      const SDL_Scancode sc = e.key.keysym.scancode;
      if (sc < 0 || sc >= SDL_NUM_SCANCODES) break;
      if (down && e.key.repeat) break;
      eng.input().setStyle(engine::InputStyle::KeysAndMouse);
      // The options screen waits for a key: this one is it (Escape gives up waiting).
      if (down && bindings(eng).capturing() && bindings(eng).capturingDevice() == engine::BindDevice::Key) {
        if (sc == SDL_SCANCODE_ESCAPE) bindings(eng).cancelCapture();
        else bindings(eng).offer(engine::BindDevice::Key, sc);
        break;
      }
      keys_[sc].down = down;
      if (down) keys_[sc].pressed = true;
      if (down && sc == SDL_SCANCODE_ESCAPE) capture(false, eng);  // the pause menu needs the pointer
      for (auto& b : keyBindings()) {
        if (keyOf(b) != sc) continue;
        if (b.action.kind == ActionKind::Fire) setFire(kFireKey, down, eng);
        else trigger(b.action, down, eng);
      }
      break;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      if (captured_) {
        lookMotion_ += glm::vec2(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel));
      } else {
        mouse_ = toPixels(e.motion.x, e.motion.y);
        if (mouseFinger_)
          eng.input().setTouch(kPointerFinger, engine::TouchPhase::Moved,
                               {mouse_.x, static_cast<float>(eng.screenHeight) - mouse_.y});
      }
      break;
    case SDL_MOUSEWHEEL:
      if (e.wheel.which != SDL_TOUCH_MOUSEID && e.wheel.y != 0)
        if (game::InputControl* p = player(eng)) p->object().sendMessage("nextWeapon");
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      const bool touch = e.button.which == SDL_TOUCH_MOUSEID;
      if (!touch) eng.input().setStyle(engine::InputStyle::KeysAndMouse);
      if (!touch && down && bindings(eng).capturing() &&
          bindings(eng).capturingDevice() == engine::BindDevice::Mouse) {
        bindings(eng).offer(engine::BindDevice::Mouse, e.button.button);
        break;
      }
      if (captured_ && !touch) {
        mouseAction(e.button.button, down, eng);
        break;
      }
      // With the pointer free the right button still zooms (as its default does).
      if (e.button.button == SDL_BUTTON_RIGHT && !touch) {
        zoomMouse_.down = down;
        if (down) zoomMouse_.pressed = true;
        break;
      }
      if (e.button.button != SDL_BUTTON_LEFT) break;
      const glm::vec2 at = toPixels(e.button.x, e.button.y);
      mouse_ = at;
      mouseHeld_ = down;
      // On-screen controls (stick, fire, jump...) take the pointer as a finger, as on a phone.
      const glm::vec2 touchAt{at.x, static_cast<float>(eng.screenHeight) - at.y};
      if (down && !touch && onTouchControl(eng, touchAt)) {
        mouseFinger_ = true;
        eng.input().setTouch(kPointerFinger, engine::TouchPhase::Began, touchAt);
        break;
      }
      if (!down && mouseFinger_) {
        mouseFinger_ = false;
        eng.input().setTouch(kPointerFinger, engine::TouchPhase::Ended, touchAt);
        break;
      }
      if (down) {
        pressedControl_ = ui_.controlAt(at);
        // A press on the world (no control, no GUI button there) takes the pointer for looking.
        pressStartedOnWorld_ = !touch && pressedControl_.empty() && !ui_.guiButtonAt(at);
      } else {
        if (!pressedControl_.empty() && ui_.controlAt(at) == pressedControl_) eng.input().pressControl(pressedControl_);
        eng.input().click(at);
        if (pressStartedOnWorld_ && playing(eng) && ui_.controlAt(at).empty()) capture(true, eng);
        pressedControl_.clear();
        pressStartedOnWorld_ = false;
      }
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const int slot = fingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (slot < 0) break;
      eng.input().setStyle(engine::InputStyle::Touch);
      int dw = 1, dh = 1;
      SDL_GL_GetDrawableSize(window_, &dw, &dh);
      // Touch screens report from the top-left in fractions; the game counts from the bottom-left.
      const glm::vec2 at{e.tfinger.x * static_cast<float>(dw), (1.0f - e.tfinger.y) * static_cast<float>(dh)};
      const engine::TouchPhase phase = e.type == SDL_FINGERDOWN   ? engine::TouchPhase::Began
                                       : e.type == SDL_FINGERUP   ? engine::TouchPhase::Ended
                                                                  : engine::TouchPhase::Moved;
      eng.input().setTouch(slot, phase, at);
      if (e.type == SDL_FINGERUP) fingerUsed_[static_cast<size_t>(slot)] = false;
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) controllers_.push_back(c);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      std::erase_if(controllers_, [&](SDL_GameController* c) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) != e.cdevice.which) return false;
        SDL_GameControllerClose(c);
        return true;
      });
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      const auto b = static_cast<SDL_GameControllerButton>(e.cbutton.button);
      if (b < 0 || b >= SDL_CONTROLLER_BUTTON_MAX) break;
      eng.input().setStyle(engine::InputStyle::Controller);
      if (down && bindings(eng).capturing() && bindings(eng).capturingDevice() == engine::BindDevice::Pad) {
        bindings(eng).offer(engine::BindDevice::Pad, b);
        break;
      }
      pad_[static_cast<size_t>(b)].down = down;
      if (down) pad_[static_cast<size_t>(b)].pressed = true;
      padAction(b, down, eng);
      for (auto& pb : padBindings())  // the fixed ones (Back)
        if (!pb.bind && pb.button == b) trigger(pb.action, down, eng);
      break;
    }
    default:
      break;
  }
}

bool InputBridge::onTouchControl(engine::Engine& eng, glm::vec2 at) {
  touchControls_.clear();
  eng.findObjectsOfType<kits::joystick::TouchControl>(touchControls_);
  return std::any_of(touchControls_.begin(), touchControls_.end(), [&](kits::joystick::TouchControl* c) {
    return c->isActiveAndEnabled() && c->pixelArea().contains(at);
  });
}

void InputBridge::look(engine::Engine& eng) {
  game::InputControl* p = playing(eng);
  if (!p) {
    // The mission is over, or a screen of buttons is up (the revive screen comes while the
    // pointer looks): the pointer is needed again.
    if (captured_) capture(false, eng);
    lookMotion_ = {0, 0};
    return;
  }
  glm::vec2 look{0};
  bool driving = false;
  if (captured_) {
    // Every count of relative motion, as many look units as a finger's pixels; up looks up.
    look += glm::vec2(lookMotion_.x * p->HorizontalSensitivity * p->optionLookX,
                      -lookMotion_.y * p->VerticalSensitivity * p->optionLookY);
    driving = true;
  }
  lookMotion_ = {0, 0};
  const glm::vec2 s = p->lookInput;  // the stick after the player's dead zone
  const float m = std::min(1.0f, std::sqrt(s.x * s.x + s.y * s.y));
  if (m > 0) {
    const float dt = eng.time.unscaledDeltaTime > 0 ? eng.time.unscaledDeltaTime : eng.frameTime();
    stickFullFor_ = m >= kStickFull ? stickFullFor_ + dt : 0;
    const float boost = 1 + (kStickBoost - 1) * std::min(1.0f, stickFullFor_ / kStickBoostTime);
    glm::vec2 rate = s / m * (m * m) * kStickLookSpeed * boost * p->optionControllerLook;
    if (p->optionLookY < 0) rate.y = -rate.y;  // the player's invert holds for the stick too
    look += rate * dt;
    driving = true;
  } else {
    stickFullFor_ = 0;
  }
  // Written before the frame: the input mapping keeps it unless a finger looks or controls are locked.
  if (driving || lookWritten_) {
    p->lookX = look.x;
    p->lookY = look.y;
  }
  lookWritten_ = driving;
}

void InputBridge::frame(engine::Engine& eng) {
  engine::Input& in = eng.input();
  kits::joystick::VirtualInput& joy = kits::joystick::VirtualInput::of(eng);
  SDL_GameController* pad = controllers_.empty() ? nullptr : controllers_.front();

  bindings(eng);
  float right = 0, forward = 0;
  for (auto& b : keyBindings()) {
    if (!held(b)) continue;
    if (b.action.kind == ActionKind::MoveRight) right += b.action.value;
    if (b.action.kind == ActionKind::MoveForward) forward += b.action.value;
  }
  // Only changes are written: on-screen controls and input scripts set the same names.
  if (written("Horizontal", std::clamp(right, -1.0f, 1.0f))) joy.setAxis("Horizontal", std::clamp(right, -1.0f, 1.0f));
  if (written("Vertical", std::clamp(forward, -1.0f, 1.0f))) joy.setAxis("Vertical", std::clamp(forward, -1.0f, 1.0f));

  // The triggers count as controls of their own: pulled past half way.
  for (auto [axisId, code, state] : {std::tuple{SDL_CONTROLLER_AXIS_TRIGGERLEFT, kPadLeftTrigger, &triggerLeft_},
                                     std::tuple{SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kPadRightTrigger, &triggerRight_}}) {
    const bool pulled = pad && stick(pad, axisId) > kTriggerOn;
    if (pulled == *state) continue;
    *state = pulled;
    eng.input().setStyle(engine::InputStyle::Controller);
    if (pulled && bindings(eng).capturing() && bindings(eng).capturingDevice() == engine::BindDevice::Pad) {
      bindings(eng).offer(engine::BindDevice::Pad, code);
      continue;
    }
    padAction(code, pulled, eng);
  }

  for (auto& name : buttonNames_) {
    bool held = false;
    for (auto& b : keyBindings())
      held |= b.action.kind == ActionKind::VirtualButton && name == b.action.name && this->held(b);
    for (auto& b : padBindings())
      held |= !b.bind && b.action.kind == ActionKind::VirtualButton && name == b.action.name &&
              pad_[static_cast<size_t>(b.button)].active();
    if (name == kLeftTrigger.name) held |= zoomMouse_.active() || padZoom_;
    if (written(name, held ? 1.0f : 0.0f)) joy.setButton(name, held);
  }
  for (auto& key : engineKeys_) {
    bool held = false;
    for (auto& b : keyBindings())
      held |= b.action.kind == ActionKind::EngineKey && key == b.action.name && this->held(b);
    for (auto& b : padBindings())
      held |= !b.bind && b.action.kind == ActionKind::EngineKey && key == b.action.name &&
              pad_[static_cast<size_t>(b.button)].active();
    if (written(key, held ? 1.0f : 0.0f)) in.setKey(key, held);
  }

  // Controller sticks: up on a stick is negative in SDL, positive for the game.
  auto axis = [&](const char* name, float v) {
    if (written(name, v)) in.setAxis(name, v);
  };
  axis("Joystick Move X", pad ? stick(pad, SDL_CONTROLLER_AXIS_LEFTX) : 0);
  axis("Joystick Move Y", pad ? -stick(pad, SDL_CONTROLLER_AXIS_LEFTY) : 0);
  axis("Joystick Look X", pad ? stick(pad, SDL_CONTROLLER_AXIS_RIGHTX) : 0);
  axis("Joystick Look Y", pad ? -stick(pad, SDL_CONTROLLER_AXIS_RIGHTY) : 0);
  auto padHeld = [&](SDL_GameControllerButton b) {
    return pad_[static_cast<size_t>(b)].active() ? 1.0f : 0.0f;
  };
  axis("Xbox Dpad X", padHeld(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) - padHeld(SDL_CONTROLLER_BUTTON_DPAD_LEFT));
  axis("Xbox Dpad Y", padHeld(SDL_CONTROLLER_BUTTON_DPAD_UP) - padHeld(SDL_CONTROLLER_BUTTON_DPAD_DOWN));

  in.setMouse(mouse_, mouseHeld_);
  look(eng);
  rumble(eng);
}

bool InputBridge::written(const std::string& name, float value) {
  for (auto& [n, v] : last_)
    if (n == name) {
      if (v == value) return false;
      v = value;
      return true;
    }
  last_.emplace_back(name, value);
  return value != 0;  // nothing was written before: 0 is what the engine already has
}

void InputBridge::afterFrame() {
  if (fireReleaseDue_ && !fireSources_)
    if (game::InputControl* p = player_.get()) p->object().sendMessage("stop_VR_Fire");
  fireReleaseDue_ = false;
  firePressedInFrame_ = false;
  for (auto& k : keys_) k.pressed = false;
  for (auto& b : pad_) b.pressed = false;
  for (auto& b : mouseButtons_) b.pressed = false;
  zoomMouse_.pressed = false;
}

}  // namespace outpost::desktop
