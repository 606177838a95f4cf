// Helpers shared by the overlap tests and the contact queries: the least value of a convex
// function along a segment, and a point's squared distance to a box.
#pragma once

#include <cmath>
#include <limits>

#include <glm/vec3.hpp>

namespace engine::overlap::detail {

// Golden-section search for the t in (0, 1) where a convex f is least, to within `tolerance`;
// it stops early once a probe is at or below `stopAt`. `least` is f there.
template <class F>
float goldenSection(F f, float tolerance, float& least, float stopAt = -std::numeric_limits<float>::infinity()) {
  constexpr float kGolden = 0.618033988749895f;
  float lo = 0.0f, hi = 1.0f;
  float x1 = hi - kGolden * (hi - lo), x2 = lo + kGolden * (hi - lo);
  float f1 = f(x1), f2 = f(x2);
  for (int i = 0; i < 40 && hi - lo > tolerance; ++i) {
    if (f1 <= stopAt || f2 <= stopAt) break;
    if (f1 < f2) {
      hi = x2;
      x2 = x1;
      f2 = f1;
      x1 = hi - kGolden * (hi - lo);
      f1 = f(x1);
    } else {
      lo = x1;
      x1 = x2;
      f1 = f2;
      x2 = lo + kGolden * (hi - lo);
      f2 = f(x2);
    }
  }
  least = f1 < f2 ? f1 : f2;
  return f1 < f2 ? x1 : x2;
}

// Squared distance from p to a box of half extents `half` centred at the origin (0 inside).
inline float boxDistance2(const glm::vec3& p, const glm::vec3& half) {
  float d = 0.0f;
  for (int i = 0; i < 3; ++i) {
    const float e = std::fabs(p[i]) - half[i];
    if (e > 0.0f) d += e * e;
  }
  return d;
}

}  // namespace engine::overlap::detail
