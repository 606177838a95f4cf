// How far a capsule sits inside (or short of) the primitive shapes, and which way pushes it out:
// what a character controller needs to slide along walls and stand on floors. Every test
// returns false when the shapes are farther apart than `skin`.
#pragma once

#include "engine/physics/Overlap.h"

#include <glm/vec3.hpp>

namespace engine::overlap {

struct Contact {
  glm::vec3 normal{0.0f, 1.0f, 0.0f};  // unit, from the other shape towards the capsule
  float depth = 0.0f;                  // overlap along normal; negative: that far apart
  glm::vec3 point{0.0f};               // on the other shape's surface
  bool edge = false;                   // the point is on an edge or corner of a box or triangle, not inside a face
};

bool capsuleSphereContact(const Segment& s, float radius, const glm::vec3& center, float sphereRadius, float skin,
                          Contact& out);
bool capsuleCapsuleContact(const Segment& s, float radius, const Segment& other, float otherRadius, float skin,
                           Contact& out);
bool capsuleBoxContact(const Segment& s, float radius, const Box& box, float skin, Contact& out);
bool capsuleTriangleContact(const Segment& s, float radius, const glm::vec3& v0, const glm::vec3& v1,
                            const glm::vec3& v2, float skin, Contact& out);

// The point of segment [a, b] nearest to p.
glm::vec3 closestOnSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b);

}  // namespace engine::overlap
