/*
 * Builds navigation meshes from small generated levels, then checks agents and queries against
 * distances worked out by hand. Most tests share a fixture that builds a floor with a block before
 * the test body; they make a request, step the world by 1/60 s frames and read positions, paths
 * and velocities back. A destination is accepted at once, but its path is found in a later update,
 * so the order of request, update and check matters. The remaining tests build their own worlds to
 * cover agents added before the mesh, unusable levels and point lookup.
 */
#include "engine/nav/NavWorld.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>
#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A 20 m square floor with a 4 m block standing in its middle.
LevelGeometry floorWithBlock(bool block = true) {
  LevelGeometry level;
  level.triangles.addFloor({0, 0, 0}, 10.0f, 10.0f);
  // Centre height 1.5 with half height 1.5 stands the block on the floor, from y = 0 to 3; its
  // sides are at x and z = -2 and 2.
  if (block) level.addBox({0, 1.5f, 0}, {2.0f, 1.5f, 2.0f});
  return level;
}

// Heights are dropped on the by-value copies, so a small offset between the mesh surface and the
// floor does not count as distance.
float flatDistance(glm::vec3 a, glm::vec3 b) {
  a.y = b.y = 0.0f;
  return glm::distance(a, b);
}

// Collects log lines for as long as it lives. `lines` must stay declared before `sink`, since
// members are initialised in that order and the sink writes to it. The sink holds this object's
// address, so an instance must not be copied or moved.
struct LogLines {
  std::vector<std::string> lines;
  int sink = log::addSink([this](LogLevel, std::string_view t) { lines.emplace_back(t); });
  ~LogLines() { log::removeSink(sink); }
};

class NavFloor : public ::testing::Test {
 protected:
  NavWorld nav;
  void SetUp() override { ASSERT_TRUE(nav.build(floorWithBlock())); }
  // Runs updates until `done` or the time runs out; returns the seconds it took.
  template <class F>
  float runUntil(F done, float seconds = 20.0f) {
    // `done` is asked before each update, the first included, so it can also sample the state
    // frame by frame. On a timeout the loop just ends, which is why callers check the outcome
    // again afterwards.
    float t = 0.0f;
    for (; t < seconds && !done(); t += kFrame) nav.update(kFrame);
    return t;
  }
};

TEST_F(NavFloor, MeshLeavesTheBlockAndItsMarginOut) {
  EXPECT_GT(nav.polygonCount(), 0);
  EXPECT_TRUE(nav.nearestPoint({-8, 0, -8}, 0.5f).has_value());
  EXPECT_FALSE(nav.nearestPoint({0, 0, 0}, 0.5f).has_value());       // under the block
  // The mesh should begin near x = 2.5, the side at 2 plus the 0.5 radius. From 2.05 a reach of
  // 0.1 gets to 2.15 and finds nothing, while 2.7 is already on it.
  EXPECT_FALSE(nav.nearestPoint({2.05f, 0, 0}, 0.1f).has_value());   // an agent radius from its side
  EXPECT_TRUE(nav.nearestPoint({2.7f, 0, 0}, 0.1f).has_value());
}

TEST_F(NavFloor, AgentWalksAroundTheBlockToItsDestination) {
  const AgentId a = nav.addAgent({-8, 0, 0});
  ASSERT_TRUE(nav.isOnNavMesh(a));
  ASSERT_TRUE(nav.setDestination(a, {8, 0, 0}));
  EXPECT_TRUE(nav.pathPending(a));
  nav.update(kFrame);
  EXPECT_FALSE(nav.pathPending(a));
  EXPECT_EQ(nav.pathStatus(a), PathStatus::Complete);
  // Straight through is 16 m. Round a corner at (2.5, 2.5) it is about 6.04 + 5 + 6.04 = 17.1 m,
  // so anything up to 16.1 would mean a path through the block.
  EXPECT_GT(nav.remainingDistance(a), 16.1f);  // the way round is longer than straight through
  bool throughBlock = false;
  const float t = runUntil([&] {
    const glm::vec3 p = nav.position(a);
    // The flag is kept once set, so a single frame inside the block fails the test. At 3.5 m/s a
    // frame covers about 6 cm, too little to jump over a 4 m block unseen.
    throughBlock |= std::fabs(p.x) < 2.0f && std::fabs(p.z) < 2.0f;
    return flatDistance(p, {8, 0, 0}) < 0.05f;
  });
  EXPECT_FALSE(throughBlock);
  EXPECT_LT(t, 8.0f);  // 3.5 m/s over some 17 m
  EXPECT_LT(nav.remainingDistance(a), 0.05f);
}

