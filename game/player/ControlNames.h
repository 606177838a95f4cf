// On-screen words that name the player's controls: "{reload}" in a text becomes the key (or the
// controller button) the reload is bound to now, so that hints follow the player's bindings.
#pragma once

#include "engine/input/Bindings.h"

#include <string>
#include <string_view>

namespace engine {
class Engine;
}

namespace game {

// `text` with every "{action}" replaced by the name of what `device` has bound to it; without
// bindings (headless runs) the window's defaults are named.
[[nodiscard]] std::string withControlNames(engine::Engine& engine, std::string_view text, engine::BindDevice device);
// The same for the controls in use now (a controller's buttons, else keys).
[[nodiscard]] std::string withControlNames(engine::Engine& engine, std::string_view text);
// The same written over `out`: a hint kept in one string allocates nothing frame after frame.
void writeControlNames(std::string& out, engine::Engine& engine, std::string_view text);

}  // namespace game
