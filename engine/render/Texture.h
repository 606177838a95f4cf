// A picture (or a render texture a camera draws into) by name, with its size in pixels. Scene
// files give the name alone ("RadarEnemy") or the name and the size ({name: RadarEnemy,
// size: [32, 32]}). The size is only what the scene gives: the pictures are made in code at
// whatever size they are drawn, so a name alone has no size of its own.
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

// A texture drawn at its own pixel size (a radar icon, a compass): the game logic sizes it from
// width and height, which the pictures (made in code, at any size) cannot give, so a scene
// gives the size; a named icon without one loads with a warning, as it would draw 0 x 0.
struct IconTexture : Texture {
  static FieldCodec sceneCodec();
};

}  // namespace engine
