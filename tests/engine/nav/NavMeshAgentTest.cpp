// Agents on scene objects: the mesh cut from the scene's static colliders, objects following
// their agents.
#include "support/World.h"

#include <cmath>
#include <cstring>
#include <vector>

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

// Three soldiers walk side by side; the first leaves navigation's walk (its place there is taken
// by the last) and, when switched off, has its speed edited while off. Each object must still
// follow its own agent, and the edit must count once the agent is back.
TEST(NavMeshAgent, EachObjectFollowsItsOwnAgentWhenAnotherLeavesOrComesBackEdited) {
  struct Case {
    const char* name;
    bool destroy;  // else switched off, edited, and on again
  };
  for (const Case& c : {Case{"switched off, edited, on again", false}, Case{"destroyed", true}}) {
    SCOPED_TRACE(c.name);
    World w;
    ASSERT_TRUE(w.load(std::string(kYard) + R"(
  - name: Second
    position: [-8, 0, 4]
    components: [{type: NavMeshAgent, speed: 2}]
  - name: Third
    position: [-8, 0, -4]
    components: [{type: NavMeshAgent, speed: 3}]
)"));
    const char* names[3] = {"Soldier", "Second", "Third"};
    engine::NavMeshAgent* agents[3];
    for (int i = 0; i < 3; ++i) agents[i] = w.get<engine::NavMeshAgent>(names[i]);
    w.frames(1);
    agents[1]->setDestination({-12, 0, 4});
    agents[2]->setDestination({-12, 0, -4});
    if (c.destroy) {
      w.eng.destroy(*agents[0]);
    } else {
      agents[0]->setEnabled(false);
      agents[0]->speed = 1.0f;
      agents[0]->setEnabled(true);
      agents[0]->setDestination({-8, 0, 10});
    }
    w.seconds(1.0);
    for (int i = c.destroy ? 1 : 0; i < 3; ++i) {
      SCOPED_TRACE(names[i]);
      const glm::vec3 p = w.find(names[i])->transform.position();
      EXPECT_EQ(p, agents[i]->nextPosition());
    }
    // Walked at its own speed for a second, from standing at 8 m/s² (v - v²/16 metres): the
    // second at 2 m/s, the third at 3 m/s, the first at its edited 1 m/s (not its old 3.5).
    auto walked = [](float v) { return v - v * v / 16.0f; };
    EXPECT_NEAR(flat(w.find("Second")->transform.position(), {-8, 0, 4}), walked(2.0f), 0.1f);
    EXPECT_NEAR(flat(w.find("Third")->transform.position(), {-8, 0, -4}), walked(3.0f), 0.1f);
    if (!c.destroy) {
      EXPECT_NEAR(flat(w.find("Soldier")->transform.position(), {-8, 0, 0}), walked(1.0f), 0.1f);
    }
  }
}

// The turn's wrap gives what std::remainder gives for every difference of two headings the turn
// can meet, to the bit (a zero's sign aside at exactly minus a full turn).
TEST(NavMeshAgent, TheTurnsWrapIsTheLibrarysRemainder) {
  using engine::nav_detail::kFullTurn;
  using engine::nav_detail::wrapTurn;
  const float half = kFullTurn / 2.0f;
  std::vector<float> xs = {0.0f, -0.0f, 1e-30f, -1e-30f, half, -half, kFullTurn, -kFullTurn};
  for (float e : {half, kFullTurn})
    for (float x = e, y = e, i = 0; i < 4; ++i) {
      xs.push_back(x = std::nextafter(x, 0.0f));
      xs.push_back(y = std::nextafter(y, 10.0f));
      xs.push_back(-x);
      xs.push_back(-y);
    }
  // Differences of atan2s over headings round the circle, the ends of the range among them.
  std::vector<float> headings = {std::atan2(0.0f, -1.0f), std::atan2(-0.0f, -1.0f)};
  for (int i = 0; i < 720; ++i) {
    const float a = static_cast<float>(i) * 0.00872664626f;
    headings.push_back(std::atan2(std::sin(a), std::cos(a)));
  }
  for (float w : headings)
    for (float c : headings) xs.push_back(w - c);
  int compared = 0;
  for (float x : xs) {
    if (std::fabs(x) > kFullTurn) continue;  // the turn never meets these
    const float want = std::remainder(x, kFullTurn), got = wrapTurn(x);
    if (x == -kFullTurn) {
      EXPECT_EQ(got, want);
    } else {
      EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << x << ": " << got << " against " << want;
    }
    ++compared;
  }
  EXPECT_GT(compared, 500000);
}