TEST_F(NavFloor, APathForAPlannerGoesRoundTheBlockAndEndsAtTheGoal) {
  std::vector<glm::vec3> corners;
  ASSERT_EQ(nav.findPath({-8, 0, 0}, {8, 0, 0}, corners), PathStatus::Complete);
  ASSERT_GE(corners.size(), 3u) << "a straight line would cross the block";
  EXPECT_LT(flatDistance(corners.back(), {8, 0, 0}), 0.3f);
  // A point is outside the square when its larger coordinate exceeds 2: (2.5, 1) passes, (1, -1.5)
  // does not.
  for (const auto& c : corners) EXPECT_GT(std::max(std::abs(c.x), std::abs(c.z)), 2.0f) << "no corner inside the block";
  // The vector still holds the corners of the successful search, so finding it empty below shows
  // that a failed search clears it.
  EXPECT_EQ(nav.findPath({-8, 0, 0}, {40, 0, 40}, corners), PathStatus::Invalid) << "the goal is far off the mesh";
  EXPECT_TRUE(corners.empty());
  NavWorld empty;
  EXPECT_EQ(empty.findPath({0, 0, 0}, {1, 0, 1}, corners), PathStatus::Invalid);
}

TEST_F(NavFloor, StoppingDistanceBrakesShortOfTheDestination) {
  AgentParams p;
  p.stoppingDistance = 2.0f;
  const AgentId a = nav.addAgent({-8, 0, 5}, p);
  nav.setDestination(a, {8, 0, 5});
  // Runs a fixed time rather than until arrival, because the agent has to be at rest when
  // measured: 14 m at 3.5 m/s takes 4 s, and the rest is for speeding up and braking.
  runUntil([] { return false; }, 8.0f);
  const float d = flatDistance(nav.position(a), {8, 0, 5});
  EXPECT_LT(d, 2.0f);
  EXPECT_GT(d, 1.8f);  // it brakes early enough to come to rest there
  EXPECT_LT(glm::length(nav.velocity(a)), 1e-3f);
  EXPECT_TRUE(nav.hasPath(a));
}

TEST_F(NavFloor, StoppedAgentStandsAndResumesItsPath) {
  const AgentId a = nav.addAgent({-8, 0, -6});
  nav.setDestination(a, {8, 0, -6});
  runUntil([] { return false; }, 1.0f);
  nav.setStopped(a, true);
  EXPECT_TRUE(nav.isStopped(a));
  // This second lets the agent brake; standing still is measured over the next one.
  runUntil([] { return false; }, 1.0f);
  const glm::vec3 stoodAt = nav.position(a);
  runUntil([] { return false; }, 1.0f);
  EXPECT_LT(glm::distance(nav.position(a), stoodAt), 1e-4f);
  EXPECT_TRUE(nav.hasPath(a));
  nav.setStopped(a, false);
  runUntil([&] { return flatDistance(nav.position(a), {8, 0, -6}) < 0.05f; });
  EXPECT_LT(flatDistance(nav.position(a), {8, 0, -6}), 0.05f);
}

TEST_F(NavFloor, TwoAgentsHeadOnPassWithoutWalkingThroughEachOther) {
  const AgentId a = nav.addAgent({-8, 0, 6});
  const AgentId b = nav.addAgent({8, 0, 6});
  nav.setDestination(a, {8, 0, 6});
  nav.setDestination(b, {-8, 0, 6});
  float closest = 100.0f;
  runUntil([&] {
    closest = std::min(closest, flatDistance(nav.position(a), nav.position(b)));
    // Both must arrive, so two agents blocking each other run into the time limit and fail the
    // distance checks below.
    return flatDistance(nav.position(a), {8, 0, 6}) < 0.1f && flatDistance(nav.position(b), {-8, 0, 6}) < 0.1f;
  });
  EXPECT_GT(closest, 0.9f);  // radii 0.5 + 0.5
  EXPECT_LT(flatDistance(nav.position(a), {8, 0, 6}), 0.1f);
  EXPECT_LT(flatDistance(nav.position(b), {-8, 0, 6}), 0.1f);
}

