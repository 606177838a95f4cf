/*
 * Paints tiling pictures of materials and clouds from seeded noise, keeps them as OpenGL textures,
 * and picks a material from words in a name. SurfaceTextures drives the painting: for each
 * material it calls paintSurface, which seeds a Noise and asks paint for the colour of every
 * texel, and it uploads the result as one layer of an array texture. The clouds go through the
 * same noise into a separate single-channel texture. The painting keeps no state between calls, so
 * the same seed gives the same pictures. The constructor and destructor of SurfaceTextures need a
 * current GL context.
 */
#include "app/desktop/Surfaces.h"

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

namespace outpost::desktop {
namespace {

// Mixes the bits so that neighbouring inputs give unrelated outputs. The shifts and odd
// multipliers can each be undone, so two different inputs never share a result; 0 stays 0.
std::uint32_t hash(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

// Tileable noise on a lattice of `period` cells per picture: every building block wraps, so
// the surfaces repeat without seams.
struct Noise {
  // Mixed into every lattice value, so a second Noise with some seed bits flipped gives an
  // unrelated pattern at the same place. The painters below use this for independent layers.
  std::uint32_t seed;
  [[nodiscard]] float lattice(int x, int y, int period) const {
    // The second modulo is needed because % keeps the sign in C++: with period 4, x = -1 gives -1,
    // then 3, the last cell. The period must not be zero.
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    // Only 24 bits are kept, since a float holds whole numbers of that size exactly. Dividing by
    // the largest of them gives 0..1 with both ends included.
    return static_cast<float>(hash(static_cast<std::uint32_t>(x) * 73856093U ^ static_cast<std::uint32_t>(y) * 19349663U ^ seed) &
                              0xffffff) /
           16777215.0f;
  }
  // Value noise in 0..1 at u, v in 0..1 of the picture.
  [[nodiscard]] float value(float u, float v, int period) const {
    // Blends the four lattice corners around the point. At the far edge the corner x0 + 1 wraps to
    // cell 0, so u = 1 gives the same value as u = 0.
    const float x = u * static_cast<float>(period), y = v * static_cast<float>(period);
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    // Eases the blend so its slope is zero at each lattice point; a plain linear blend would show
    // the grid as creases.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    const float a = lattice(x0, y0, period), b = lattice(x0 + 1, y0, period);
    const float c = lattice(x0, y0 + 1, period), d = lattice(x0 + 1, y0 + 1, period);
    return glm::mix(glm::mix(a, b, fx), glm::mix(c, d, fx), fy);
  }
  // Octaves summed, 0..1.
  [[nodiscard]] float fbm(float u, float v, int period, int octaves) const {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
      // Each octave doubles the cell count, a whole multiple of the period, so the sum still
      // wraps. Period 4 with 4 octaves uses 4, 8, 16 and 32 cells.
      sum += amp * value(u, v, period << o);
      norm += amp;
      amp *= 0.5f;
    }
    // The weights of 4 octaves add up to only 0.9375, so dividing by their sum restores the full
    // 0..1 range. At least one octave is needed, or this is 0 / 0.
    return sum / norm;
  }
  // Cellular noise: distance to the nearest and second-nearest feature point (in cells).
  [[nodiscard]] glm::vec2 cells(float u, float v, int period) const {
    const float x = u * static_cast<float>(period), y = v * static_cast<float>(period);
    const int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
    // Any start value above the largest distance within the 3 by 3 block of cells will do; the
    // first point found replaces it.
    float d1 = 9, d2 = 9;
    for (int j = -1; j <= 1; ++j)
      for (int i = -1; i <= 1; ++i) {
        // The cell number is left unwrapped for the position while lattice wraps it for the random
        // offset. A point across the picture's edge therefore lies at its true distance and
        // matches its twin on the other side.
        const float px = static_cast<float>(cx + i) + lattice(cx + i, cy + j, period);
        // A different seed for the second coordinate; with the same one, x and y offsets would be
        // equal and every point would sit on its cell's diagonal.
        const float py = static_cast<float>(cy + j) + Noise{seed ^ 0x9e3779b9U}.lattice(cx + i, cy + j, period);
        const float d = std::hypot(px - x, py - y);
        if (d < d1) {
          d2 = d1;
          d1 = d;
        } else if (d < d2) {
          d2 = d;
        }
      }
    return {d1, d2};
  }
};

glm::vec3 rgb(int r, int g, int b) { return glm::vec3(r, g, b) / 255.0f; }

// Most cases mix two base colours by noise, lay details over them, then scale the brightness and
// add grain. The result is not clamped here; paintSurface does that before converting to bytes.
glm::vec3 paint(Surface s, float u, float v, const Noise& n) {
  const float grain = n.value(u, v, 128) - 0.5f;  // a little grain on everything
  switch (s) {
    case Surface::Grass: {
      const float patch = n.fbm(u, v, 4, 4), blades = n.value(u * 1.0f, v, 96);
      glm::vec3 c = glm::mix(rgb(74, 112, 46), rgb(112, 142, 60), patch);
      c = glm::mix(c, rgb(120, 110, 66), glm::smoothstep(0.68f, 0.85f, n.fbm(u, v, 3, 3)) * 0.6f);  // dry patches
      return c * (0.82f + 0.36f * blades) + 0.04f * grain;
    }
    case Surface::Dirt: {
      const float f = n.fbm(u, v, 4, 5);
      glm::vec3 c = glm::mix(rgb(104, 84, 60), rgb(140, 116, 84), f);
      const glm::vec2 pebble = n.cells(u, v, 24);
      // The edges are given high to low, which turns the step around: full strength within 0.18
      // cells of a feature point, none beyond 0.28. At 0.23 the step is 0.5, so the pebble colour
      // is mixed in at 0.35.
      c = glm::mix(c, rgb(150, 140, 124), glm::smoothstep(0.28f, 0.18f, pebble.x) * 0.7f);
      // Two wheel ruts along the road.
      const float rut = std::min(std::abs(u - 0.28f), std::abs(u - 0.72f));
      // Darkest, at 0.86, on the centre line of a rut and back to full brightness 0.08 away. The
      // distance depends on u alone, so the ruts run along v.
      c *= 0.86f + 0.14f * glm::smoothstep(0.0f, 0.08f, rut);
      return c + 0.05f * grain;
    }
    case Surface::Sand: {
      const float f = n.fbm(u, v, 4, 4);
      // Twelve whole waves fit in the picture, so the sine ends where it began; a fractional count
      // would break at the edge. The noise shifts the phase by up to three waves to bend the
      // ripples.
      const float ripple = std::sin((v * 12 + n.fbm(u, v, 2, 3) * 3) * glm::two_pi<float>());
      return glm::mix(rgb(196, 170, 122), rgb(222, 198, 150), f) * (0.95f + 0.05f * ripple) + 0.05f * grain;
    }
    case Surface::Concrete: {
      const float f = n.fbm(u, v, 8, 5);
      glm::vec3 c = glm::mix(rgb(132, 130, 124), rgb(170, 168, 160), f);
      const glm::vec2 crack = n.cells(u, v, 5);
      // The two nearest feature points are equally far along the border between cells, so a
      // difference near zero draws a thin line there. The coarse noise factor fades parts of the
      // lines, leaving broken cracks instead of a full net.
      c *= 1.0f - 0.35f * glm::smoothstep(0.04f, 0.0f, crack.y - crack.x) * glm::smoothstep(0.4f, 0.8f, n.value(u, v, 6));
      const float seam = std::min(std::fmod(u * 2, 1.0f), std::fmod(v * 2, 1.0f));  // cast panels
      // At 256 texels, 0.012 covers the first two texels of each half: their values are 0.0039 and
      // 0.0117, the third is 0.0195.
      c *= seam < 0.012f ? 0.7f : 1.0f;
      const float stain = glm::smoothstep(0.55f, 0.9f, n.fbm(u * 0.5f, v, 3, 3)) * glm::smoothstep(0.2f, 1.0f, v);
      return c * (1 - 0.18f * stain) + 0.05f * grain;
    }
    case Surface::Brick: {
      const float rows = 8, cols = 4;
      const float row = std::floor(v * rows);
      // Odd rows shift by half a brick. The row count must stay even, or two rows with the same
      // shift would meet where the picture repeats.
      const float x = u * cols + (static_cast<int>(row) % 2 ? 0.5f : 0.0f);
      const float col = std::floor(x);
      const float fx = x - col, fy = v * rows - row;
      // The limits differ because a brick is 1/4 of the picture wide but 1/8 high: 0.04 / 4 and
      // 0.08 / 8 are both 0.01, so joints are equally thick both ways.
      const bool mortar = fx < 0.04f || fx > 0.96f || fy < 0.08f || fy > 0.92f;
      if (mortar) return rgb(176, 168, 152) * (0.9f + 0.2f * n.value(u, v, 64));
      // The modulo joins the brick cut by the edge. In row 1, u = 0.95 gives x = 4.3 and column 4,
      // which becomes 0, the same brick as at u = 0.05, where x = 0.7.
      const float tone = n.lattice(static_cast<int>(col) % static_cast<int>(cols), static_cast<int>(row), 64);
      glm::vec3 c = glm::mix(rgb(140, 62, 44), rgb(176, 96, 64), tone);
      return c * (0.88f + 0.24f * n.fbm(u, v, 16, 3)) + 0.04f * grain;
    }
    case Surface::Metal: {
      // Corrugated sheets: the ridges run up the texture, shaded as light falls on their slopes.
      const float ridge = 0.5f + 0.5f * std::sin(u * 16 * glm::two_pi<float>());
      glm::vec3 c = glm::mix(rgb(118, 126, 132), rgb(168, 174, 178), ridge);
      const float rust = glm::smoothstep(0.58f, 0.8f, n.fbm(u, v, 4, 5));
      c = glm::mix(c, rgb(130, 76, 44), rust * 0.8f);
      c *= std::fmod(v * 2, 1.0f) < 0.01f ? 0.6f : 1.0f;  // sheet overlaps
      return c + 0.04f * grain;
    }
    case Surface::Wood: {
      const float planks = 5;
      const float p = std::floor(v * planks), fy = v * planks - p;
      // One random number per plank, with lattice used as a plain lookup. It sets the plank's
      // shade and also shifts its ring phase below, so the grain does not run on across a gap.
      const float tone = n.lattice(static_cast<int>(p), 3, 64);
      const float ring = 0.5f + 0.5f * std::sin((u * 6 + n.fbm(u, v, 4, 3) * 2.5f + tone * 5) * glm::two_pi<float>());
      glm::vec3 c = glm::mix(rgb(122, 86, 52), rgb(160, 118, 72), 0.35f * ring + 0.65f * tone);
      if (fy < 0.05f || fy > 0.95f) c *= 0.55f;  // gaps between planks
      const glm::vec2 knot = n.cells(u, v, 6);
      c *= 1.0f - 0.3f * glm::smoothstep(0.12f, 0.0f, knot.x);
      return c + 0.04f * grain;
    }
    case Surface::Camo: {
      glm::vec3 c = rgb(96, 104, 70);
      // Later patches paint over earlier ones, so the order decides which colour wins where they
      // overlap. The rising thresholds make the later colours rarer.
      if (n.fbm(u, v, 4, 3) > 0.55f) c = rgb(70, 78, 52);
      if (Noise{n.seed ^ 0x51ed27U}.fbm(u, v, 4, 3) > 0.6f) c = rgb(118, 104, 76);
      if (Noise{n.seed ^ 0x2545f49U}.fbm(u, v, 5, 3) > 0.66f) c = rgb(44, 46, 36);
      // Tied to the picture size: at 256 texels each centre falls on a peak of both sines, giving
      // a one-texel checker of 0 and 1. At 128 texels the centres would fall on the zeros and the
      // weave would vanish.
      const float weave = 0.5f + 0.5f * std::sin(u * 128 * glm::two_pi<float>()) * std::sin(v * 128 * glm::two_pi<float>());
      return c * (0.93f + 0.1f * weave) + 0.03f * grain;
    }
    case Surface::Skin: {
      const float f = n.fbm(u, v, 8, 3);
      return glm::mix(rgb(196, 150, 118), rgb(214, 170, 136), f) + 0.02f * grain;
    }
    case Surface::Rock: {
      // Weathered stone: lumpy tone, darker strata across it, lichen in places, cracks.
      const float f = n.fbm(u, v, 4, 5);
      glm::vec3 c = glm::mix(rgb(112, 104, 94), rgb(158, 148, 132), f);
      // Seven whole bands across v, so they meet at the edge, bent by up to 1.6 bands of noise.
      const float strata = 0.5f + 0.5f * std::sin((v * 7 + n.fbm(u, v, 3, 3) * 1.6f) * glm::two_pi<float>());
      c *= 0.88f + 0.12f * strata;
      c = glm::mix(c, rgb(104, 112, 78), glm::smoothstep(0.62f, 0.8f, Noise{n.seed ^ 0x3c6ef372U}.fbm(u, v, 6, 3)) * 0.5f);
      const glm::vec2 crack = n.cells(u, v, 6);
      c *= 1.0f - 0.45f * glm::smoothstep(0.05f, 0.0f, crack.y - crack.x);
      return c + 0.06f * grain;
    }
    case Surface::Burlap: {
      // Sacking: a coarse weave, blotched by earth and damp.
      const float weave = std::abs(std::sin(u * 96 * glm::two_pi<float>())) * 0.5f + std::abs(std::sin(v * 96 * glm::two_pi<float>())) * 0.5f;
      glm::vec3 c = glm::mix(rgb(150, 128, 90), rgb(178, 156, 112), n.fbm(u, v, 4, 4));
      c = glm::mix(c, rgb(110, 92, 64), glm::smoothstep(0.6f, 0.85f, n.fbm(u, v, 3, 3)) * 0.6f);
      return c * (0.84f + 0.2f * weave) + 0.04f * grain;
    }
    case Surface::None:
    case Surface::Count:
      break;
  }
  return glm::vec3(1);
}

// Finds word anywhere in text, ignoring case. The casts matter because tolower is undefined for
// negative char values.
bool has(std::string_view text, std::string_view word) {
  return std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         }) != text.end();
}

}  // namespace

