// Input as the game reads it: keys (Escape is the phone's back key), named axes with
// smoothing, named buttons, raw touches, the pointer, and presses of UI controls. Devices (the
// desktop window) and the headless input script set it; the game only reads it.
#pragma once

#include "engine/scene/Name.h"

#include <unordered_map>

#include <glm/glm.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;
class ConfigFile;
struct InputVerb;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// The kind of device the player last used, so that on-screen help names the right controls.
enum class InputStyle { Touch, KeysAndMouse, Controller };

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  glm::vec2 position{0};       // screen pixels, from the bottom-left corner as touch screens report
  glm::vec2 deltaPosition{0};  // since the previous frame
};

// How a named axis follows its device value (as game input settings usually have).
struct AxisSettings {
  float sensitivity = 1000;  // units per second towards the device value; >= 1000 follows at once
  float gravity = 1000;      // units per second back to 0 when the device value is 0
  float dead = 0.001f;       // device values smaller than this count as 0
  bool snap = true;          // jump to 0 when the device value turns to the other side
};

class Input {
 public:
  explicit Input(Engine& engine);

  // ---- what the game reads
  [[nodiscard]] bool getKey(std::string_view key) const;
  [[nodiscard]] bool getKeyDown(std::string_view key) const;
  [[nodiscard]] bool getKeyUp(std::string_view key) const;
  [[nodiscard]] float getAxis(std::string_view axis) const;
  [[nodiscard]] float getAxisRaw(std::string_view axis) const;
  [[nodiscard]] bool getButton(std::string_view button) const;
  [[nodiscard]] bool getButtonDown(std::string_view button) const;
  [[nodiscard]] bool getButtonUp(std::string_view button) const;
  // The same by interned name: per-frame readers resolve their names once.
  [[nodiscard]] float getAxis(NameId axis) const;
  [[nodiscard]] float getAxisRaw(NameId axis) const;
  [[nodiscard]] bool getButton(NameId button) const;
  [[nodiscard]] bool getButtonDown(NameId button) const;
  [[nodiscard]] bool getButtonUp(NameId button) const;
  [[nodiscard]] const std::vector<Touch>& touches() const { return touches_; }
  [[nodiscard]] int touchCount() const { return static_cast<int>(touches_.size()); }
  [[nodiscard]] glm::vec2 mousePosition() const { return mouse_; }  // screen pixels from the top-left
  [[nodiscard]] bool mouseButton() const { return mouseHeld_; }
  [[nodiscard]] bool mouseButtonDown() const { return mouseDown_; }
  [[nodiscard]] bool mouseButtonUp() const { return mouseUp_; }
  // What the player plays with now: touch until a device says otherwise (the game is a phone's).
  [[nodiscard]] InputStyle style() const { return style_; }

  // ---- what devices and scripts set (takes effect at the next frame's input step)
  void setKey(std::string_view key, bool down);
  // The key goes down at the next input step and up again at the end of that frame (a tap).
  void tapKey(std::string_view key);
  // A controller's rumble: `strength` 0..1 for `seconds`. Devices that have it play the latest
  // request (serial counts the requests); elsewhere it is only recorded.
  struct Rumble {
    float strength = 0;
    float seconds = 0;
    int serial = 0;
  };
  void rumble(float strength, float seconds) { rumble_ = {strength, seconds, rumble_.serial + 1}; }
  [[nodiscard]] const Rumble& lastRumble() const { return rumble_; }
  // Devices say which kind they are when the player uses them (the desktop window, scripts).
  void setStyle(InputStyle style) { style_ = style; }
  void setAxis(std::string_view axis, float deviceValue);
  void configureAxis(std::string_view axis, AxisSettings settings);
  [[nodiscard]] AxisSettings axisSettings(std::string_view axis) const;
  // The input settings: one section per axis name with sensitivity, gravity, dead and snap
  // (any may be left out). The engine applies "config/input.yaml" of its assets when it starts.
  // Each bad value is one log line and keeps that setting as it was; returns the faults.
  std::vector<std::string> applyAxisSettings(const ConfigFile& file);
  void setButton(std::string_view button, bool down);
  void setTouch(int fingerId, TouchPhase phase, glm::vec2 position);
  void setMouse(glm::vec2 position, bool held);
  // A press of the UI control at an object path (a tap on a button).
  void pressControl(std::string path);
  // A click at a screen point (top-left origin): presses GUI buttons there.
  void click(glm::vec2 position);
  [[nodiscard]] const std::vector<glm::vec2>& clicks() const { return clicks_; }

