// Draws the game's icon at build time: a sand-coloured gun sight over a dark olive plate, as
// PNG files in the sizes desktops ask for and as SVG for any other. One table of shapes feeds both,
// so the pictures agree.
//
// Usage: outpost_icon OUTDIR SIZE...   writes OUTDIR/SIZExSIZE/outpost.png and OUTDIR/outpost.svg
#include "app/desktop/Png.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Channels run from 0 to 1; both the PNG and SVG paths multiply by 255, so a value above 1 would
// not fit in a byte.
struct Colour {
  float r, g, b;
};

// In units of the icon's side (0..1, y down).
constexpr float kPlateInset = 0.04f, kPlateRadius = 0.2f;
constexpr Colour kPlateTop{0.30f, 0.37f, 0.20f}, kPlateBottom{0.13f, 0.17f, 0.09f};
constexpr Colour kSight{0.93f, 0.77f, 0.44f}, kDot{0.86f, 0.22f, 0.16f};
// The radius is to the middle of the stroke, so the ring covers 0.2425 to 0.2975 and crosses the
// ticks, which reach from 0.13 to 0.40.
constexpr float kRingRadius = 0.27f, kRingWidth = 0.055f;
constexpr float kTickInner = 0.13f, kTickOuter = 0.40f, kTickWidth = 0.055f;
constexpr float kDotRadius = 0.06f;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Signed distances (negative inside).
float roundedSquare(float x, float y) {
  // Half the side of the inner square on which the corner circles are centred: 0.5 - 0.04 - 0.2 =
  // 0.26. At the icon's centre the result is -0.26 - 0.2 = -0.46, the distance to the plate's edge
  // at 0.04.
  const float half = 0.5f - kPlateInset - kPlateRadius;
  const float dx = std::max(std::fabs(x - 0.5f) - half, 0.0f), dy = std::max(std::fabs(y - 0.5f) - half, 0.0f);
  const float outside = std::hypot(dx, dy);
  const float inside = std::min(std::max(std::fabs(x - 0.5f) - half, std::fabs(y - 0.5f) - half), 0.0f);
  return outside + inside - kPlateRadius;
}
float ring(float x, float y) { return std::fabs(std::hypot(x - 0.5f, y - 0.5f) - kRingRadius) - kRingWidth / 2; }
// Taking the larger offset as along and the smaller as across folds the four arms onto one, so a
// single box test serves them all. The sign is exact, but beyond a box corner the value is less
// than the true distance.
float ticks(float x, float y) {
  const float ax = std::fabs(x - 0.5f), ay = std::fabs(y - 0.5f);
  const float along = std::max(ax, ay), across = std::min(ax, ay);
  return std::max(std::max(kTickInner - along, along - kTickOuter), across - kTickWidth / 2);
}
float dot(float x, float y) { return std::hypot(x - 0.5f, y - 0.5f) - kDotRadius; }

// Sight strokes may not get thinner than about a pixel and a half, or the small sizes lose them.
float stroke(float d, float pixel) { return clamp01(0.5f - d / pixel); }

// Returns size * size RGBA pixels, rows from the top, with colour not multiplied by alpha. The
// plate is a hard test per sample and gets its smooth edge from averaging 16 samples; the sight
// and dot are also blended softly across a quarter of a pixel.
std::vector<std::uint8_t> draw(int size) {
  std::vector<std::uint8_t> px(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
  const float pixel = 1.0f / static_cast<float>(size);
  constexpr int kSamples = 4;  // per axis, for smooth edges
  for (int py = 0; py < size; ++py)
    for (int qx = 0; qx < size; ++qx) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          const float x = (static_cast<float>(qx) + (static_cast<float>(sx) + 0.5f) / kSamples) * pixel;
          const float y = (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / kSamples) * pixel;
          // A sample off the plate adds neither colour nor coverage, so edge pixels keep the
          // plate's colour instead of darkening towards black.
          if (roundedSquare(x, y) > 0) continue;
          // Runs from 0 at the plate's top edge to 1 at its bottom edge, as the SVG gradient does
          // over its rectangle.
          const float t = clamp01((y - kPlateInset) / (1 - 2 * kPlateInset));
          Colour c{kPlateTop.r + (kPlateBottom.r - kPlateTop.r) * t, kPlateTop.g + (kPlateBottom.g - kPlateTop.g) * t,
                   kPlateTop.b + (kPlateBottom.b - kPlateTop.b) * t};
          // Extra half width that brings a stroke up to 1.5 pixels. At size 16 a pixel is 0.0625,
          // so 0.09375 - 0.055 gives 0.019 a side; from size 28 up it is 0. The ticks share it
          // because their width equals the ring's.
          const float widen = std::max(0.0f, 1.5f * pixel - kRingWidth) / 2;
          // The larger of the two coverages joins ring and ticks into one shape, so their
          // crossings are not blended twice.
          const float sight = std::max(stroke(ring(x, y) - widen, pixel / kSamples),
                                       stroke(ticks(x, y) - widen, pixel / kSamples));
          c = {c.r + (kSight.r - c.r) * sight, c.g + (kSight.g - c.g) * sight, c.b + (kSight.b - c.b) * sight};
          const float d = stroke(dot(x, y), pixel / kSamples);
          c = {c.r + (kDot.r - c.r) * d, c.g + (kDot.g - c.g) * d, c.b + (kDot.b - c.b) * d};
          r += c.r;
          g += c.g;
          b += c.b;
          a += 1;
        }
      std::uint8_t* out = &px[(static_cast<size_t>(py) * static_cast<size_t>(size) + static_cast<size_t>(qx)) * 4];
      const float n = kSamples * kSamples;
      // Colour averaged over the covered samples; coverage is the alpha.
      out[0] = static_cast<std::uint8_t>(std::lround(a > 0 ? 255 * r / a : 0));
      out[1] = static_cast<std::uint8_t>(std::lround(a > 0 ? 255 * g / a : 0));
      out[2] = static_cast<std::uint8_t>(std::lround(a > 0 ? 255 * b / a : 0));
      // Half the samples on the plate, 8 of 16, give 127.5, which rounds to 128.
      out[3] = static_cast<std::uint8_t>(std::lround(255 * a / n));
    }
  return px;
}

