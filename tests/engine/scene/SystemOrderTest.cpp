// Engine systems run by their place in the frame, not by which service a scene happened to make
// first: a mission entered from the menu (animators made first) and one entered directly (its
// agents made first) step animators and agents in the same order.
#include "support/World.h"

#include "engine/scene/Engine.h"

#include <string>
#include <vector>

using testing_support::World;

namespace {

const char* kMenu = R"(
objects:
  - name: Badge
    components:
      - type: Animator
        states: [Idle]
)";

const char* kMission = R"(
objects:
  - name: Yard
    components:
      - type: MeshCollider
        boxes: [[0, -0.5, 0, 30, 1, 30]]
  - name: Soldier
    components:
      - type: NavMeshAgent
      - type: Animator
        states: [Idle]
  - name: Sentry
    components:
      - type: BoxCollider
)";

using Places = std::vector<int>;
struct Order {
  Places between, physics, afterUpdate;
  friend bool operator==(const Order&, const Order&) = default;
};

Order orderOf(World& w) {
  using engine::FramePhase;
  return {w.eng.systemPlaces(FramePhase::BetweenFrames), w.eng.systemPlaces(FramePhase::Physics),
          w.eng.systemPlaces(FramePhase::AfterUpdate)};
}

}  // namespace

TEST(SystemOrder, AMissionEnteredFromTheMenuOrDirectlyStepsItsSystemsInTheSameOrder) {
  namespace order = engine::system_order;
  World fromMenu;
  ASSERT_TRUE(fromMenu.load(kMenu, "Menu"));
  fromMenu.frames(2);
  ASSERT_TRUE(fromMenu.load(kMission, "Mission"));
  fromMenu.frames(2);

  World direct;
  ASSERT_TRUE(direct.load(kMission, "Mission"));
  direct.frames(2);

  EXPECT_EQ(orderOf(fromMenu), orderOf(direct));
  EXPECT_EQ(orderOf(direct).afterUpdate, (Places{order::kAnimators, order::kNavigation}));
  EXPECT_EQ(orderOf(direct).between, (Places{order::kAdCallbacks, order::kNavMeshBuild}));
}

// A system placed before others runs before them even when added last, and one added while its
// phase runs, placed after the running one, runs in that same pass.
TEST(SystemOrder, ASystemRunsAtItsPlaceWhenEverItWasAdded) {
  World w;
  std::string ran;
  bool added = false;
  using engine::FramePhase;
  w.eng.addSystem(FramePhase::EndOfFrame, 20, [&] { ran += "b"; });
  w.eng.addSystem(FramePhase::EndOfFrame, 10, [&] {
    ran += "a";
    if (!added) {
      added = true;
      w.eng.addSystem(FramePhase::EndOfFrame, 15, [&] { ran += "n"; });
      w.eng.addSystem(FramePhase::EndOfFrame, 5, [&] { ran += "z"; });
    }
  });
  w.frames(1);
  EXPECT_EQ(ran, "anb");
  ran.clear();
  w.frames(1);
  EXPECT_EQ(ran, "zanb");
}
