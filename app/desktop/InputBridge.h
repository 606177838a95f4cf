// Devices into the engine's input, once per frame before the game steps: keyboard and mouse,
// game controllers (SDL's standard mapping) and touch screens. Movement and buttons go through
// the joystick kit's virtual input by name, as the on-screen controls would; fire, crouch and
// next weapon are the player's input operations the HUD controls call; the captured mouse and
// the controller's right stick look straight through the player's look values (every count of
// the mouse, the stick at a speed that grows while it is held over); clicks press UI controls
// and GUI buttons.
#pragma once

#include "app/desktop/Controls.h"
#include "engine/scene/Handle.h"

#include <SDL_events.h>
#include <SDL_gamecontroller.h>
#include <SDL_video.h>

#include <glm/glm.hpp>

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Bindings;
class Engine;
}
namespace game {
class InputControl;
class MissionManager;
}
namespace kits::joystick {
class TouchControl;
}

namespace outpost::desktop {

class UiPainter;

class InputBridge {
 public:
  InputBridge(SDL_Window* window, UiPainter& ui);
  ~InputBridge();
  InputBridge(const InputBridge&) = delete;
  InputBridge& operator=(const InputBridge&) = delete;

  // One device event (between frames).
  void handle(const SDL_Event& e, engine::Engine& eng);
  // The held state of everything, written into the engine for the coming frame.
  void frame(engine::Engine& eng);
  // Once the frame has run: presses that came and went inside it are over.
  void afterFrame();

  [[nodiscard]] bool quitRequested() const { return quit_; }
  [[nodiscard]] bool mouseCaptured() const { return captured_; }

 private:
  struct Held {
    bool down = false;     // held now
    bool pressed = false;  // went down since the last frame (a tap shorter than a frame counts)
    [[nodiscard]] bool active() const { return down || pressed; }
  };

  game::InputControl* player(engine::Engine& eng);
  // The player, while no mission screen with buttons (pause, revive, completion, failure) is up:
  // only then does the pointer belong to the view.
  game::InputControl* playing(engine::Engine& eng);
  // The player's bindings (defined with this window's table the first time they are asked for).
  engine::Bindings& bindings(engine::Engine& eng);
  [[nodiscard]] int keyOf(const KeyBinding& b) const;  // the key it answers to now, or -1
  [[nodiscard]] bool held(const KeyBinding& b) const;  // by its key or a mouse button bound to its action
  void mouseAction(int button, bool down, engine::Engine& eng);  // a bound mouse button, pointer captured
  // A controller button or trigger (kPadLeftTrigger...) going down or up: its bound action.
  void padAction(int code, bool down, engine::Engine& eng);
  [[nodiscard]] bool padHeld(int code) const;
  // What the action `id` does when another device's control bound to it goes down or up, as its
  // key would; fire holds under `fireSource`.
  void actAs(const std::string& id, unsigned fireSource, bool down, engine::Engine& eng);
  void rumble(engine::Engine& eng);
  void trigger(const Action& a, bool down, engine::Engine& eng);  // edges of keys and buttons
  void setFire(int source, bool down, engine::Engine& eng);
  void capture(bool on, engine::Engine& eng);
  void look(engine::Engine& eng);
  bool onTouchControl(engine::Engine& eng, glm::vec2 bottomLeftPixels);
  [[nodiscard]] glm::vec2 toPixels(int x, int y) const;  // window points -> drawable pixels
  int fingerSlot(SDL_FingerID id, bool create);
  // True when `value` differs from what this bridge last wrote under `name` (and records it).
  bool written(const std::string& name, float value);

  SDL_Window* window_;
  UiPainter& ui_;
  bool quit_ = false;

  std::array<Held, SDL_NUM_SCANCODES> keys_{};
  std::array<Held, SDL_CONTROLLER_BUTTON_MAX> pad_{};
  std::vector<SDL_GameController*> controllers_;
  std::vector<kits::joystick::TouchControl*> touchControls_;
  std::vector<std::string> buttonNames_;  // every joystick-kit button a device may hold
  std::vector<std::string> engineKeys_;   // engine keys a device may hold
  std::vector<std::pair<std::string, float>> last_;  // what was last written, by name
  Held zoomMouse_;
  std::array<Held, 8> mouseButtons_{};  // by SDL button number, while the pointer is captured
  engine::Bindings* bindings_ = nullptr;
  int rumbleSerial_ = 0;
  bool triggerLeft_ = false, triggerRight_ = false;  // pulled past half way
  bool padZoom_ = false;                              // a controller control bound to zoom is held
  unsigned fireSources_ = 0;  // bit per source holding fire (mouse, key, controller)

  engine::Ref<game::InputControl> player_;
  engine::Ref<game::MissionManager> mission_;
  bool captured_ = false;
  glm::vec2 lookMotion_{0};  // mouse travel since the last frame, counts
  bool lookWritten_ = false;  // the last frame's look came from here (cleared once it stops)
  float stickFullFor_ = 0;    // seconds the look stick has been pushed nearly all the way
  bool firePressedInFrame_ = false;  // fire went on since the last frame
  bool fireReleaseDue_ = false;      // and off again: the release waits until the frame has run

  glm::vec2 mouse_{0};
  bool mouseHeld_ = false;
  std::string pressedControl_;  // UI control under the pointer when it went down
  bool pressStartedOnWorld_ = false;
  bool mouseFinger_ = false;  // the pointer holds an on-screen control as a finger would

  std::array<SDL_FingerID, 10> fingers_{};
  std::array<bool, 10> fingerUsed_{};
};

}  // namespace outpost::desktop