TEST_F(NavFloor, DisabledAgentStaysOutOfTheCrowd) {
  const AgentId a = nav.addAgent({-8, 0, 0});
  nav.setEnabled(a, false);
  // The request is refused, not kept for later: once enabled again the agent is given a new
  // destination.
  EXPECT_FALSE(nav.setDestination(a, {8, 0, 0}));
  runUntil([] { return false; }, 1.0f);
  EXPECT_LT(flatDistance(nav.position(a), {-8, 0, 0}), 1e-4f);
  nav.setEnabled(a, true);
  EXPECT_TRUE(nav.setDestination(a, {-8, 0, 8}));
  runUntil([&] { return flatDistance(nav.position(a), {-8, 0, 8}) < 0.05f; });
  EXPECT_LT(flatDistance(nav.position(a), {-8, 0, 8}), 0.05f);
}

TEST_F(NavFloor, SearchesBeyondTheBudgetStayPending) {
  NavWorldSettings settings;
  settings.pathSearchesPerUpdate = 1;
  NavWorld slow(settings);
  ASSERT_TRUE(slow.build(floorWithBlock()));
  const AgentId a = slow.addAgent({-8, 0, -8}), b = slow.addAgent({-8, 0, 8});
  slow.setDestination(a, {8, 0, -8});
  slow.setDestination(b, {8, 0, 8});
  // One search is allowed per update, so the first goes to `a` and `b` waits for the second. Until
  // then its distance is the unknown marker, not a number that could pass for arrival.
  slow.update(kFrame);
  EXPECT_FALSE(slow.pathPending(a));
  EXPECT_TRUE(slow.pathPending(b));
  EXPECT_EQ(slow.remainingDistance(b), kUnknownDistance);
  slow.update(kFrame);
  EXPECT_FALSE(slow.pathPending(b));
}

TEST_F(NavFloor, RemovedAgentsIdFindsNothingOnceItsSlotIsReused) {
  const AgentId a = nav.addAgent({-8, 0, -8}), b = nav.addAgent({-8, 0, 8});
  nav.removeAgent(a);
  nav.removeAgent(a);  // twice is harmless
  EXPECT_FALSE(nav.contains(a));
  EXPECT_EQ(nav.agentCount(), 1u);
  const AgentId c = nav.addAgent({8, 0, 8});
  // Both ids now share an index, so the checks below hold only if an id tells apart successive
  // users of one slot.
  EXPECT_EQ(c.index, a.index) << "the free slot is taken again";
  EXPECT_FALSE(nav.contains(a));
  EXPECT_TRUE(nav.contains(c));
  EXPECT_EQ(nav.agentCount(), 2u);
  nav.removeAgent(a);  // the old id must not remove the new agent
  EXPECT_TRUE(nav.contains(c));
  EXPECT_FALSE(nav.setDestination(a, {0, 0, 8}));
  EXPECT_LT(flatDistance(nav.position(c), {8, 0, 8}), 0.5f);
  ASSERT_TRUE(nav.setDestination(c, {8, 0, -8}));
  runUntil([&] { return flatDistance(nav.position(c), {8, 0, -8}) < 0.05f; });
  EXPECT_LT(flatDistance(nav.position(c), {8, 0, -8}), 0.05f);
  EXPECT_LT(flatDistance(nav.position(b), {-8, 0, 8}), 0.05f);
}

TEST(NavWorld, AgentsWaitForTheMeshAndOffMeshAgentsAreLogged) {
  LogLines log;
  NavWorld nav;
  std::vector<AgentId> agents;
  agents.reserve(100);
  // Twenty columns and five rows: i = 99 gives column 19 and row 4, so (8.1, 0, -3). The whole
  // grid stays inside the 20 m floor and clear of its margin.
  for (int i = 0; i < 100; ++i) agents.push_back(nav.addAgent({-9.0f + 0.9f * (i % 20), 0, -9.0f + 1.5f * (i / 20)}));
  const AgentId lost = nav.addAgent({50, 0, 50});
  EXPECT_FALSE(nav.isOnNavMesh(agents[0]));
  ASSERT_TRUE(nav.build(floorWithBlock(false)));
  EXPECT_GE(nav.crowdCapacity(), 101);
  for (AgentId a : agents) EXPECT_TRUE(nav.isOnNavMesh(a));
  EXPECT_FALSE(nav.isOnNavMesh(lost));
  EXPECT_FALSE(nav.setDestination(lost, {0, 0, 0}));
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_FALSE(nav.setDestination(agents[0], {80, 0, 0})) << "no mesh near the destination";
  // More agents than the crowd holds: it grows and the walkers keep their paths.
  ASSERT_TRUE(nav.setDestination(agents[0], {9, 0, 9}));
  nav.update(kFrame);
  const int before = nav.crowdCapacity();
  // With 101 agents present, adding `before` more must exceed the old capacity. The count is read
  // ahead of the loop because the capacity changes during it. No update follows, so a path lost in
  // growing would show.
  for (int i = 0; i < before; ++i) nav.addAgent({0, 0, 5});
  EXPECT_GT(nav.crowdCapacity(), before);
  EXPECT_TRUE(nav.hasPath(agents[0]));
  EXPECT_FALSE(nav.pathPending(agents[0]));
}

