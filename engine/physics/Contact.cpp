#include "engine/physics/Contact.h"

#include "engine/physics/ConvexSearch.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine::overlap {
namespace {

constexpr float kTouching = 1e-5f;  // closer than this the shapes count as meeting

using detail::boxDistance2;

// The t in [0, 1] where a convex function of t is least.
template <class F>
float argminConvex(F f) {
  float bestF;
  float best = detail::goldenSection(f, 1e-6f, bestF);
  // The ends are not probed by the search; a capsule standing on something touches at one.
  if (const float f0 = f(0.0f); f0 <= bestF) { best = 0.0f; bestF = f0; }
  if (f(1.0f) < bestF) best = 1.0f;
  return best;
}

// From the point q on the other shape to the capsule's axis point p, with radii summed.
bool fromClosest(const glm::vec3& p, const glm::vec3& q, float radius, float skin, const glm::vec3& fallback,
                 Contact& out) {
  const glm::vec3 d = p - q;
  const float dist = std::sqrt(glm::dot(d, d));
  if (dist - radius > skin) return false;
  out.normal = dist > kTouching ? d / dist : fallback;
  out.depth = radius - dist;
  out.point = q;
  out.edge = false;
  return true;
}

}  // namespace

glm::vec3 closestOnSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  if (len2 <= 1e-12f) return a;
  return a + ab * std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
}

bool capsuleSphereContact(const Segment& s, float radius, const glm::vec3& center, float sphereRadius, float skin,
                          Contact& out) {
  const glm::vec3 p = closestOnSegment(center, s.a, s.b);
  if (!fromClosest(p, center, radius + sphereRadius, skin, glm::vec3(0, 1, 0), out)) return false;
  out.point = center + out.normal * sphereRadius;
  return true;
}

bool capsuleCapsuleContact(const Segment& s, float radius, const Segment& o, float otherRadius, float skin,
                           Contact& out) {
  // Closest points of two segments (Ericson 5.1.9).
  const glm::vec3 d1 = s.b - s.a, d2 = o.b - o.a, r = s.a - o.a;
  const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
  float u = 0.0f, v = 0.0f;
  if (a > 1e-12f || e > 1e-12f) {
    if (a <= 1e-12f) {
      v = std::clamp(f / e, 0.0f, 1.0f);
    } else {
      const float c = glm::dot(d1, r);
      if (e <= 1e-12f) {
        u = std::clamp(-c / a, 0.0f, 1.0f);
      } else {
        const float b = glm::dot(d1, d2), denom = a * e - b * b;
        u = denom > 1e-12f ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
        v = (b * u + f) / e;
        if (v < 0.0f) {
          v = 0.0f;
          u = std::clamp(-c / a, 0.0f, 1.0f);
        } else if (v > 1.0f) {
          v = 1.0f;
          u = std::clamp((b - c) / a, 0.0f, 1.0f);
        }
      }
    }
  }
  const glm::vec3 p = s.a + d1 * u, q = o.a + d2 * v;
  if (!fromClosest(p, q, radius + otherRadius, skin, glm::vec3(0, 1, 0), out)) return false;
  out.point = q + out.normal * otherRadius;
  return true;
}

bool capsuleBoxContact(const Segment& s, float radius, const Box& box, float skin, Contact& out) {
  const glm::mat3 toLocal = glm::transpose(box.axes);
  const glm::vec3 a = toLocal * (s.a - box.center), b = toLocal * (s.b - box.center), d = b - a;
  const float t = argminConvex([&](float x) { return boxDistance2(a + d * x, box.half); });
  const glm::vec3 p = a + d * t;
  const glm::vec3 q = glm::clamp(p, -box.half, box.half);
  const glm::vec3 gap = p - q;
  if (glm::dot(gap, gap) > kTouching * kTouching) {
    if (!fromClosest(p, q, radius, skin, glm::vec3(0, 1, 0), out)) return false;
    int across = 0;  // axes the gap leans along: one for a face, more for an edge or corner
    for (int i = 0; i < 3; ++i) across += std::fabs(out.normal[i]) > 1e-3f;
    out.edge = across > 1;
    out.normal = box.axes * out.normal;
    out.point = box.center + box.axes * q;
    return true;
  }
  // The axis runs through the box: push out through the face that needs the least travel to
  // clear both ends of the axis.
  float best = 1e30f;
  int axis = 1;
  float sign = 1.0f;
  for (int i = 0; i < 3; ++i)
    for (const float sg : {1.0f, -1.0f}) {
      const float travel = box.half[i] - std::min(sg * a[i], sg * b[i]) + radius;
      if (travel < best) {
        best = travel;
        axis = i;
        sign = sg;
      }
    }
  glm::vec3 n(0.0f);
  n[axis] = sign;
  glm::vec3 face = p;
  face[axis] = sign * box.half[axis];
  out.normal = box.axes * n;
  out.edge = false;
  out.depth = best;
  out.point = box.center + box.axes * face;
  return true;
}

bool capsuleTriangleContact(const Segment& s, float radius, const glm::vec3& v0, const glm::vec3& v1,
                            const glm::vec3& v2, float skin, Contact& out) {
  const glm::vec3 d = s.b - s.a;
  const float t = argminConvex([&](float x) {
    const glm::vec3 p = s.a + d * x;
    const glm::vec3 q = closestOnTriangle(p, v0, v1, v2) - p;
    return glm::dot(q, q);
  });
  const glm::vec3 p = s.a + d * t;
  const glm::vec3 q = closestOnTriangle(p, v0, v1, v2);
  glm::vec3 n = glm::cross(v1 - v0, v2 - v0);
  const float nl = std::sqrt(glm::dot(n, n));
  if (!(nl > 0.0f)) return false;  // a degenerate triangle has no side to stand on
  n /= nl;
  const glm::vec3 gap = p - q;
  if (glm::dot(gap, gap) > kTouching * kTouching) {
    if (!fromClosest(p, q, radius, skin, n, out)) return false;
    out.edge = std::fabs(glm::dot(out.normal, n)) < 0.9995f;
    return true;
  }
  // The axis passes through the triangle: push to the side where more of it already is.
  const float da = glm::dot(s.a - v0, n), db = glm::dot(s.b - v0, n);
  const float side = std::fabs(db) >= std::fabs(da) ? (db >= 0.0f ? 1.0f : -1.0f) : (da >= 0.0f ? 1.0f : -1.0f);
  out.normal = n * side;
  out.depth = radius + std::max(0.0f, -std::min(side * da, side * db));
  out.point = q;
  out.edge = false;
  return true;
}

}  // namespace engine::overlap
