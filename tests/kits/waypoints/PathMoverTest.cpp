// The path mover: along its waypoints at its speed in game time, pausing and resuming in place;
// and what rides along with a moving rig without being part of it.
#include "support/World.h"

#include "kits/waypoints/PathMover.h"
#include "kits/waypoints/RideAlong.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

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

// A vehicle riding along with a moving rig keeps its place and turn in the rig's frame, and stays
// where it was, still active, while the rig is switched off.
TEST(RideAlong, KeepsItsPlaceInTheCarriersFrameAndStaysPutWhileTheCarrierIsOff) {
  World w;
  ASSERT_TRUE(w.load(R"(
objects:
  - {name: A, position: [0, 0, 10]}
  - name: Rig
    rotation: [0, 90, 0]
    components: [{type: PathMover, waypoints: [A], speed: 5}]
  - name: Jeep
    components: [{type: RideAlong, carrier: Rig, offset: [0, 0, 2], turn: [0, 180, 0]}]
)"));
  engine::SceneObject* rig = w.find("Rig");
  const engine::Transform& jeep = w.find("Jeep")->transform;
  w.frames(1);
  auto expectInRigFrame = [&](const char* when) {
    const glm::vec3 want = rig->transform.position() + rig->transform.rotation() * glm::vec3(0, 0, 2);
    EXPECT_NEAR(glm::distance(jeep.position(), want), 0, 1e-4f) << when;
    EXPECT_NEAR(std::abs(glm::dot(jeep.rotation(), rig->transform.rotation() * engine::eulerToQuat({0, 180, 0}))), 1, 1e-5f)
        << when;
  };
  expectInRigFrame("at the start");
  EXPECT_NEAR(jeep.position().x, 2, 1e-3f) << "the rig faces +x";
  w.seconds(1);
  expectInRigFrame("on the way");
  const glm::vec3 was = jeep.position();
  rig->setActive(false);
  rig->transform.setPosition({0, 0, 0});
  w.seconds(0.5);
  EXPECT_TRUE(w.find("Jeep")->activeInHierarchy());
  EXPECT_EQ(jeep.position(), was) << "it stays where it was";
  rig->setActive(true);
  w.seconds(1);
  expectInRigFrame("the rig back on");
}
