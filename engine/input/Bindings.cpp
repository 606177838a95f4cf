/*
 * Maps actions to device codes by laying stored overrides over a table of defaults. Lookups ask
 * the settings each time, so a change takes effect at once. bind writes the overrides, and capture
 * followed by offer leads to the same bind with the code of the next press.
 */
#include "engine/input/Bindings.h"

#include "engine/core/Settings.h"
#include "engine/scene/Engine.h"

namespace engine {
namespace {
// Indexed by BindDevice and part of the stored keys: another word or order would lose the players'
// bindings.
constexpr const char* kDeviceWord[] = {"Key", "Mouse", "Pad"};
}

Bindings& Bindings::of(Engine& engine) { return engine.service<Bindings>(); }

void Bindings::define(std::vector<BindableAction> actions, std::function<std::string(BindDevice, int)> codeName) {
  actions_ = std::move(actions);
  name_ = std::move(codeName);
}

std::string Bindings::storedKey(std::string_view action, BindDevice device) {
  return "Bind_" + std::string(action) + "_" + kDeviceWord[static_cast<int>(device)];
}

const BindableAction* Bindings::find(std::string_view id) const {
  for (const BindableAction& a : actions_)
    if (a.id == id) return &a;
  return nullptr;
}

int Bindings::code(std::string_view action, BindDevice device) const {
  const BindableAction* a = find(action);
  if (!a) return kNoBinding;
  // The window reads every control's codes every frame: the key is built in a string kept for
  // it, which allocates nothing once it has grown to the longest key.
  lookup_.assign("Bind_").append(action).append("_").append(kDeviceWord[static_cast<int>(device)]);
  const int stored = settings().getInt(lookup_, 0);
  // Stored values are shifted by one so that 0 can mean "default": code 0 is stored as 1, code 32
  // as 33.
  if (stored == 0) return a->defaults[static_cast<int>(device)];
  return stored < 0 ? kNoBinding : stored - 1;
}

std::string Bindings::actionFor(BindDevice device, int c) const {
  // Without this, the first action with no binding on the device would match.
  if (c == kNoBinding) return "";
  for (const BindableAction& a : actions_)
    if (code(a.id, device) == c) return a.id;
  return "";
}

void Bindings::bind(std::string_view action, BindDevice device, int c) {
  if (!find(action)) return;
  // The loser gets -1, not 0, because 0 would bring back its default, which may be this very code.
  if (c != kNoBinding)
    for (const BindableAction& other : actions_)
      if (other.id != action && code(other.id, device) == c) settings().setInt(storedKey(other.id, device), -1);
  const BindableAction* a = find(action);
  // The default is stored as "never chosen", so that a later change of defaults reaches it.
  settings().setInt(storedKey(action, device), c == a->defaults[static_cast<int>(device)] ? 0 : c < 0 ? -1 : c + 1);
}

void Bindings::resetAll() {
  for (const BindableAction& a : actions_)
    for (BindDevice d : {BindDevice::Key, BindDevice::Mouse, BindDevice::Pad}) settings().setInt(storedKey(a.id, d), 0);
}

std::string Bindings::codeName(BindDevice device, int c) const {
  if (c == kNoBinding) return "-";
  return name_ ? name_(device, c) : std::to_string(c);
}

void Bindings::capture(std::string_view action, BindDevice device) {
  if (!find(action)) return;
  capturing_ = std::string(action);
  captureDevice_ = device;
}

bool Bindings::offer(BindDevice device, int c) {
  if (capturing_.empty() || device != captureDevice_) return false;
  // bind receives a view of `capturing_`, so the string is cleared only afterwards.
  bind(capturing_, device, c);
  capturing_.clear();
  return true;
}

}  // namespace engine