TEST(NavWorld, UnusableLevelIsOneLogLineAndNoMesh) {
  struct Case {
    const char* name;
    TriangleMesh level;
  };
  TriangleMesh badIndex;
  badIndex.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  // Index 3 is one past the last of three vertices.
  badIndex.indices = {0, 1, 3};
  TriangleMesh wallOnly;
  // The triangle lies in the plane z = 0, so it is upright and gives no ground to stand on.
  wallOnly.addTriangle({0, 0, 0}, {0, 3, 0}, {5, 0, 0});
  for (const Case& c : {Case{"empty", {}}, Case{"bad index", badIndex}, Case{"nothing walkable", wallOnly}}) {
    SCOPED_TRACE(c.name);
    LogLines log;
    NavWorld nav;
    EXPECT_FALSE(nav.build(c.level));
    EXPECT_FALSE(nav.hasMesh());
    EXPECT_EQ(log.lines.size(), 1u);
    const AgentId a = nav.addAgent({0, 0, 0});
    nav.update(kFrame);
    EXPECT_FALSE(nav.setDestination(a, {1, 0, 1}));
  }
}

// Points are put on the mesh by asking the column under them first: every answer must be the one
// Detour's whole box gives, on floors, steps, a ramp, bumps, under a platform and off the mesh.
TEST(NavWorld, PointsPutOnTheMeshAsDetoursWholeBoxPutsThem) {
  LevelGeometry level;
  level.triangles.addFloor({-10, 0, 0}, 14.0f, 24.0f);
  for (int x = 4; x < 24; ++x)  // bumps, so that the detail mesh rises and falls
    for (int z = -24; z < 24; ++z) {
      // Neighbouring triangles take their shared corners from the same function, so the surface
      // has no gaps; their winding makes them face up.
      auto at = [](float px, float pz) { return glm::vec3(px, 0.3f * std::sin(px) * std::cos(pz), pz); };
      const float fx = static_cast<float>(x), fz = static_cast<float>(z);
      level.triangles.addTriangle(at(fx, fz), at(fx, fz + 1), at(fx + 1, fz));
      level.triangles.addTriangle(at(fx + 1, fz), at(fx, fz + 1), at(fx + 1, fz + 1));
    }
  level.addBox({-15, 0.15f, -10}, {3, 0.15f, 3});  // a step within the climb
  level.addBox({-15, 0.6f, 0}, {3, 0.6f, 3});      // a step too high
  level.addBox({-15, 2.5f, 10}, {4, 0.25f, 4});    // a platform to walk under
  level.addBox({-4, 0.5f, 12}, {2, 0.5f, 6}, glm::angleAxis(glm::radians(12.0f), glm::vec3(1, 0, 0)));  // a ramp
  NavWorldSettings wholeBox;
  wholeBox.columnFirst = false;
  NavWorld column, whole(wholeBox);
  ASSERT_TRUE(column.build(level));
  ASSERT_TRUE(whole.build(level));
  const AgentId a = column.addAgent({-20, 0, -20}), b = whole.addAgent({-20, 0, -20});
  int found = 0, differ = 0;
  // The heights fall around the surfaces: the low step's top is at 0.3, the high one's at 1.2 and
  // the platform's at 2.75. The 0.61 spacing shifts the samples against the 1 m bumps.
  for (float y : {0.0f, 0.35f, 0.8f, 1.4f, 2.6f})
    for (float x = -24.3f; x < 24.5f; x += 0.61f)
      for (float z = -24.3f; z < 24.5f; z += 0.61f) {
        const glm::vec3 p(x, y, z);
        for (float r : {0.5f, 2.0f}) {
          const auto c = column.nearestPoint(p, r), w = whole.nearestPoint(p, r);
          // Comparing the optionals counts a difference in presence as well as in the exact point.
          differ += c != w;
          found += c.has_value();
        }
        const bool sent = column.setDestination(a, p);
        differ += sent != whole.setDestination(b, p) || (sent && column.destination(a) != whole.destination(b));
      }
  EXPECT_EQ(differ, 0);
  // Two worlds that both found nothing would also agree, so a good part of the roughly 64,000
  // lookups must succeed.
  EXPECT_GT(found, 20000);
}

}  // namespace
}  // namespace engine