// The first table entry found in the name wins, wherever it stands in the name, so order is
// priority. "sandbag" must stay before "sand" or it would turn into Sand, and "brick_wall" is
// Brick because "brick" precedes "wall". Words also match inside longer ones, so take care with
// short entries.
Surface surfaceForName(std::string_view m) {
  static constexpr std::pair<const char*, Surface> words[] = {
      {"grass", Surface::Grass},     {"ground", Surface::Grass},     {"terrain", Surface::Grass},
      {"field", Surface::Grass},     {"road", Surface::Dirt},        {"dirt", Surface::Dirt},
      {"mud", Surface::Dirt},        {"track", Surface::Dirt},       {"sandbag", Surface::Burlap},
      {"sand", Surface::Sand},       {"desert", Surface::Sand},      {"dune", Surface::Sand},
      {"brick", Surface::Brick},     {"concrete", Surface::Concrete}, {"cement", Surface::Concrete},
      {"floor", Surface::Concrete},  {"wall", Surface::Concrete},    {"building", Surface::Concrete},
      {"sack", Surface::Burlap},      {"boulder", Surface::Rock},     {"stone", Surface::Rock},
      {"rock", Surface::Rock},       {"cliff", Surface::Rock},
      {"tin", Surface::Metal},       {"corrugated", Surface::Metal}, {"roof", Surface::Metal},
      {"metal", Surface::Metal},     {"steel", Surface::Metal},      {"container", Surface::Metal},
      {"barrel", Surface::Metal},    {"crate", Surface::Wood},       {"wood", Surface::Wood},
      {"plank", Surface::Wood},      {"fence", Surface::Wood},       {"tower", Surface::Wood},
      {"camo", Surface::Camo},       {"cloth", Surface::Camo},       {"tent", Surface::Camo},
      {"uniform", Surface::Camo},    {"skin", Surface::Skin},
  };
  for (auto& [w, s] : words)
    if (has(m, w)) return s;
  return Surface::None;
}

