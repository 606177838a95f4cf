// What a struck or trodden object is made of, for the kit's sounds: "flesh" for bodies (tag
// "Flesh"), else a word of its name or its first material ("metal", "wood", "concrete", "dirt"),
// else `fallback`. Sounds are chosen by these words (a footstep on metal rings).
#pragma once

#include <string>
#include <string_view>

namespace engine {
class SceneObject;
}

namespace kits::fps {

[[nodiscard]] std::string surfaceOf(const engine::SceneObject& object, std::string_view fallback);
// The surface's word for a name or material alone ("" when none fits).
[[nodiscard]] std::string_view surfaceWord(std::string_view name);

}  // namespace kits::fps
