#include "engine/physics/PhysicsWorld.h"

#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <gtest/gtest.h>

#include "ColliderDescs.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
struct RayCase {
  const char* name;
  Shape shape;
  glm::vec3 position;
  glm::quat rotation;
  float distance;
  glm::vec3 normal;
};

TEST(PhysicsRay, FirstHitDistancePointAndNormalPerShape) {
  static TriangleMesh wall;
  wall.addBox(glm::vec3(0.0f), glm::vec3(0.5f, 3.0f, 3.0f));
  const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
  const std::vector<RayCase> cases = {
      {"box", Shape::box(glm::vec3(1.0f)), {6, 0, 0}, kNoTurn, 5.0f, {-1, 0, 0}},
      {"turned box", Shape::box(glm::vec3(2.0f, 1.0f, 1.0f)), {6, 0, 0}, turned, 5.0f, {-1, 0, 0}},
      {"sphere", Shape::sphere(0.5f), {4, 0, 0}, kNoTurn, 3.5f, {-1, 0, 0}},
      {"capsule side", Shape::capsule(0.5f, 3.0f), {4, 0.7f, 0}, kNoTurn, 3.5f, {-1, 0, 0}},
      {"capsule cap", Shape::capsule(0.5f, 3.0f, 0), {4, 0, 0}, kNoTurn, 2.5f, {-1, 0, 0}},
      {"mesh", Shape::triangles(wall), {8, 0, 0}, kNoTurn, 7.5f, {-1, 0, 0}},
  };
  for (const RayCase& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld world;
    const ColliderId near = world.addCollider(desc(c.shape), c.position, c.rotation);
    world.addCollider(desc(Shape::box(glm::vec3(1.0f))), {20, 0, 0}, kNoTurn);  // behind it
    const auto hit = world.raycast({0, 0, 0}, {2, 0, 0}, 50.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, near);
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
    EXPECT_NEAR(hit->point.x, c.distance, 1e-4f);
    EXPECT_NEAR(glm::length(hit->normal - c.normal), 0.0f, 1e-4f);
    EXPECT_FALSE(world.raycast({0, 0, 0}, {1, 0, 0}, c.distance - 0.01f).has_value()) << "too short";
    EXPECT_FALSE(world.raycast({0, 0, 0}, {-1, 0, 0}, 50.0f).has_value()) << "wrong way";
  }
}

TEST(PhysicsRay, LayerMaskIgnoreRaycastLayerAndTriggers) {
  PhysicsWorld world;
  const ColliderId trigger = world.addCollider(desc(Shape::box(glm::vec3(1.0f)), 0, true), {3, 0, 0}, kNoTurn);
  const ColliderId ignored = world.addCollider(desc(Shape::box(glm::vec3(1.0f)), kIgnoreRaycastLayer), {6, 0, 0}, kNoTurn);
  const ColliderId layer5 = world.addCollider(desc(Shape::box(glm::vec3(1.0f)), 5), {9, 0, 0}, kNoTurn);
  const glm::vec3 o(0.0f), x(1, 0, 0);

  EXPECT_EQ(world.raycast(o, x)->collider, trigger);  // triggers are hit by default (shots reach volumes)
  EXPECT_EQ(world.raycast(o, x, 50.0f, kDefaultRaycastLayers, TriggerHits::Ignore)->collider, layer5);
  EXPECT_EQ(world.raycast(o, x, 50.0f, 1u << kIgnoreRaycastLayer)->collider, ignored);
  EXPECT_EQ(world.raycast(o, x, 50.0f, 1u << 5)->collider, layer5);
  EXPECT_FALSE(world.raycast(o, x, 50.0f, 1u << 7).has_value());
  world.setEnabled(layer5, false);
  EXPECT_FALSE(world.raycast(o, x, 50.0f, 1u << 5).has_value());
  EXPECT_EQ(world.raycastCount(), 6u);
}

