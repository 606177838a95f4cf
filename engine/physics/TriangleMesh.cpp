/*
 * Builds an indexed triangle list by appending. Each method reads the vertex count before it adds
 * its corners, then writes indices offset by that count, so shapes already in the mesh keep valid
 * indices. Shapes share no corners with each other.
 */
#include "engine/physics/TriangleMesh.h"

#include <glm/geometric.hpp>

namespace engine {

void TriangleMesh::addTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
  const auto base = static_cast<std::uint32_t>(vertices.size());
  vertices.insert(vertices.end(), {a, b, c});
  indices.insert(indices.end(), {base, base + 1, base + 2});
}

// Each face gets its own four corners, so a box adds 24 vertices and 36 indices (12 triangles).
void TriangleMesh::addBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation) {
  const glm::vec3 axes[3] = {rotation * glm::vec3(1, 0, 0), rotation * glm::vec3(0, 1, 0),
                             rotation * glm::vec3(0, 0, 1)};
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {1.0f, -1.0f}) {
      // Face normal n with tangents u, v such that u x v = n, so (-u-v, u-v, u+v) winds outwards.
      const int iu = (axis + 1) % 3, iv = (axis + 2) % 3;
      const glm::vec3 n = axes[axis] * sign;
      // Only u takes the sign, which keeps the winding outward on the negative faces. For axis 0
      // and sign -1, u runs along -y and v along +z, so u x v is -x, equal to n.
      const glm::vec3 u = axes[iu] * halfExtents[iu] * sign;
      const glm::vec3 v = axes[iv] * halfExtents[iv];
      const glm::vec3 mid = center + n * halfExtents[axis];
      const auto base = static_cast<std::uint32_t>(vertices.size());
      vertices.insert(vertices.end(), {mid - u - v, mid + u - v, mid + u + v, mid - u + v});
      indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
  }
}

void TriangleMesh::addFloor(const glm::vec3& center, float halfWidthX, float halfDepthZ) {
  // Counter-clockwise seen from above: (x-, z-), (x-, z+), (x+, z+), (x+, z-).
  const auto base = static_cast<std::uint32_t>(vertices.size());
  vertices.insert(vertices.end(), {center + glm::vec3(-halfWidthX, 0, -halfDepthZ),
                                   center + glm::vec3(-halfWidthX, 0, halfDepthZ),
                                   center + glm::vec3(halfWidthX, 0, halfDepthZ),
                                   center + glm::vec3(halfWidthX, 0, -halfDepthZ)});
  // Both triangles share the diagonal from the first corner to the third. The half sizes must be
  // positive, as a single negative one would turn the floor face down.
  indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void TriangleMesh::append(const TriangleMesh& other) {
  const auto base = static_cast<std::uint32_t>(vertices.size());
  vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
  indices.reserve(indices.size() + other.indices.size());
  // The other mesh's indices count from its own first vertex, so they are shifted: with 4 vertices
  // already here, its index 2 becomes 6.
  for (std::uint32_t i : other.indices) indices.push_back(base + i);
}

}  // namespace engine
