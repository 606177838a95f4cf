// Agents on scene objects: the mesh cut from the scene's static colliders, objects following
// their agents.
#include "support/World.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/Navigation.h"

using testing_support::World;

namespace {

const char* kYard = R"(
objects:
  - name: Yard
    components:
      - type: MeshCollider
        boxes: [[0, -0.5, 0, 30, 1, 30], [0, 1.5, 0, 4, 3, 4]]
  - name: Soldier
    position: [-8, 0, 0]
    components:
      - type: NavMeshAgent
        speed: 3.5
        stoppingDistance: 1
)";

float flat(glm::vec3 a, glm::vec3 b) {
  a.y = b.y = 0.0f;
  return glm::distance(a, b);
}

TEST(NavMeshAgent, WalksItsObjectAroundTheBlockAndStopsShort) {
  World w;
  ASSERT_TRUE(w.load(kYard));
  auto* agent = w.get<engine::NavMeshAgent>("Soldier");
  w.frames(1);
  ASSERT_TRUE(agent->isOnNavMesh());
  ASSERT_TRUE(agent->setDestination({8, 0, 0}));
  engine::SceneObject* soldier = w.find("Soldier");
  bool inBlock = false;
  for (int i = 0; i < 8 * 60; ++i) {
    w.frames(1);
    const glm::vec3 p = soldier->transform.position();
    inBlock |= std::fabs(p.x) < 2.0f && std::fabs(p.z) < 2.0f;
  }
  const glm::vec3 p = soldier->transform.position();
  EXPECT_FALSE(inBlock);
  EXPECT_LT(flat(p, {8, 0, 0}), 1.0f);
  EXPECT_GT(flat(p, {8, 0, 0}), 0.8f);
  EXPECT_NEAR(p.y, 0.0f, 0.15f);
  EXPECT_EQ(engine::Navigation::of(w.eng).builds(), 1);  // once for the scene
}

TEST(NavMeshAgent, FacesWhereItWalksAndFollowsAHandMovedObject) {
  World w;
  ASSERT_TRUE(w.load(kYard));
  auto* agent = w.get<engine::NavMeshAgent>("Soldier");
  engine::SceneObject* soldier = w.find("Soldier");
  w.frames(1);
  agent->setDestination({-8, 0, 10});
  w.seconds(1.0);
  EXPECT_GT(soldier->transform.forward().z, 0.95f);
  // A side step moves the object past the agent; the agent takes up from there.
  const glm::vec3 before = soldier->transform.position();
  agent->setStopped(true);
  soldier->transform.setPosition(before + glm::vec3(1.0f, 0, 0));
  w.frames(1);
  EXPECT_LT(flat(agent->nextPosition(), before + glm::vec3(1.0f, 0, 0)), 0.2f);
  EXPECT_TRUE(agent->isStopped());
}

TEST(NavMeshAgent, DisabledAgentLeavesItsObjectAlone) {
  World w;
  ASSERT_TRUE(w.load(kYard));
  auto* agent = w.get<engine::NavMeshAgent>("Soldier");
  w.frames(1);
  agent->setDestination({-8, 0, 10});
  agent->setEnabled(false);
  EXPECT_FALSE(agent->setDestination({-8, 0, -10}));
  w.seconds(1.0);
  EXPECT_LT(flat(w.find("Soldier")->transform.position(), {-8, 0, 0}), 1e-3f);
  agent->setEnabled(true);
  agent->setDestination({-8, 0, -10});
  w.seconds(4.0);
  EXPECT_LT(flat(w.find("Soldier")->transform.position(), {-8, 0, -10}), 1.0f);
}

}  // namespace
