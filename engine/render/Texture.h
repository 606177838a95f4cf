// A picture (or a render texture a camera draws into) by name, with its size in pixels. Scene
// files give the name alone ("RadarEnemy") or the name and the size ({name: RadarEnemy,
// size: [32, 32]}). Headless runs know only the size the scene gives; the desktop window takes
// it from the picture file when the scene gives none.
#pragma once

#include "engine/scene/FieldCodec.h"

#include <string>

namespace engine {

struct Texture {
  std::string name;  // "" : no texture
  int width = 0;     // pixels
  int height = 0;

  explicit operator bool() const { return !name.empty(); }
  static FieldCodec sceneCodec();
};

}  // namespace engine