TEST(PhysicsRay, RayFromInsideAVolumePassesOut) {
  PhysicsWorld world;
  world.addCollider(desc(Shape::box(glm::vec3(2.0f)), 0, true), {0, 0, 0}, kNoTurn);
  world.addCollider(desc(Shape::sphere(1.0f)), {0, 0, 0}, kNoTurn);
  const ColliderId wall = world.addCollider(desc(Shape::box(glm::vec3(0.5f, 5, 5))), {10, 0, 0}, kNoTurn);
  const auto hit = world.raycast({0.5f, 0, 0}, {1, 0, 0});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, wall);
  EXPECT_NEAR(hit->distance, 9.0f, 1e-4f);
}

TEST(PhysicsRay, MovedColliderIsHitWhereItNowIs) {
  PhysicsWorld world;
  const ColliderId box = world.addCollider(desc(Shape::box(glm::vec3(1.0f))), {5, 0, 0}, kNoTurn);
  world.setTransform(box, {0, 0, 8}, kNoTurn);
  EXPECT_FALSE(world.raycast({0, 0, 0}, {1, 0, 0}).has_value());
  EXPECT_NEAR(world.raycast({0, 0, 0}, {0, 0, 1})->distance, 7.0f, 1e-4f);
}

// Many colliders, moved and removed between rounds: every ray finds the same first hit as the
// colliders tried one by one. With thousands more colliders far off, added after the first round,
// the ray grid takes more lists for them in the middle of the run.
class PhysicsRayCrowded : public testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(FarColliders, PhysicsRayCrowded, testing::Values(0, 20000));

TEST_P(PhysicsRayCrowded, CrowdedLevelGivesTheNearestOfEveryCollider) {
  std::mt19937 rng(42);
  std::uniform_real_distribution<float> pos(-30.0f, 30.0f), size(0.2f, 3.0f), unit(-1.0f, 1.0f);
  static TriangleMesh ground;
  ground.addFloor({0, 0, 0}, 60.0f, 60.0f);
  auto randomShape = [&](int i) {
    switch (i % 3) {
      case 0: return Shape::box({size(rng), size(rng), size(rng)});
      case 1: return Shape::sphere(size(rng));
      default: return Shape::capsule(size(rng) * 0.5f, size(rng) * 3.0f, i % 2);
    }
  };
  PhysicsWorld world;
  struct Single {
    std::unique_ptr<PhysicsWorld> alone;
    ColliderId inWorld, inAlone;
  };
  std::vector<Single> all;
  for (int i = 0; i < 50; ++i) {
    const ColliderDesc d = desc(i == 0 ? Shape::triangles(ground) : randomShape(i));
    const glm::vec3 at(pos(rng), pos(rng) * 0.1f + 2.0f, pos(rng));
    const glm::quat turn = glm::normalize(glm::quat(unit(rng), unit(rng), unit(rng), unit(rng)));
    Single s{std::make_unique<PhysicsWorld>(), {}, {}};
    s.inWorld = world.addCollider(d, at, turn);
    s.inAlone = s.alone->addCollider(d, at, turn);
    all.push_back(std::move(s));
  }
  for (int round = 0; round < 3; ++round) {
    if (round == 1)
      for (int i = 0; i < GetParam(); ++i)
        world.addCollider(desc(Shape::sphere(0.5f)), {1000.0f + 2.0f * static_cast<float>(i % 200), 0, 2.0f * static_cast<float>(i / 200)}, kNoTurn);
    for (int r = 0; r < 100; ++r) {
      const glm::vec3 o(pos(rng), 2.0f + unit(rng), pos(rng));
      const glm::vec3 dir(unit(rng), unit(rng) * 0.3f, unit(rng));
      const float length = 5.0f + 60.0f * std::fabs(unit(rng));
      float nearest = 1e9f;
      for (const Single& s : all) {
        if (!s.inWorld.valid()) continue;
        if (auto h = s.alone->raycast(o, dir, length)) nearest = std::min(nearest, h->distance);
      }
      const auto hit = world.raycast(o, dir, length);
      ASSERT_EQ(hit.has_value(), nearest < 1e9f) << "round " << round << " ray " << r;
      if (hit) {
        ASSERT_NEAR(hit->distance, nearest, 1e-4f) << "round " << round << " ray " << r;
      }
    }
    // Everyone but the ground moves somewhere else; a few leave.
    for (std::size_t i = 1; i < all.size(); ++i) {
      Single& s = all[i];
      if (!s.inWorld.valid()) continue;
      if (rng() % 10 == 0) {
        world.removeCollider(s.inWorld);
        s.inWorld = {};
        continue;
      }
      const glm::vec3 at(pos(rng), pos(rng) * 0.1f + 2.0f, pos(rng));
      world.setTransform(s.inWorld, at, kNoTurn);
      s.alone->setTransform(s.inAlone, at, kNoTurn);
    }
  }
}

