// Scene utilities: look-at, smooth follow, copy position, constant motion, per-camera fog.
#include "support/World.h"

#include "engine/core/MathUtil.h"
#include "engine/render/Camera.h"
#include "game/enemies/CopyPosition.h"
#include "game/enemies/FogLayer.h"
#include "game/enemies/LookAtObject.h"
#include "game/enemies/SmoothFollowCS.h"

#include <cmath>

using testing_support::World;

TEST(SceneMath, AnglesInterpolateTheShortWayAndLerpIsClamped) {
  // The result is a plus the clamped share of the short turn, and it is not wrapped: 350 to 10 is
  // +20, so half way is 360, and 720 to 30 keeps its two whole turns and gives 750. A half turn
  // counts as -180, so 0 to 180 gives -90 at the middle.
  struct Case {
    float a, b, t, expected;
  } cases[] = {{350, 10, 0.5f, 360}, {10, 350, 0.5f, 0}, {0, 180, 0.5f, -90}, {90, 270, 1, -90},
               {0, 90, 2, 90},       {0, 90, -1, 0},     {720, 30, 1, 750}};
  for (const Case& c : cases) EXPECT_NEAR(engine::lerpAngle(c.a, c.b, c.t), c.expected, 1e-4) << c.a << "->" << c.b;
  EXPECT_FLOAT_EQ(engine::lerpClamped(2, 4, 0.5f), 3);
  EXPECT_FLOAT_EQ(engine::lerpClamped(2, 4, 3), 4);
  EXPECT_FLOAT_EQ(engine::lerpClamped(2, 4, -1), 2);
}

