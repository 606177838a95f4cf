// A standing capsule's contacts: which way pushes it out of each shape and how deep it is in.
#include "ColliderDescs.h"
#include "engine/physics/PhysicsWorld.h"

#include <array>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

// `position` is where the shape is placed. `normal` points from the shape towards the capsule, and
// `depth` is positive when they overlap and negative for a gap.
struct ContactCase {
  const char* name;
  Shape shape;
  glm::vec3 position;
  glm::quat rotation;
  glm::vec3 normal;
  float depth;
};

// The capsule: radius 0.5, axis from y = 0.5 to y = 1.5 over the origin (feet at 0, head at 2).
TEST(CapsuleContacts, NormalAndDepthPerShape) {
  static TriangleMesh floor;
  floor.vertices = {{-5, -0.1f, -5}, {-5, -0.1f, 5}, {5, -0.1f, 5}, {5, -0.1f, -5}};
  floor.indices = {0, 1, 2, 0, 2, 3};
  const glm::quat quarter = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  // Depths follow from the nearest faces. The floor box's top is at -0.4 + 0.5 = 0.1, above feet
  // at 0; the wall's face is at 0.8 - 0.5 = 0.3, inside the radius of 0.5, so 0.2 deep. The sunk
  // case has its top at 0.7, above the lower axis end, and must still push up.
  const std::vector<ContactCase> cases = {
      {"floor box, 0.1 in", Shape::box({5, 0.5f, 5}), {0, -0.4f, 0}, kNoTurn, {0, 1, 0}, 0.1f},
      {"wall box, 0.2 in", Shape::box({0.5f, 2, 5}), {0.8f, 1, 0}, kNoTurn, {-1, 0, 0}, 0.2f},
      {"turned wall", Shape::box({5, 2, 0.5f}), {0.8f, 1, 0}, quarter, {-1, 0, 0}, 0.2f},
      {"sphere at the knee", Shape::sphere(0.5f), {0, 0.5f, 0.9f}, kNoTurn, {0, 0, -1}, 0.1f},
      {"capsule beside", Shape::capsule(0.5f, 2.0f), {0.9f, 1, 0}, kNoTurn, {-1, 0, 0}, 0.1f},
      {"mesh floor, 0.1 apart", Shape::triangles(floor), {0, 0, 0}, kNoTurn, {0, 1, 0}, -0.1f},
      {"sunk through a box top", Shape::box({5, 0.5f, 5}), {0, 0.2f, 0}, kNoTurn, {0, 1, 0}, 0.7f},
  };
  for (const ContactCase& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld world;
    const ColliderId id = world.addCollider(desc(c.shape), c.position, c.rotation);
    std::array<CapsuleContact, 8> out;
    // The 0.15 margin lets the mesh floor, 0.1 below the feet, be reported although nothing
    // touches.
    const std::size_t n = world.capsuleContacts({0, 0.5f, 0}, {0, 1.5f, 0}, 0.5f, 0.15f, out);
    ASSERT_GE(n, 1u);
    EXPECT_EQ(out[0].collider, id);
    EXPECT_NEAR(out[0].normal.x, c.normal.x, 1e-3f);
    EXPECT_NEAR(out[0].normal.y, c.normal.y, 1e-3f);
    EXPECT_NEAR(out[0].normal.z, c.normal.z, 1e-3f);
    EXPECT_NEAR(out[0].depth, c.depth, 1e-3f);
  }
}

TEST(CapsuleContacts, LeavesOutTriggersDynamicBodiesTheIgnoredAndTheFarAway) {
  PhysicsWorld world;
  const ColliderId self = world.addCollider(desc(Shape::capsule(0.5f, 2.0f)), {0, 1, 0}, kNoTurn);
  world.addCollider(desc(Shape::box({1, 1, 1}), 0, true), {0, 1, 0}, kNoTurn);  // a trigger around it
  // Its near side is at 0.7 - 0.3 = 0.4, inside the capsule's radius, so it is left out for its
  // dynamic body and not for distance.
  const ColliderId body = world.addCollider(desc(Shape::sphere(0.3f)), {0.7f, 1, 0}, kNoTurn);
  world.attachBody(body, BodyDesc{});
  world.addCollider(desc(Shape::box({1, 1, 1})), {0, 1, 3}, kNoTurn);  // 1.5 beyond the skin
  std::array<CapsuleContact, 4> out;
  EXPECT_EQ(world.capsuleContacts({0, 0.5f, 0}, {0, 1.5f, 0}, 0.5f, 0.1f, out, kDefaultRaycastLayers, self), 0u);
  // The same query without the ignored id finds one contact, so the zero above was due to `self`
  // being skipped.
  EXPECT_EQ(world.capsuleContacts({0, 0.5f, 0}, {0, 1.5f, 0}, 0.5f, 0.1f, out), 1u) << "its own collider";
}

}  // namespace
}  // namespace engine