// Values without a case, None and Count among them, give 1, so the result is never zero.
float surfaceTile(Surface s) {
  switch (s) {
    case Surface::Grass: return 6;
    case Surface::Dirt: return 6;
    case Surface::Sand: return 6;
    case Surface::Concrete: return 4;
    case Surface::Brick: return 2.4f;
    case Surface::Metal: return 3;
    case Surface::Wood: return 1.6f;
    case Surface::Camo: return 0.8f;
    case Surface::Skin: return 0.5f;
    case Surface::Rock: return 5;
    case Surface::Burlap: return 1.2f;
    default: return 1;
  }
}

std::vector<std::uint8_t> paintSurface(Surface s, int size, std::uint32_t seed) {
  std::vector<std::uint8_t> px(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
  // The surface number goes into the seed, so materials painted from one seed do not share the
  // same noise pattern.
  const Noise n{hash(seed * 2654435761U + static_cast<std::uint32_t>(s))};
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Samples texel centres: at size 256 the first is 0.5 / 256 and the last 255.5 / 256, so the
      // step across the repeat equals any other.
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
      const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
      const glm::vec3 c = glm::clamp(paint(s, u, v, n), glm::vec3(0), glm::vec3(1));
      std::uint8_t* p = &px[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
      // Adding 0.5 rounds to nearest, and with the clamp above 1.0 becomes 255.5 and is cut to
      // 255, so the byte cannot overflow.
      p[0] = static_cast<std::uint8_t>(c.r * 255 + 0.5f);
      p[1] = static_cast<std::uint8_t>(c.g * 255 + 0.5f);
      p[2] = static_cast<std::uint8_t>(c.b * 255 + 0.5f);
      p[3] = 255;
    }
  return px;
}

std::vector<std::uint8_t> paintClouds(int size, std::uint32_t seed) {
  std::vector<std::uint8_t> px(static_cast<size_t>(size) * static_cast<size_t>(size));
  const Noise n{hash(seed ^ 0xc10dU)};
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float f = n.fbm((static_cast<float>(x) + 0.5f) / static_cast<float>(size),
                            (static_cast<float>(y) + 0.5f) / static_cast<float>(size), 4, 5);
      px[static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)] =
          static_cast<std::uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255 + 0.5f);
    }
  return px;
}