// A level of one large mesh (a floor and walls) with colliders standing on it: the mesh is searched
// last and only as far as the nearest hit, yet every hit is the very one (collider, distance,
// normal, to the bit) that the mesh or the collider tried alone gives.
TEST(PhysicsRay, LargeMeshLevelGivesExactlyTheHitsOfEachColliderAlone) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> pos(-40.0f, 40.0f), unit(-1.0f, 1.0f), size(0.5f, 3.0f);
  static TriangleMesh level;
  level.addFloor({0, 0, 0}, 50.0f, 50.0f);
  for (int i = 0; i < 40; ++i) level.addBox({pos(rng), 1.5f, pos(rng)}, {size(rng), 1.5f, size(rng)});
  PhysicsWorld world;
  PhysicsWorld meshAlone;
  const ColliderId mesh = world.addCollider(desc(Shape::triangles(level), 0, false, Motion::Static), {}, kNoTurn);
  meshAlone.addCollider(desc(Shape::triangles(level), 0, false, Motion::Static), {}, kNoTurn);
  PhysicsWorld othersAlone;  // the small colliders without the level
  for (int i = 0; i < 60; ++i) {
    const glm::vec3 at(pos(rng), 1.0f, pos(rng));
    const Shape s = i % 2 ? Shape::box({size(rng), 1.0f, size(rng)}) : Shape::capsule(0.4f, 1.8f);
    world.addCollider(desc(s), at, kNoTurn);
    othersAlone.addCollider(desc(s), at, kNoTurn);
  }
  int meshHits = 0, otherHits = 0;
  for (int r = 0; r < 400; ++r) {
    const glm::vec3 o(pos(rng), 0.5f + 2.0f * std::fabs(unit(rng)), pos(rng));
    const glm::vec3 dir(unit(rng), unit(rng) * 0.2f, unit(rng));
    const float length = 10.0f + 80.0f * std::fabs(unit(rng));
    const auto hit = world.raycast(o, dir, length);
    const auto m = meshAlone.raycast(o, dir, length), b = othersAlone.raycast(o, dir, length);
    ASSERT_EQ(hit.has_value(), m.has_value() || b.has_value()) << "ray " << r;
    if (!hit) continue;
    const bool meshFirst = m && (!b || m->distance <= b->distance);
    const RayHit& want = meshFirst ? *m : *b;
    ASSERT_EQ(hit->distance, want.distance) << "ray " << r;
    ASSERT_EQ(hit->normal, want.normal) << "ray " << r;
    ASSERT_EQ(hit->collider == mesh, meshFirst) << "ray " << r;
    ++(meshFirst ? meshHits : otherHits);
  }
  EXPECT_GT(meshHits, 50);
  EXPECT_GT(otherHits, 30);
}