  // Frame steps.
  void beginFrame();
  void endFrame();

  // The headless script: events by frame. Returns "" or "file:line: what is wrong".
  std::string loadScript(const std::string& path);
  std::string loadScriptText(const std::string& text, const std::string& file);
  // More events after those already read, for a player that writes its script as it plays (the
  // monkey run); frames count on from the last event. Events already run are dropped.
  std::string appendScriptText(const std::string& text, const std::string& file);

 private:
  struct Key {
    NameId id;
    bool held = false, down = false, up = false, next = false;
  };
  struct Axis {
    NameId id;
    float device = 0, value = 0, nextDevice = 0;
    AxisSettings settings;
  };
  struct NamedButton {
    NameId id;
    bool held = false, down = false, up = false, next = false;
  };
  struct PendingTouch {
    int finger;
    TouchPhase phase;
    glm::vec2 position;
  };
  struct ScriptEvent {
    int frame;
    const InputVerb* verb;  // in the table of verbs, which only grows
    std::vector<std::string> words;
    int line;
  };

  Key* key(NameId id, bool create);
  const Key* key(std::string_view name) const;
  Axis* axis(NameId id, bool create);
  const Axis* axis(std::string_view name) const;
  const Axis* axis(NameId id) const;
  NamedButton* button(NameId id, bool create);
  const NamedButton* button(std::string_view name) const;
  const NamedButton* button(NameId id) const;
  void runScript();
  std::string parseScript(const std::string& text, const std::string& file, int firstFrame,
                          std::vector<ScriptEvent>& events) const;

  Engine& engine_;
  struct NameHash {
    size_t operator()(NameId id) const { return std::hash<uint32_t>()(id.value); }
  };
  // Where each name sits in its list: a script may name a million keys.
  using NameIndex = std::unordered_map<NameId, size_t, NameHash>;
  template <class T>
  static T* entry(std::vector<T>& list, NameIndex& index, NameId id, bool create) {
    if (auto it = index.find(id); it != index.end()) return &list[it->second];
    if (!create) return nullptr;
    index.emplace(id, list.size());
    T made{};
    made.id = id;
    list.push_back(made);
    return &list.back();
  }
  template <class T>
  static const T* entry(const std::vector<T>& list, const NameIndex& index, NameId id) {
    const auto it = index.find(id);
    return it == index.end() ? nullptr : &list[it->second];
  }

  std::vector<Key> keys_;
  std::vector<Axis> axes_;
  std::vector<NamedButton> buttons_;
  NameIndex keyIndex_, axisIndex_, buttonIndex_;
  std::vector<Touch> touches_;
  std::vector<PendingTouch> pendingTouches_;
  std::vector<std::string> presses_;
  std::vector<std::string> pressing_;
  std::vector<glm::vec2> pendingClicks_, clicks_;
  glm::vec2 mouse_{0}, nextMouse_{0};
  bool mouseHeld_ = false, mouseDown_ = false, mouseUp_ = false, nextMouseHeld_ = false;
  InputStyle style_ = InputStyle::Touch;
  Rumble rumble_;
  std::vector<ScriptEvent> script_;
  size_t scriptPos_ = 0;
  std::vector<std::string> tapsToRelease_;
};

// One verb of the input script, described once: its name, how many words follow it, how those
// words are checked when the script is read, and what the event does when its frame comes. The
// engine's own verbs and those kits and programs add (the joystick kit's virtual axes, scene
// jumps) live in the same table, so a verb that parses always acts.
using ScriptVerb = std::function<void(Engine&, const std::vector<std::string>& words)>;
struct InputVerb {
  std::string name;
  int words = 0;  // the words after the verb; -1 any number (the check decides)
  // "" when the words will do, else what is wrong (the script is refused with it). Null: any.
  std::function<std::string(const std::vector<std::string>& words)> check;
  ScriptVerb act;
};
// Adds a verb; a name already in the table (an engine verb) is one log line and kept as it was.
void registerInputVerb(InputVerb verb);
void registerInputVerb(std::string verb, int words, ScriptVerb act);

}  // namespace engine
