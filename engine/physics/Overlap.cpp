/*
 * Decides whether pairs of boxes, triangles and capsules overlap, keeping no state between calls.
 * The box tests project both shapes onto candidate axes and answer no at the first axis that shows
 * a gap. The capsule tests look along the capsule's segment for a point whose squared distance to
 * the other shape is within the squared radius; against a triangle, that distance comes from
 * closestOnTriangle.
 */
#include "engine/physics/Overlap.h"

#include "engine/physics/ConvexSearch.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine::overlap {
namespace {

constexpr float kParallel = 1e-6f;  // keeps near-parallel edge axes from reporting false gaps

using detail::boxDistance2;

// Whether a convex function of t on [0, 1] dips to `limit` or below.
template <class F>
bool minimumAtMost(F f, float limit) {
  // The search probes only inside (0, 1), starting near 0.38 and 0.62, so the ends are tested
  // first; a capsule may touch with just its tip.
  if (f(0.0f) <= limit || f(1.0f) <= limit) return true;
  float least;
  // With limit as stopAt the search ends at the first probe that is close enough, so least need
  // not be the true minimum.
  detail::goldenSection(f, 1e-7f, least, limit);
  return least <= limit;
}

}  // namespace

bool boxBox(const Box& a, const Box& b) {
  // Ericson, Real-Time Collision Detection 4.4.1, in a's frame.
  float R[3][3], AbsR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      R[i][j] = glm::dot(a.axes[i], b.axes[j]);
      AbsR[i][j] = std::fabs(R[i][j]) + kParallel;
    }
  const glm::vec3 d = b.center - a.center;
  const float t[3] = {glm::dot(d, a.axes[0]), glm::dot(d, a.axes[1]), glm::dot(d, a.axes[2])};
  const glm::vec3& ea = a.half;
  const glm::vec3& eb = b.half;
  // Two aligned boxes of half extent 1 with centres 2.1 apart on x give 2.1 > 2.000003, a gap; at
  // 2.0 they still count as overlapping.
  for (int i = 0; i < 3; ++i)
    if (std::fabs(t[i]) > ea[i] + eb[0] * AbsR[i][0] + eb[1] * AbsR[i][1] + eb[2] * AbsR[i][2]) return false;
  for (int j = 0; j < 3; ++j)
    if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) >
        ea[0] * AbsR[0][j] + ea[1] * AbsR[1][j] + ea[2] * AbsR[2][j] + eb[j])
      return false;
  // The nine edge-by-edge axes a_i x b_j.
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      // The axis is perpendicular to a_i and b_j, so only the other two extents of each box reach
      // along it. It is not unit length, but distance and radii scale alike.
      const float ra = ea[i1] * AbsR[i2][j] + ea[i2] * AbsR[i1][j];
      const float rb = eb[j1] * AbsR[i][j2] + eb[j2] * AbsR[i][j1];
      if (std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
    }
  }
  return true;
}

bool boxTriangle(const Box& box, const glm::vec3& w0, const glm::vec3& w1, const glm::vec3& w2) {
  // Akenine-Moeller's separating axes, in the box's frame.
  const glm::mat3 toLocal = glm::transpose(box.axes);
  const glm::vec3 v[3] = {toLocal * (w0 - box.center), toLocal * (w1 - box.center), toLocal * (w2 - box.center)};
  const glm::vec3& h = box.half;
  auto separated = [&](const glm::vec3& axis) {
    const float p0 = glm::dot(v[0], axis), p1 = glm::dot(v[1], axis), p2 = glm::dot(v[2], axis);
    const float r = h.x * std::fabs(axis.x) + h.y * std::fabs(axis.y) + h.z * std::fabs(axis.z);
    return std::min({p0, p1, p2}) > r || std::max({p0, p1, p2}) < -r;
  };
  for (int i = 0; i < 3; ++i)
    if (std::min({v[0][i], v[1][i], v[2][i]}) > h[i] || std::max({v[0][i], v[1][i], v[2][i]}) < -h[i]) return false;
  const glm::vec3 edges[3] = {v[1] - v[0], v[2] - v[1], v[0] - v[2]};
  const glm::vec3 normal = glm::cross(edges[0], edges[1]);
  if (glm::dot(normal, normal) > 0.0f && separated(normal)) return false;
  for (const glm::vec3& e : edges)
    for (int i = 0; i < 3; ++i) {
      glm::vec3 unit(0.0f);
      unit[i] = 1.0f;
      const glm::vec3 axis = glm::cross(unit, e);
      // An edge parallel to a box axis gives a cross product near zero, whose direction would be
      // rounding noise.
      if (glm::dot(axis, axis) > 1e-12f && separated(axis)) return false;
    }
  return true;
}

bool capsuleBox(const Segment& s, float radius, const Box& box) {
  const glm::mat3 toLocal = glm::transpose(box.axes);
  const glm::vec3 a = toLocal * (s.a - box.center), d = toLocal * (s.b - s.a);
  return minimumAtMost([&](float t) { return boxDistance2(a + d * t, box.half); }, radius * radius);
}

bool capsuleTriangle(const Segment& s, float radius, const glm::vec3& v0, const glm::vec3& v1, const glm::vec3& v2) {
  const glm::vec3 d = s.b - s.a;
  return minimumAtMost(
      [&](float t) {
        const glm::vec3 p = s.a + d * t;
        const glm::vec3 q = closestOnTriangle(p, v0, v1, v2) - p;
        return glm::dot(q, q);
      },
      radius * radius);
}

glm::vec3 closestOnTriangle(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
  // Ericson 5.1.5, by Voronoi regions.
  const glm::vec3 ab = b - a, ac = c - a, ap = p - a;
  const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return a;
  const glm::vec3 bp = p - b;
  const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return b;
  const float vc = d1 * d4 - d3 * d2;
  // Beyond edge ab. With a = (0,0,0), b = (2,0,0), c = (0,2,0) and p = (1,-1,0), d1 = 2, d3 = -2
  // and vc = -8, so the result is halfway along ab: (1,0,0).
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  const glm::vec3 cp = p - c;
  const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return c;
  const float vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  const float va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  const float sum = va + vb + vc;
  if (!(sum > 0.0f)) return a;  // a degenerate triangle
  // Inside the face, va, vb and vc over their sum are the corner weights; a's weight is implied by
  // starting from a.
  return a + ab * (vb / sum) + ac * (vc / sum);
}

}  // namespace engine::overlap
