// The kit's body on a small yard: walls stop it, gravity lands it, it jumps, crouches under a
// low roof, steps up a kerb but not a crate, walks and sprints at its speeds, and looks.
#include "PlayerYard.h"

#include "engine/physics/Colliders.h"
#include "kits/fps/CameraControl.h"
#include "kits/fps/PlayerInput.h"
#include "kits/fps/PlayerMovement.h"

#include <algorithm>

using kits::fps::PlayerInput;
using kits::fps::PlayerMovement;
using testing_support::World;

namespace {

// A wall whose face is at z = 5; a 0.3 m kerb from x = 3; a 0.8 m crate from x = -3; a roof
// 1.5 m high over x in [6, 10].
const char* const kYard = R"(
  - name: Wall
    position: [0, 1.5, 5.5]
    components: [{type: BoxCollider, size: [60, 3, 1], isStatic: true}]
  - name: Kerb
    position: [5, 0.15, -10]
    components: [{type: BoxCollider, size: [4, 0.3, 10], isStatic: true}]
  - name: Crate
    position: [-5, 0.4, -10]
    components: [{type: BoxCollider, size: [4, 0.8, 10], isStatic: true}]
  - name: Roof
    position: [8, 1.75, -25]
    components: [{type: BoxCollider, size: [4, 0.5, 10], isStatic: true}]
)";

struct Yard : testing_support::PlayerYard {
  explicit Yard(glm::vec3 start = {0, 0, 0}) : PlayerYard(start, kYard) {}
};

}  // namespace

TEST(PlayerMovement, AWallStopsItAndItSlidesAlongTheWall) {
  Yard y;
  y.in->moveY = 1;
  y.w.seconds(2);
  EXPECT_NEAR(y.feet().z, 5 - 0.4f, 0.02f);
  EXPECT_NEAR(y.body->velocity().z, 0, 1e-3f);
  EXPECT_NEAR(y.feet().y, 0, 0.02f);
  y.in->moveX = 1;  // into the wall at a slant: it keeps going sideways
  const float x = y.feet().x;
  y.w.seconds(1);
  EXPECT_GT(y.feet().x - x, 2.0f);
  EXPECT_NEAR(y.feet().z, 5 - 0.4f, 0.02f);
}

TEST(PlayerMovement, GravityLandsItOnTheFloor) {
  Yard y({0, 3, 0});
  EXPECT_FALSE(y.body->grounded());
  y.w.seconds(1.5);
  EXPECT_TRUE(y.body->grounded());
  EXPECT_NEAR(y.feet().y, 0, 0.02f);
  y.w.seconds(1);
  EXPECT_NEAR(y.feet().y, 0, 0.02f) << "it rests there";
}

TEST(PlayerMovement, JumpRisesByTheJumpHeightAndLandsAgain) {
  Yard y;
  y.w.seconds(0.2);
  ASSERT_TRUE(y.body->grounded());
  y.in->jumpPress = true;
  y.w.frames(1);
  y.in->jumpPress = false;
  float top = 0;
  for (int i = 0; i < 90; ++i) {
    y.w.frames(1);
    top = std::max(top, y.feet().y);
  }
  EXPECT_NEAR(top, y.body->jumpHeight, 0.06f);
  EXPECT_TRUE(y.body->grounded());
  EXPECT_NEAR(y.feet().y, 0, 0.02f);
}

TEST(PlayerMovement, CrouchLowersTheCapsuleAndTheViewAndALowRoofKeepsItDown) {
  Yard y({8, 0, -15});  // in front of the roof
  auto* capsule = y.w.get<engine::CapsuleCollider>("Player");
  y.in->crouchHold = true;  // the crouch control's pulse
  y.w.frames(6);
  y.in->crouchHold = false;
  y.w.seconds(0.5);
  EXPECT_NEAR(capsule->height, y.body->crouchHeight, 1e-4f);
  EXPECT_NEAR(y.w.find("Player/Camera")->transform.localPosition().y, y.body->crouchHeight - 0.15f, 1e-4f);
  // Crouched it walks at its crouch speed, under the roof.
  y.in->moveY = -1;
  y.w.seconds(0.5);
  EXPECT_NEAR(glm::length(y.body->velocity()), y.body->crouchSpeed, 1e-3f);
  y.w.seconds(3);
  y.in->moveY = 0;
  ASSERT_LT(y.feet().z, -21);
  // Under it, a press to stand finds no room.
  y.in->crouchHold = true;
  y.w.frames(6);
  y.in->crouchHold = false;
  y.w.seconds(0.5);
  EXPECT_LT(capsule->height, 1.5f);
  EXPECT_TRUE(y.body->crouched());
  // Out in the open it stands up by itself.
  y.in->moveX = -1;
  y.w.seconds(2);
  EXPECT_NEAR(capsule->height, y.body->standHeight, 1e-4f);
  EXPECT_FALSE(y.body->crouched());
}