// A mesh's rays skip the triangles whose bounds they miss: each ray's nearest hit must still be,
// to the bit, the one Bullet's own triangle test gives over the same segment with every
// triangle tried. Rays along the axes (a direction with zero parts), grazing box faces and
// starting on them are there beside random ones, over turned and tilted boxes.
TEST(PhysicsRay, MeshRaysFindTheNearestOfEveryTriangleTried) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> pos(-30.0f, 30.0f), unit(-1.0f, 1.0f), size(0.2f, 4.0f);
  static TriangleMesh level;
  level.addFloor({0, 0, 0}, 40.0f, 40.0f);
  level.addBox({0, 2, -35}, {38, 2, 0.5f});  // a long wall: listed apart from the cells
  std::vector<glm::vec3> faces;              // points on the faces of the unturned boxes
  for (int i = 0; i < 80; ++i) {
    const glm::vec3 c(pos(rng), size(rng), pos(rng)), h(size(rng), size(rng), size(rng));
    const float turn = i % 3 == 0 ? 0.0f : unit(rng) * 3.1416f;
    const glm::quat q = glm::angleAxis(turn, glm::normalize(glm::vec3(0.2f * unit(rng) * float(i % 5 == 1), 1, 0)));
    level.addBox(c, h, q);
    if (turn == 0.0f) faces.push_back(c + glm::vec3(h.x, 0.5f * h.y, 0.0f));
  }
  PhysicsWorld world;
  world.addCollider(desc(Shape::triangles(level), 0, false, Motion::Static), {}, kNoTurn);
  std::vector<int> indices(level.indices.begin(), level.indices.end());
  std::vector<float> vertices;
  for (const glm::vec3& v : level.vertices) vertices.insert(vertices.end(), {v.x, v.y, v.z});
  btTriangleIndexVertexArray array(static_cast<int>(level.triangleCount()), indices.data(), 3 * sizeof(int),
                                   static_cast<int>(level.vertices.size()), vertices.data(), 3 * sizeof(float));
  btBvhTriangleMeshShape shape(&array, true, true);
  struct Nearest : btTriangleRaycastCallback {
    using btTriangleRaycastCallback::btTriangleRaycastCallback;
    btScalar reportHit(const btVector3&, btScalar fraction, int, int) override { return fraction; }
  };
  struct Ray {
    glm::vec3 origin, direction;
  };
  std::vector<Ray> rays;
  for (int r = 0; r < 300; ++r) rays.push_back({{pos(rng), 0.3f + 3 * std::fabs(unit(rng)), pos(rng)}, {unit(rng), 0.2f * unit(rng), unit(rng)}});
  for (const glm::vec3 axis : {glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, 0, -1), glm::vec3(0, -1, 0)})
    for (int r = 0; r < 60; ++r) rays.push_back({{pos(rng), 0.5f + 3 * std::fabs(unit(rng)), pos(rng)}, axis});
  for (const glm::vec3& f : faces) {
    rays.push_back({f + glm::vec3(0, 0, -20), {0, 0, 1}});   // in the face's plane
    rays.push_back({f, {1, 0, 0.3f}});                       // from the face outwards
    rays.push_back({f, {-1, 0.1f, 0.2f}});                   // from the face inwards
    rays.push_back({f + glm::vec3(0, 20, 0), {0, -1, 0}});   // down the face
  }
  // Just past the long wall's end: Bullet's test takes points up to a ten-thousandth of a
  // triangle's height outside its edges, 7.6 mm here.
  for (float out : {0.0005f, 0.002f, 0.004f, 0.006f}) rays.push_back({{38.0f + out, 2, -20}, {0, 0, -1}});
  int hits = 0;
  for (std::size_t r = 0; r < rays.size(); ++r) {
    const glm::vec3 o = rays[r].origin, dir = rays[r].direction;
    const float length = 70.0f;
    const auto hit = world.raycast(o, dir, length);
    const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z);  // as the world makes it a unit
    const glm::vec3 d = dir / len;
    const btVector3 from(o.x, o.y, o.z), to = from + btVector3(d.x, d.y, d.z) * length;
    Nearest all(from, to, btTriangleRaycastCallback::kF_None);
    shape.processAllTriangles(&all, btVector3(-1e4f, -1e4f, -1e4f), btVector3(1e4f, 1e4f, 1e4f));
    ASSERT_EQ(hit.has_value(), all.m_hitFraction < 1.0f) << "ray " << r;
    if (hit) {
      ASSERT_EQ(hit->distance, all.m_hitFraction * length) << "ray " << r;
      ++hits;
    }
  }
  EXPECT_GT(hits, 400);
}

