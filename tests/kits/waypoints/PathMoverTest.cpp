// The path mover: along its waypoints at its speed in game time, pausing and resuming in place.
#include "support/World.h"

#include "kits/waypoints/PathMover.h"

using namespace testing_support;

TEST(PathMover, CarriesItsObjectAlongTheWaypointsAndPausesInPlace) {
  World w;
  ASSERT_TRUE(w.load(R"(
objects:
  - {name: A, position: [0, 0, 10]}
  - {name: B, position: [10, 0, 10]}
  - name: Rider
    components: [{type: PathMover, waypoints: [A, B], speed: 6}]
  - name: Lap
    components: [{type: PathMover, waypoints: [A, B], speed: 60, loop: true}]
)"));
  auto& rider = w.find("Rider")->transform;
  auto* mover = w.get<kits::waypoints::PathMover>("Rider");
  w.seconds(1);
  EXPECT_NEAR(rider.position().z, 6, 1e-3);
  mover->pause();
  w.seconds(1);
  EXPECT_NEAR(rider.position().z, 6, 1e-3);
  mover->resume();
  w.seconds(1);
  EXPECT_NEAR(rider.position().z, 10, 1e-3);
  EXPECT_NEAR(rider.position().x, 2, 1e-3) << "the leftover distance goes on to the next waypoint";
  w.seconds(2);
  EXPECT_TRUE(mover->finished());
  EXPECT_EQ(rider.position(), glm::vec3(10, 0, 10));
  EXPECT_FALSE(w.get<kits::waypoints::PathMover>("Lap")->finished());
}
