// The side step: a slide that slows by 1 unit/s every 0.2 s.
#include "support/World.h"

#include "game/enemies/EnemyRightLeftMover.h"

using testing_support::World;
using game::EnemyRightLeftMover;

TEST(EnemyRightLeftMover, SlidesAlongItsOwnSideAxisAndSlowsToAStop) {
  struct Case { float maxMovment; bool right; float distance; float speedLeft; float tolerance; };
  const Case cases[] = {
      {10, true, 9, 0, 0.2f},  // 9, 8 ... 1 units/s for 0.2 s each
      {10, false, -9, 0, 0.2f},
      {2.5f, true, 0.3f, -0.5f, 0.05f},  // 1.5 and 0.5 for 0.2 s each, then -0.5 for good
  };
  for (const Case& c : cases) {
    World w;
    ASSERT_TRUE(w.load(R"(
objects:
  - name: Soldier
    rotation: [0, 90, 0]
    components: [{type: EnemyRightLeftMover, maxMovment: )" + std::to_string(c.maxMovment) + "}]\n"));
    // One frame runs before the step is ordered, so the slide starts in a running scene.
    w.frames(1);
    auto* m = w.get<EnemyRightLeftMover>("Soldier");
    if (c.right) m->moveRight();
    else m->moveLeft();
    // Starting from 10, the nine slides last 1.8 s and add up to 45 * 0.2 = 9 units, so 2.5 s is
    // past the stop. Starting from 2.5 the speed never hits 0: at 0.6 s the way is 0.3 + 0.1 - 0.1
    // = 0.3.
    w.seconds(c.speedLeft == 0 ? 2.5 : 0.6);
    const glm::vec3 p = w.find("Soldier")->transform.position();
    EXPECT_NEAR(p.x, 0, 1e-3) << "turned 90 degrees: its right is the world's -z";
    EXPECT_NEAR(-p.z, c.distance, c.tolerance) << "maxMovment " << c.maxMovment;
    EXPECT_FLOAT_EQ(m->movement(), c.speedLeft);
  }
}