TEST(SceneUtilities, LookAtFacesTheTargetOnlyWhileAllowed) {
  World w;
  ASSERT_TRUE(w.load(R"(
objects:
  - name: Target
    position: [10, 0, 0]
  - name: Eye
    components: [{type: LookAtObject, target: Target}]
)"));
  // Frames run before the flag is set, so the eye still has its unrotated forward, +z.
  w.frames(2);
  EXPECT_NEAR(w.find("Eye")->transform.forward().z, 1, 1e-5) << "canLookAt false: nothing";
  w.get<game::LookAtObject>("Eye")->canLookAt = true;
  w.frames(1);
  EXPECT_NEAR(w.find("Eye")->transform.forward().x, 1, 1e-5);
}

TEST(SceneUtilities, SmoothFollowEasesIntoHeightAndHeadingBehindTheTarget) {
  World w;
  ASSERT_TRUE(w.load(R"(
objects:
  - name: Target
    position: [0, 1, 0]
    rotation: [0, 90, 0]
  - name: Cam
    position: [0, 0, -10]
    components: [{type: SmoothFollowCS, distance: 10, height: 5}]
)"));
  // The scene gives the camera no target, so these frames must leave it exactly where it was
  // placed.
  w.frames(3);
  auto& cam = w.find("Cam")->transform;
  EXPECT_EQ(cam.position(), glm::vec3(0, 0, -10)) << "no target: nothing";

  w.get<game::SmoothFollowCS>("Cam")->target = w.find("Target");
  w.frames(1);
  // The target faces +x, so the place behind it is (-10, 6, 0), the height being its own 1 plus 5.
  // The camera starts at heading 0 with its distance already right. One eased frame therefore
  // lifts it a little and swings it along the circle: x drops below 0 and z rises from -10.
  const glm::vec3 first = cam.position();
  EXPECT_GT(first.y, 0);
  EXPECT_LT(first.y, 1) << "height does not jump";
  EXPECT_NEAR(std::hypot(first.x, first.z), 10, 1e-3) << "the horizontal distance holds at once";
  EXPECT_LT(first.x, -0.1f) << "swinging round towards behind the target (-x)";
  EXPECT_GT(first.z, -10.0f + 0.01f);

  float lastHeight = first.y;
  for (int i = 0; i < 5; ++i) {
    w.frames(10);
    EXPECT_GT(cam.position().y, lastHeight) << "rises steadily";
    lastHeight = cam.position().y;
  }
  // Long enough for the easing to settle within a hundredth of a unit.
  w.seconds(8);
  EXPECT_NEAR(cam.position().x, -10, 1e-2);
  EXPECT_NEAR(cam.position().y, 6, 1e-2);
  EXPECT_NEAR(cam.position().z, 0, 1e-2);
  // Two unit vectors have a dot product of 1 when they point the same way, so this checks yaw and
  // pitch together.
  const glm::vec3 toTarget = glm::normalize(glm::vec3(0, 1, 0) - cam.position());
  EXPECT_NEAR(glm::dot(cam.forward(), toTarget), 1, 1e-5) << "faces the target";

  // With the offset the wanted heading turns by it.
  w.get<game::SmoothFollowCS>("Cam")->AddRotationOffset = true;
  // The wanted heading becomes 90 + 90 = 180, which faces -z, so behind the target is now z = +10.
  w.get<game::SmoothFollowCS>("Cam")->RotationOffsetValue = 90;
  w.seconds(8);
  EXPECT_NEAR(cam.position().x, 0, 1e-2);
  EXPECT_NEAR(cam.position().z, 10, 1e-2);
}

TEST(SceneUtilities, CopyPositionAndTranslateMoveAsSet) {
  World w;
  ASSERT_TRUE(w.load(R"(
objects:
  - name: Target
    position: [3, 7, -2]
  - name: Shadow
    position: [0, 0.5, 0]
    components: [{type: CopyPosition, target: Target}]
  - name: Spinner
    rotation: [0, 90, 0]
    components: [{type: Translate, RotationSpeedY: 90, TranslationSpeedZ: 6}]
)"));
  w.frames(1);
  // Height stays the follower's own 0.5; x and z come from the target.
  EXPECT_EQ(w.find("Shadow")->transform.position(), glm::vec3(3, 0.5f, -2));
  w.frames(59);  // one second in all
  const auto& t = w.find("Spinner")->transform;
  // Sixty frames at 90 degrees a second add 90 to the starting 90.
  EXPECT_NEAR(t.eulerAngles().y, 180, 1e-2);
  // It moved along its own turning forward: from facing +x round to facing -z, 6 units of path.
  EXPECT_GT(t.position().x, 2);
  EXPECT_LT(t.position().z, -2);
  // A path of 6 units over a quarter turn is an arc of radius 6 / (pi / 2), about 3.82. The
  // straight distance between its ends is that radius times the square root of 2, about 5.40. The
  // tolerance leaves room for moving in frame-sized steps.
  EXPECT_NEAR(std::hypot(t.position().x, t.position().z), 6 * 2 * std::sqrt(2.0) / M_PI, 0.1);
}

TEST(SceneUtilities, FogLayerGivesOneCameraItsSwitchAndRestoresItForTheOthers) {
  // The four rows pair both values of the shared switch with both of the layer's, so a layer that
  // merely passed the shared value on would fail in the first two.
  struct Case {
    bool globalFog, layerEnabled;
  } cases[] = {{false, true}, {true, false}, {true, true}, {false, false}};
  for (const Case& c : cases) {
    World w;
    ASSERT_TRUE(w.load(std::string(R"(
objects:
  - name: First
    components: [{type: Camera, depth: 0}]
  - name: Sky
    components: [{type: Camera, depth: 1}, {type: FogLayer, enabled: )") +
                       (c.layerEnabled ? "true" : "false") + R"(}]
  - name: Last
    components: [{type: Camera, depth: 2}]
)"));
    w.eng.renderer().settings.fog = c.globalFog;
    w.frames(2);
    // The records come in camera depth order, which puts the layer's camera between two plain
    // ones. The third record shows whether its switch leaked into a later camera, and the setting
    // itself is read once more after the frame.
    const auto& f = w.eng.renderer().lastFrame();
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[0].fog, c.globalFog);
    EXPECT_EQ(f[1].camera, "Sky");
    EXPECT_EQ(f[1].fog, c.layerEnabled);
    EXPECT_EQ(f[2].fog, c.globalFog);
    EXPECT_EQ(w.eng.renderer().settings.fog, c.globalFog);
  }
}