// Two triangles hit at the very same distance: the one the mesh lists first gives the normal,
// however the grid orders its trials (a floor over many cells waits for the walk; a group's face
// the ray enters first is tried first). The ray comes down onto a flat square along the edge
// of a tilted triangle, so that both are hit at exactly half its length.
TEST(PhysicsRay, OfTwoTrianglesHitAtTheSameDistanceTheFirstListedGivesTheNormal) {
  struct Case {
    const char* name;
    bool floorFirst;  // a floor over many cells first, else a small square in one group with the tilt
  };
  for (const Case& c : {Case{"floor, then a tilted pair", true}, Case{"square and tilted pair in one group", false}}) {
    TriangleMesh level;
    if (c.floorFirst) level.addFloor({0, 0, 0}, 60.0f, 60.0f);
    else level.addFloor({0, 0, 0}, 1.0f, 1.0f);
    level.addTriangle({-1, 0, 0}, {1, 0, 0}, {0, 1, 1});   // its lower edge on the floor, at z = 0
    level.addTriangle({-1, 0, 0}, {0, 1, 1}, {-1, 1, 1});
    PhysicsWorld world;
    world.addCollider(desc(Shape::triangles(level), 0, false, Motion::Static), {}, kNoTurn);
    const auto hit = world.raycast({0.2f, 5.0f, 0.0f}, {0, -1, 0}, 10.0f);
    ASSERT_TRUE(hit) << c.name;
    EXPECT_EQ(hit->distance, 5.0f) << c.name;
    EXPECT_EQ(hit->normal, glm::vec3(0, 1, 0)) << c.name;
  }
}

class PhysicsTrigger : public ::testing::Test {
 protected:
  PhysicsWorld world;
  ColliderId volume = world.addCollider(desc(Shape::box(glm::vec3(1.0f)), 0, true, Motion::Static),
                                        {0, 0, 0}, kNoTurn);
  ColliderId ball = world.addCollider(desc(Shape::sphere(0.5f)), {5, 5, 5}, kNoTurn);

  std::vector<TriggerEntry> stepAt(const glm::vec3& p) {
    world.setTransform(ball, p, kNoTurn);
    world.step(kFrame);
    auto e = world.triggerEntries();
    return {e.begin(), e.end()};
  }
};

TEST_F(PhysicsTrigger, SphereByTheCornerInsideTheBoundsIsNoEntry) {
  // 0.52 from the corner (1, 1, 1): bounding boxes overlap, shapes do not.
  EXPECT_TRUE(stepAt({1.3f, 1.3f, 1.3f}).empty());
  EXPECT_FALSE(world.overlapping(volume, ball));
  // 0.35 from the corner: touching.
  const auto entered = stepAt({1.2f, 1.2f, 1.2f});
  ASSERT_EQ(entered.size(), 1u);
  EXPECT_EQ(entered[0].trigger, volume);
  EXPECT_EQ(entered[0].other, ball);
  EXPECT_TRUE(world.overlapping(volume, ball));
}