TEST(PlayerMovement, StepsUpAKerbButNotACrate) {
  struct Case { float moveX; float endY; bool past; };
  for (const Case c : {Case{1, 0.3f, true}, Case{-1, 0.0f, false}}) {
    SCOPED_TRACE(c.moveX);
    Yard y({0, 0, -10});
    y.in->moveX = c.moveX;
    y.w.seconds(1.5);
    EXPECT_NEAR(y.feet().y, c.endY, 0.03f);
    EXPECT_EQ(std::fabs(y.feet().x) > 3.5f, c.past);
  }
}

TEST(PlayerMovement, WalksAndSprintsAtItsSpeeds) {
  struct Case { float moveX, moveY; bool sprint; float speed; };
  for (const Case c : {Case{0, 1, false, 4}, Case{0, 1, true, 7}, Case{1, 1, false, 4},  // a diagonal is no faster
                       Case{0, -1, true, 4}}) {                                          // no sprinting backwards
    SCOPED_TRACE(testing::Message() << c.moveX << "," << c.moveY << " sprint " << c.sprint);
    Yard y({0, 0, -20});
    y.in->moveX = c.moveX;
    y.in->moveY = c.moveY;
    y.in->sprintHold = c.sprint;
    y.w.seconds(0.5);
    const glm::vec3 from = y.feet();
    y.w.seconds(1);
    EXPECT_NEAR(glm::length(y.feet() - from), c.speed, 0.05f);
  }
}

TEST(PlayerMovement, LookTurnsTheBodyAndPitchesTheCameraWithinItsLimits) {
  Yard y;
  auto* view = y.w.get<kits::fps::CameraControl>("Player/Camera");
  y.in->lookX = 450;  // 90 degrees at 0.2 a unit
  y.w.frames(1);
  y.in->lookX = 0;
  const glm::vec3 f = y.body->transform().forward();
  EXPECT_NEAR(f.x, 1, 1e-3f);
  EXPECT_NEAR(f.z, 0, 1e-3f);
  y.in->lookY = 100;  // finger up: look up 20 degrees
  y.w.frames(1);
  EXPECT_NEAR(view->pitch(), -20, 1e-3f);
  EXPECT_GT(view->transform().forward().y, 0.3f);
  y.w.frames(10);
  EXPECT_FLOAT_EQ(view->pitch(), view->minPitch);
  y.in->lookY = -5000;
  y.w.frames(1);
  EXPECT_FLOAT_EQ(view->pitch(), view->maxPitch);
}

TEST(PlayerMovement, StandsOnAWalkableSlopeAndCannotClimbASteepOne) {
  // Two ramps of level triangles rising along +z from z = 0: 25 and 60 degrees.
  struct Case { float degrees; bool holds; };
  for (const Case c : {Case{25, true}, Case{60, false}}) {
    SCOPED_TRACE(c.degrees);
    const float rise = 10 * std::tan(glm::radians(c.degrees));
    char scene[1024];
    std::snprintf(scene, sizeof scene, R"(
objects:
  - name: Ground
    components: [{type: BoxCollider, size: [60, 1, 60], center: [0, -0.5, 0], isStatic: true}]
  - name: Ramp
    components:
      - type: MeshCollider
        vertices: [[-5, 0, 0], [5, 0, 0], [5, %g, 10], [-5, %g, 10]]
        triangles: [0, 2, 1, 0, 3, 2]
  - name: Player
    position: [0, %g, 2]
    components:
      - {type: CapsuleCollider, radius: 0.4, height: 1.8, center: [0, 0.9, 0]}
      - {type: PlayerInput}
      - {type: PlayerMovement}
)", rise, rise, 0.2 * rise + 0.3);
    World w;
    ASSERT_TRUE(w.load(scene));
    auto* body = w.get<PlayerMovement>("Player");
    w.seconds(2);  // it lands where it was dropped, or slides off to the foot
    const glm::vec3 stood = body->transform().position();
    // The round bottom touches the slope a little ahead of the feet.
    const float rests = 0.2f * rise + 0.4f * (1 / std::cos(glm::radians(c.degrees)) - 1);
    EXPECT_EQ(std::fabs(stood.z - 2) < 0.01f && std::fabs(stood.y - rests) < 0.01f, c.holds);
    EXPECT_EQ(stood.y < 0.01f, !c.holds);
    w.get<PlayerInput>("Player")->moveY = 1;  // up the ramp
    w.seconds(1);
    EXPECT_EQ(body->transform().position().z > stood.z + 3, c.holds);
  }
}
