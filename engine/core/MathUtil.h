// Small scalar helpers for smoothing and headings, as game code usually has them.
#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

// a + (b - a) * t with t held to 0..1: never overshoots, whatever the frame time.
inline float lerpClamped(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

// The signed shortest turn from heading `from` to heading `to`, degrees in [-180, 180).
inline float deltaAngle(float from, float to) {
  float d = std::fmod(to - from, 360.0f);
  if (d < -180.0f) d += 360.0f;
  if (d >= 180.0f) d -= 360.0f;
  return d;
}

// Heading interpolation the short way round the circle, t held to 0..1. The result is not
// wrapped to 0..360 (it is `a` plus a part of the shortest turn).
inline float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace engine