TEST(PhysicsTriggerShapes, ExactOverlapForEachPairOfShapes) {
  static TriangleMesh floor;
  floor.addFloor({0, 0, 0}, 5.0f, 5.0f);
  struct Case {
    const char* name;
    Shape volume, other;
    glm::vec3 apart, touching;  // where the other stands: bounds overlapping in both
  };
  const std::vector<Case> cases = {
      {"box by box", Shape::box(glm::vec3(1.0f)), Shape::box(glm::vec3(0.5f)), {1.53f, 0, 0}, {1.47f, 0, 0}},
      {"turned box by box", Shape::box(glm::vec3(1.0f)), Shape::box(glm::vec3(0.5f)), {1.7371f, 0, 0}, {1.6771f, 0, 0}},
      {"capsule by a box edge", Shape::box(glm::vec3(1.0f)), Shape::capsule(0.5f, 2.0f), {1.4f, 0, 1.4f}, {1.3f, 0, 1.3f}},
      {"capsule by capsule", Shape::capsule(0.5f, 3.0f), Shape::capsule(0.5f, 2.0f, 0), {0.0f, 2.03f, 0}, {0.0f, 1.97f, 0}},
      {"capsule on the floor", Shape::triangles(floor), Shape::capsule(0.5f, 2.0f), {1, 1.03f, 1}, {1, 0.97f, 1}},
      {"box on the floor", Shape::triangles(floor), Shape::box(glm::vec3(0.5f)), {1, 0.52f, 1}, {1, 0.48f, 1}},
      {"sphere on the floor", Shape::triangles(floor), Shape::sphere(0.5f), {1, 0.52f, 1}, {1, 0.48f, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld world;
    const ColliderId volume = world.addCollider(desc(c.volume, 0, true, Motion::Static), {0, 0, 0}, kNoTurn);
    const glm::quat turn = std::string(c.name).starts_with("turned")
                               ? glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)) : kNoTurn;
    const ColliderId other = world.addCollider(desc(c.other), c.apart, turn);
    world.step(kFrame);
    EXPECT_TRUE(world.triggerEntries().empty());
    world.setTransform(other, c.touching, turn);
    world.step(kFrame);
    ASSERT_EQ(world.triggerEntries().size(), 1u);
    EXPECT_EQ(world.triggerEntries()[0].trigger, volume);
  }
}

TEST_F(PhysicsTrigger, EntryOnceUntilItSeparates) {
  EXPECT_EQ(stepAt({0.5f, 0, 0}).size(), 1u);
  EXPECT_TRUE(stepAt({0.6f, 0, 0}).empty());
  EXPECT_TRUE(stepAt({0.0f, 0, 0}).empty());  // deep inside, still the same overlap
  EXPECT_TRUE(stepAt({3.0f, 0, 0}).empty());  // left
  EXPECT_EQ(stepAt({1.4f, 0, 0}).size(), 1u);  // back in: a new entry
  world.setEnabled(ball, false);
  EXPECT_TRUE(stepAt({1.4f, 0, 0}).empty());
  world.setEnabled(ball, true);
  EXPECT_EQ(stepAt({1.4f, 0, 0}).size(), 1u);  // switched back on inside the volume
}

TEST_F(PhysicsTrigger, WhatCountsAsAnEntry) {
  // Static colliders inside a static volume are no entry; two triggers meet only when one carries
  // a rigid body, which also makes the other volume report the static box it sits in.
  world.addCollider(desc(Shape::box(glm::vec3(0.5f)), 0, false, Motion::Static), {0, 0, 0}, kNoTurn);
  const ColliderId otherVolume =
      world.addCollider(desc(Shape::sphere(0.5f), 0, true, Motion::Static), {0.5f, 0, 0}, kNoTurn);
  EXPECT_TRUE(stepAt({5, 5, 5}).empty());
  BodyDesc body;
  body.useGravity = false;
  world.attachBody(otherVolume, body);
  const auto entered = stepAt({5, 5, 5});
  ASSERT_EQ(entered.size(), 2u);  // the other volume meets the first volume and the static box
  EXPECT_EQ(entered[0].trigger, volume);
  EXPECT_EQ(entered[0].other, otherVolume);
  EXPECT_EQ(entered[1].trigger, otherVolume);
  world.removeCollider(otherVolume);
  EXPECT_TRUE(stepAt({5, 5, 5}).empty());
}