std::string hex(Colour c) {
  // Room for '#', six digits and the terminator, which holds as long as no channel exceeds 255.
  // kDot comes out as #db3829.
  char s[8];
  std::snprintf(s, sizeof s, "#%02x%02x%02x", static_cast<int>(std::lround(c.r * 255)),
                static_cast<int>(std::lround(c.g * 255)), static_cast<int>(std::lround(c.b * 255)));
  return s;
}

// Paints in the same order as draw(): plate, ring, ticks, dot. Strokes keep their nominal width
// here, since the pixel size is not known.
std::string svg() {
  constexpr float kSide = 256;
  auto u = [](float v) { return std::to_string(v * kSide); };
  std::string s = R"(<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">)";
  s += "\n<defs><linearGradient id=\"plate\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"" +
       hex(kPlateTop) + "\"/><stop offset=\"1\" stop-color=\"" + hex(kPlateBottom) + "\"/></linearGradient></defs>\n";
  s += "<rect x=\"" + u(kPlateInset) + "\" y=\"" + u(kPlateInset) + "\" width=\"" + u(1 - 2 * kPlateInset) +
       "\" height=\"" + u(1 - 2 * kPlateInset) + "\" rx=\"" + u(kPlateRadius) + "\" fill=\"url(#plate)\"/>\n";
  s += "<circle cx=\"128\" cy=\"128\" r=\"" + u(kRingRadius) + "\" fill=\"none\" stroke=\"" + hex(kSight) +
       "\" stroke-width=\"" + u(kRingWidth) + "\"/>\n";
  s += "<path d=\"";
  // Right, left, down, up. The first arm runs from x = 0.63 * 256 = 161.28 to 0.90 * 256 = 230.4
  // at y = 128.
  for (int k = 0; k < 4; ++k) {
    const float dx = k == 0 ? 1.0f : k == 1 ? -1.0f : 0.0f, dy = k == 2 ? 1.0f : k == 3 ? -1.0f : 0.0f;
    s += "M" + u(0.5f + dx * kTickInner) + " " + u(0.5f + dy * kTickInner) + "L" + u(0.5f + dx * kTickOuter) + " " +
         u(0.5f + dy * kTickOuter);
  }
  s += "\" stroke=\"" + hex(kSight) + "\" stroke-width=\"" + u(kTickWidth) + "\"/>\n";
  s += "<circle cx=\"128\" cy=\"128\" r=\"" + u(kDotRadius) + "\" fill=\"" + hex(kDot) + "\"/>\n</svg>\n";
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: outpost_icon OUTDIR SIZE...\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  for (int i = 2; i < argc; ++i) {
    // Text that is not a number reads as 0 and fails the range test. Sizes are handled in turn, so
    // PNGs written before a bad one stay on disk.
    const int size = std::atoi(argv[i]);
    if (size < 8 || size > 1024) {
      std::fprintf(stderr, "outpost_icon: size %s is not between 8 and 1024\n", argv[i]);
      return 2;
    }
    const auto sub = dir / (std::to_string(size) + "x" + std::to_string(size));
    std::filesystem::create_directories(sub);
    if (std::string e = outpost::desktop::writePng((sub / "outpost.png").string(), size, size, 4, draw(size));
        !e.empty()) {
      std::fprintf(stderr, "outpost_icon: %s\n", e.c_str());
      return 1;
    }
  }
  std::ofstream out(dir / "outpost.svg");
  out << svg();
  // Closing flushes the buffer, so a late write error shows up in the test below.
  out.close();
  if (!out) {
    std::fprintf(stderr, "outpost_icon: cannot write %s\n", (dir / "outpost.svg").c_str());
    return 1;
  }
  return 0;
}
