// Scenery that stops the player's body and nothing else: the player walks into it and stops, a
// ray (a soldier's sight, a shot) passes through, the navigation mesh runs on under it; and a
// player who starts inside it (riding in a vehicle's back) walks out, after which it is solid.
#include "PlayerYard.h"

#include "engine/nav/Navigation.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "kits/fps/PlayerBlocker.h"

using kits::fps::PlayerBlocker;

namespace {

// A 4 m wide, 1 m deep blocker (as high as a jeep's body) whose near face is at z = 3.5.
const char* const kBlocker = R"(
  - name: Blocker
    position: [0, 0, 4]
    components: [{type: PlayerBlocker}, {type: BoxCollider, size: [4, 1.2, 1], center: [0, 0.6, 0]}]
)";

struct Yard : testing_support::PlayerYard {
  PlayerBlocker* blocker = nullptr;
  explicit Yard(glm::vec3 start) : PlayerYard(start, kBlocker) { blocker = w.get<PlayerBlocker>("Blocker"); }
  float z() const { return feet().z; }
};

}  // namespace

TEST(PlayerBlocker, StopsThePlayersBodyButNotRaysOrTheNavigationMesh) {
  Yard y({0, 0, 0});
  ASSERT_TRUE(y.blocker && y.blocker->solid());
  y.in->moveY = 1;
  y.w.seconds(2);
  EXPECT_NEAR(y.z(), 3.5f - 0.4f, 0.03f) << "the body stops at its face";
  EXPECT_NEAR(y.body->transform().position().y, 0, 0.02f);

  const auto hit = engine::Physics::of(y.w.eng).raycast({-5, 1, 4}, {1, 0, 0}, 10);  // along it
  EXPECT_FALSE(hit) << "a ray through it hits " << (hit ? hit->object().name : "");

  auto& nav = engine::Navigation::of(y.w.eng);
  ASSERT_TRUE(nav.build());  // from the live static colliders, as at a scene switch
  std::vector<glm::vec3> path;
  ASSERT_EQ(nav.world().findPath({0, 0, 1}, {0, 0, 8}, path), engine::PathStatus::Complete);
  ASSERT_FALSE(path.empty());
  for (const glm::vec3& c : path) EXPECT_NEAR(c.x, 0, 0.1f) << "the path goes straight under it, not round it";
  EXPECT_NEAR(path.back().z, 8, 0.3f);
}

TEST(PlayerBlocker, APlayerStartingInsideWalksOutAndThenItIsSolid) {
  Yard y({0, 0, 4});
  y.w.seconds(0.5);
  EXPECT_FALSE(y.blocker->solid());
  EXPECT_NEAR(y.body->transform().position().y, 0, 0.02f) << "not lifted onto it";
  y.in->moveY = -1;  // out of the back
  y.w.seconds(1.5);
  EXPECT_LT(y.z(), 3.5f - 0.4f);
  EXPECT_TRUE(y.blocker->solid());
  y.in->moveY = 1;  // and back: now it stops the body
  y.w.seconds(2);
  EXPECT_NEAR(y.z(), 3.5f - 0.4f, 0.03f);
}
