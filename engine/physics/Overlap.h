// Exact yes/no overlap tests between the primitive shapes, used for trigger pairs. Touching
// counts as overlapping. Boxes are given by centre, rotation (as a matrix) and half extents.
#pragma once

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

namespace engine::overlap {

struct Box {
  glm::vec3 center;
  glm::mat3 axes;  // columns: the box's local x, y, z in world space
  glm::vec3 half;
};

struct Segment {
  glm::vec3 a, b;
};

// Separating-axis tests.
bool boxBox(const Box& p, const Box& q);
bool boxTriangle(const Box& box, const glm::vec3& v0, const glm::vec3& v1, const glm::vec3& v2);

// Capsules: a segment and a radius. The squared distance from a segment to a convex shape is
// convex along the segment, so a golden-section search finds its minimum.
bool capsuleBox(const Segment& s, float radius, const Box& box);
bool capsuleTriangle(const Segment& s, float radius, const glm::vec3& v0, const glm::vec3& v1, const glm::vec3& v2);

glm::vec3 closestOnTriangle(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);

}  // namespace engine::overlap
