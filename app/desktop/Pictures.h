// The game's pictures, made in code: it ships no image files, so a picture name (a sprite, a
// GUI texture, a radar icon) becomes a small generated texture whose look follows the words in
// the name (a bar, a glow, a radar background, a fade, a button...), or a coloured plate with
// the name's initial when the name says nothing about its look. Cameras' render textures are
// found by name here too.
#pragma once

#include "app/desktop/Gl.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace outpost::desktop {

// Words drawn over a picture, so that buttons and plates read as what they are ("Play",
// "Weapon Store", "Knife") although the game has no artwork.
struct Caption {
  enum class Place { None, Centre, Top, Page };  // Page: the controls, as the info panel shows them
  Place place = Place::None;
  std::string text;
};

// The caption a picture name gets: its words without the words that only say what kind of
// picture it is ("PlayButton" reads "Play", "SettingsFrame" titles its panel "Settings").
[[nodiscard]] Caption captionFor(std::string_view name);

struct Picture {
  GLuint texture = 0;    // 0: no picture (an empty name)
  bool flipped = false;  // rows bottom-up (a render texture)
  Caption caption;
  // The middle part of the picture its drawing covers, as fractions of its width and height.
  // Below 1 (a gun) the drawing keeps its proportions in whatever rectangle shows it.
  glm::vec2 content{1, 1};
  // The part of the picture's side at each edge drawn at its own proportions however wide or
  // tall the rectangle (a button's rounded corners and rim); 0: the whole picture stretches.
  float border = 0;
};

// The pixels of a generated picture: size x size RGBA, top row first.
[[nodiscard]] std::vector<std::uint8_t> paintPicture(std::string_view name, int size);
// What Picture::content is for the picture of this name.
[[nodiscard]] glm::vec2 pictureContent(std::string_view name);

// Where a picture is drawn in the rectangle from `a` to `b` (any corners): the whole rectangle,
// or for a drawing that keeps its proportions its content as large as fits, in the middle, with
// the texture coordinates of that content (u0, v0 at a).
struct PicturePlace {
  glm::vec2 a, b, uv0, uv1;
};
[[nodiscard]] PicturePlace placePicture(glm::vec2 content, glm::vec2 a, glm::vec2 b);

// What Picture::border is for the picture of this name.
[[nodiscard]] float pictureBorder(std::string_view name);
// The nine pieces a picture with a border is drawn in over the rectangle from `a` (top-left) to
// `b`: its corners square, as large as on a square of the rectangle's shorter side, its edges
// stretched along and its middle both ways. Row by row from the top-left.
[[nodiscard]] std::array<PicturePlace, 9> slicePicture(float border, glm::vec2 a, glm::vec2 b);

class Pictures {
 public:
  Pictures() = default;
  ~Pictures();
  Pictures(const Pictures&) = delete;
  Pictures& operator=(const Pictures&) = delete;

  // Made on first use; the same name always gives the same picture.
  // The reference stays good while this lives (entries never move).
  const Picture& get(std::string_view name);
  void setRenderTexture(const std::string& name, GLuint texture);

 private:
  struct Entry {
    std::string name;
    Picture picture;
    bool owned = true;
  };
  std::deque<Entry> entries_;
};

}  // namespace outpost::desktop
