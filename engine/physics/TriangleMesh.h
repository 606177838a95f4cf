// A triangle soup: the static level geometry that mesh colliders and the navigation mesh are
// built from. Triangles wind counter-clockwise seen from their front (outward) side.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct TriangleMesh {
  std::vector<glm::vec3> vertices;
  std::vector<std::uint32_t> indices;  // three per triangle, into `vertices`

  void addTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
  // A solid box's six faces, all facing outwards; rotation turns the box about its centre.
  void addBox(const glm::vec3& center, const glm::vec3& halfExtents,
              const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  // An upward-facing rectangle at height y (a floor).
  void addFloor(const glm::vec3& center, float halfWidthX, float halfDepthZ);
  void append(const TriangleMesh& other);

  [[nodiscard]] std::size_t triangleCount() const noexcept { return indices.size() / 3; }
  [[nodiscard]] bool empty() const noexcept { return indices.empty(); }
};

}  // namespace engine