SurfaceTextures::SurfaceTextures(std::uint32_t seed) {
  constexpr int kSize = 256;
  // None gets no layer, so layer l holds the surface with value l + 1. This needs None to be 0 and
  // Count to stay last in the enum.
  constexpr int layers = static_cast<int>(Surface::Count) - 1;
  glGenTextures(1, &array_);
  glBindTexture(GL_TEXTURE_2D_ARRAY, array_);
  glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, kSize, kSize, layers, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  for (int l = 0; l < layers; ++l) {
    const auto px = paintSurface(static_cast<Surface>(l + 1), kSize, seed);
    glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, l, kSize, kSize, 1, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  }
  // Must come after every layer is uploaded, since the smaller levels are computed from level 0 as
  // it stands now.
  glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);

  constexpr int kClouds = 256;
  const auto c = paintClouds(kClouds, seed);
  glGenTextures(1, &clouds_);
  glBindTexture(GL_TEXTURE_2D, clouds_);
  // Rows are one byte per texel, and GL by default expects each row to start on a multiple of four
  // bytes. A width of 256 fits; one that is not a multiple of four would need the unpack alignment
  // changed first.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kClouds, kClouds, 0, GL_RED, GL_UNSIGNED_BYTE, c.data());
  // No mip-maps: the sky's clouds fade out before they would shimmer, and the software renderer
  // picks a level per pixel at a price.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glBindTexture(GL_TEXTURE_2D, 0);
}

SurfaceTextures::~SurfaceTextures() {
  glDeleteTextures(1, &array_);
  glDeleteTextures(1, &clouds_);
}

}  // namespace outpost::desktop
