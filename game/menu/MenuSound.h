// Click sounds of the menu screens that play at the listener rather than on a source.
#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace game {

// Plays `clip` once at the main camera's position while "GameSound" reads 1 (at the origin if
// the scene has no main camera).
void playAtMainCamera(engine::Engine& engine, const std::string& clip);

}  // namespace game
