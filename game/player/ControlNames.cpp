/*
 * Expands action names in braces into the names of keys or pad buttons. The public functions share
 * one writer and differ in who picks the device and whether the result goes into a new string or
 * an existing one. For each name the writer tries the current bindings, then the built-in
 * defaults, then the bare id.
 */
#include "game/player/ControlNames.h"

#include "engine/input/Input.h"
#include "engine/scene/Engine.h"

namespace game {
namespace {

// What the desktop window binds by default, for runs without its table.
struct DefaultName {
  std::string_view action, key, pad;
};
// A "-" is not empty, so it is printed as it stands: {forward} falling back for a pad shows "-".
constexpr DefaultName kDefaults[] = {{"forward", "W", "-"}, {"left", "A", "-"},   {"back", "S", "-"},
                                     {"right", "D", "-"},   {"next", "Q", "Y"},   {"reload", "R", "X"},
                                     {"fire", "Return", "-"}, {"jump", "Space", "A"}};

void writeControlNames(std::string& out, engine::Engine& eng, std::string_view text, engine::BindDevice device) {
  const engine::Bindings& b = engine::Bindings::of(eng);
  // The output is cleared before text is read, so text must not point into out.
  out.clear();
  size_t i = 0;
  while (i < text.size()) {
    const size_t open = text.find('{', i), close = open == std::string_view::npos ? open : text.find('}', open);
    // A brace that is never closed ends the search, and the rest is copied unchanged, brace
    // included.
    if (close == std::string_view::npos) {
      out += text.substr(i);
      break;
    }
    out += text.substr(i, open - i);
    const std::string_view id = text.substr(open + 1, close - open - 1);
    std::string name;
    for (const engine::BindableAction& a : b.actions())
      if (a.id == id) name = b.codeName(device, b.code(id, device));
    if (name.empty())
      for (const DefaultName& d : kDefaults)
        if (d.action == id) name = std::string(device == engine::BindDevice::Pad ? d.pad : d.key);
    // An id found in neither table loses its braces but stays readable: {xyz} prints xyz.
    if (name.empty()) out += id;
    else out += name;
    i = close + 1;
  }
}

engine::BindDevice deviceInUse(engine::Engine& eng) {
  return eng.input().style() == engine::InputStyle::Controller ? engine::BindDevice::Pad : engine::BindDevice::Key;
}

}  // namespace

std::string withControlNames(engine::Engine& eng, std::string_view text, engine::BindDevice device) {
  std::string out;
  writeControlNames(out, eng, text, device);
  return out;
}

std::string withControlNames(engine::Engine& eng, std::string_view text) {
  return withControlNames(eng, text, deviceInUse(eng));
}

void writeControlNames(std::string& out, engine::Engine& eng, std::string_view text) {
  writeControlNames(out, eng, text, deviceInUse(eng));
}

}  // namespace game