TEST(PhysicsBody, ForceActsOverOneStepAndGravityDropsItOntoTheFloor) {
  PhysicsWorld world;
  static TriangleMesh floor;
  floor.addFloor({0, 0, 0}, 50.0f, 50.0f);
  world.addCollider(desc(Shape::triangles(floor), 0, false, Motion::Static), {0, 0, 0}, kNoTurn);
  const ColliderId ball = world.addCollider(desc(Shape::sphere(0.5f)), {0, 3, 0}, kNoTurn);
  BodyDesc body;
  body.mass = 2.0f;
  world.attachBody(ball, body);
  ASSERT_EQ(world.dynamicBodies().size(), 1u);

  world.addForce(ball, {120.0f, 0, 0});  // one frame of 120 N on 2 kg: +1 m/s
  world.step(kFrame);
  EXPECT_NEAR(world.velocity(ball).x, 1.0f, 1e-3f);
  world.step(kFrame);
  EXPECT_NEAR(world.velocity(ball).x, 1.0f, 1e-3f);  // a plain force acts once
  for (int i = 0; i < 180; ++i) world.step(kFrame);
  const Pose p = world.transform(ball);
  EXPECT_NEAR(p.position.y, 0.5f, 0.05f);  // resting on the floor
  EXPECT_GT(p.position.x, 1.0f);
  // Rays see the body where the step left it.
  EXPECT_NEAR(world.raycast({p.position.x, 5, 0}, {0, -1, 0})->distance, 5.0f - (p.position.y + 0.5f), 1e-3f);

  world.addForce(ball, {0, 0, 4.0f}, ForceMode::Impulse);
  EXPECT_NEAR(world.velocity(ball).z, 2.0f, 1e-4f);
}

TEST(PhysicsQuery, OverlapSphereIsExact) {
  PhysicsWorld world;
  const ColliderId box = world.addCollider(desc(Shape::box(glm::vec3(1.0f))), {0, 0, 0}, kNoTurn);
  const ColliderId capsule = world.addCollider(desc(Shape::capsule(0.5f, 2.0f)), {4, 0, 0}, kNoTurn);
  std::array<ColliderId, 4> out{};
  EXPECT_EQ(world.overlapSphere({1.3f, 1.3f, 1.3f}, 0.5f, out), 0u);  // by the corner
  ASSERT_EQ(world.overlapSphere({1.2f, 1.2f, 1.2f}, 0.5f, out), 1u);
  EXPECT_EQ(out[0], box);
  EXPECT_EQ(world.overlapSphere({4.6f, 1.4f, 0.0f}, 0.5f, out), 0u);  // by the cap, inside the bounds
  ASSERT_EQ(world.overlapSphere({4.0f, 1.4f, 0.0f}, 0.5f, out), 1u);  // on the cap
  EXPECT_EQ(out[0], capsule);
  EXPECT_EQ(world.overlapSphere({2.5f, 0, 0}, 1.6f, out), 2u);
}

TEST(PhysicsCollider, BadShapeIsOneLogLineAndNoCollider) {
  std::vector<std::string> lines;
  const int sink = log::addSink([&](LogLevel, std::string_view t) { lines.emplace_back(t); });
  PhysicsWorld world;
  TriangleMesh broken;
  broken.vertices = {{0, 0, 0}, {1, 0, 0}};
  broken.indices = {0, 1, 7};
  EXPECT_FALSE(world.addCollider(desc(Shape::box({1, -1, 1})), {0, 0, 0}, kNoTurn).valid());
  EXPECT_FALSE(world.addCollider(desc(Shape::triangles(broken)), {0, 0, 0}, kNoTurn).valid());
  log::removeSink(sink);
  EXPECT_EQ(lines.size(), 2u);
  EXPECT_EQ(world.colliderCount(), 0u);

  const ColliderId a = world.addCollider(desc(Shape::sphere(1.0f)), {0, 0, 0}, kNoTurn);
  world.removeCollider(a);
  const ColliderId b = world.addCollider(desc(Shape::sphere(1.0f)), {0, 0, 0}, kNoTurn);
  EXPECT_FALSE(world.contains(a));  // a stale handle never reaches the slot's new collider
  EXPECT_TRUE(world.contains(b));
}

}  // namespace
}  // namespace engine
