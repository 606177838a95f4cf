// Which key, mouse button and controller button does each of the player's actions: a table the
// device layer (the desktop window) defines with its own codes and defaults, the stored settings
// overriding each entry ("Bind_<action>_Key", "_Mouse", "_Pad": the code + 1; -1 unbound; never
// written: the default). The options screen lists it, changes an entry by catching the next
// press of that device (capture), or puts the defaults back. Headless runs define nothing.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

enum class BindDevice { Key = 0, Mouse = 1, Pad = 2 };
inline constexpr int kNoBinding = -1;

struct BindableAction {
  std::string id;       // stable: part of the stored key
  std::string label;    // what the options screen calls it
  int defaults[3] = {kNoBinding, kNoBinding, kNoBinding};  // by BindDevice
};

class Bindings {
 public:
  explicit Bindings(Engine&) {}
  static Bindings& of(Engine& engine);

  // The device layer's table and how its codes read ("Space", "Left button", "A").
  void define(std::vector<BindableAction> actions, std::function<std::string(BindDevice, int)> codeName);
  [[nodiscard]] const std::vector<BindableAction>& actions() const { return actions_; }

  // The code bound now (kNoBinding when none).
  [[nodiscard]] int code(std::string_view action, BindDevice device) const;
  // The action bound to a code, or "" (the first in the table when several share it).
  [[nodiscard]] std::string actionFor(BindDevice device, int code) const;
  // Binds; an action that had this code on the same device loses it (one code, one action).
  void bind(std::string_view action, BindDevice device, int code);
  void resetAll();
  [[nodiscard]] std::string codeName(BindDevice device, int code) const;
  [[nodiscard]] static std::string storedKey(std::string_view action, BindDevice device);

  // ---- catching the next press for an entry
  void capture(std::string_view action, BindDevice device);
  void cancelCapture() { capturing_.clear(); }
  [[nodiscard]] bool capturing() const { return !capturing_.empty(); }
  [[nodiscard]] const std::string& capturingAction() const { return capturing_; }
  [[nodiscard]] BindDevice capturingDevice() const { return captureDevice_; }
  // A device offers each press; true if it was taken for the entry being caught (the press then
  // does nothing else). A press of another device does not count.
  bool offer(BindDevice device, int code);

 private:
  [[nodiscard]] const BindableAction* find(std::string_view id) const;
  std::vector<BindableAction> actions_;
  std::function<std::string(BindDevice, int)> name_;
  std::string capturing_;
  BindDevice captureDevice_ = BindDevice::Key;
  mutable std::string lookup_;  // code()'s stored key (storedKey's value)
};

}  // namespace engine
