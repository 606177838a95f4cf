// The game's pictures, made in code: it ships no image files, so a picture name (a sprite, a
// GUI texture, a radar icon) becomes a small generated texture whose look follows the words in
// the name (a bar, a glow, a radar background, a fade, a button...), or a coloured plate with
// the name's initial when the name says nothing about its look. Cameras' render textures are
// found by name here too.
#pragma once

#include "app/desktop/Gl.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace outpost::desktop {

struct Picture {
  GLuint texture = 0;   // 0: no picture (an empty name)
  bool glyph = false;   // draw the name's initial over it
  bool flipped = false; // rows bottom-up (a render texture)
  std::string initial;  // the glyph text
};

// The pixels of a generated picture: size x size RGBA, top row first.
[[nodiscard]] std::vector<std::uint8_t> paintPicture(std::string_view name, int size, bool& glyph);

class Pictures {
 public:
  Pictures() = default;
  ~Pictures();
  Pictures(const Pictures&) = delete;
  Pictures& operator=(const Pictures&) = delete;

  // Made on first use; the same name always gives the same picture.
  Picture get(std::string_view name);
  void setRenderTexture(const std::string& name, GLuint texture);

 private:
  struct Entry {
    std::string name;
    Picture picture;
    bool owned = true;
  };
  std::vector<Entry> entries_;
};

}  // namespace outpost::desktop
