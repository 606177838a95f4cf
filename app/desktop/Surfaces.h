// The world's surfaces, painted in code from a seed: grass, a dirt road, sand, concrete, brick,
// corrugated metal, wood planks, camouflage cloth, skin, weathered rock and sacking. Each is a tileable full-colour
// picture; the renderer keeps them as one mip-mapped texture array and maps them onto shapes by
// their metres, so a texel is the same size on a crate as on a wall.
#pragma once

#include "app/desktop/Gl.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace outpost::desktop {

enum class Surface : std::uint8_t { None, Grass, Dirt, Sand, Concrete, Brick, Metal, Wood, Camo, Skin, Rock, Burlap, Count };

// The surface a material name asks for ("Grass", "DirtRoad", "Sandbag", "Brick", "Tin Roof",
// "Crate"...): None when the name says nothing about its surface.
[[nodiscard]] Surface surfaceForName(std::string_view material);

// Metres one repetition of the surface covers.
[[nodiscard]] float surfaceTile(Surface s);

// size x size RGBA pixels, top row first, tileable; the same seed gives the same pixels.
[[nodiscard]] std::vector<std::uint8_t> paintSurface(Surface s, int size, std::uint32_t seed);

// Clouds for the sky: size x size, one byte of cover per pixel, tileable.
[[nodiscard]] std::vector<std::uint8_t> paintClouds(int size, std::uint32_t seed);

// All surfaces as one texture array, layer (surface - 1), with mip-maps. Needs a current GL context.
class SurfaceTextures {
 public:
  explicit SurfaceTextures(std::uint32_t seed);
  ~SurfaceTextures();
  SurfaceTextures(const SurfaceTextures&) = delete;
  SurfaceTextures& operator=(const SurfaceTextures&) = delete;
  [[nodiscard]] GLuint array() const { return array_; }
  [[nodiscard]] GLuint clouds() const { return clouds_; }

 private:
  GLuint array_ = 0, clouds_ = 0;
};

}  // namespace outpost::desktop
