// The mission's cameras and goal triggers on small scenes.
#include "support/World.h"

#include "engine/anim/LegacyAnimation.h"
#include "engine/render/Camera.h"
#include "game/enemies/SmoothFollowCS.h"
#include "game/mission/ActionCamera.h"
#include "game/mission/MissionManager.h"
#include "game/player/InputControl.h"

#include <cmath>
#include <set>

using namespace testing_support;

namespace {

// The shot hangs under a player at the origin, so its local position (1, 2, 3) is also its world
// position. Automatic play is off, so a clip that plays was started by the camera.
const char* kActionCamera = R"(
objects:
  - name: Player
    components: [{type: InputControl}]
    children:
      - name: Shot
        active: false
        position: [1, 2, 3]
        components:
          - {type: SmoothFollowCS}
          - {type: LegacyAnimation, clips: ["A: 1", "B: 1", "C: 1"], playAutomatically: false}
          - {type: ActionCamera, m_AnimationComponent: Player/Shot, allAnimationClips: [A, B, C], mInputControlScript: Player}
)";

// Walks the engine's whole object list because World::find passes over switched-off objects, and
// the shot starts switched off. The first object with the name wins; the result is null when there
// is none, and the callers here dereference it unchecked.
engine::SceneObject* findAny(World& w, std::string_view name) {
  for (auto& o : w.eng.objects())
    if (o->name == name) return o.get();
  return nullptr;
}

}  // namespace

TEST(ActionCamera, SlowsTimeThenRampsTo09AndRestoresOneWhenOffEachTimeItIsSwitchedOn) {
  World w;
  ASSERT_TRUE(w.load(kActionCamera));
  w.frames(1);
  engine::SceneObject& shot = *findAny(w, "Shot");
  auto* input = w.get<game::InputControl>("Player");
  // The second round starts from what the first left behind: a shot already detached, and a time
  // scale that has been up to 0.9 and back. It shows that the ramp starts over at 0.05.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    input->vr_Fire();
    shot.setActive(true);
    EXPECT_FALSE(input->fireHold) << "controls are released as the shot starts";
    // Detaching keeps the world position, so the shot stays where it was placed.
    EXPECT_EQ(shot.parent(), nullptr);
    EXPECT_EQ(shot.transform.position(), glm::vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(w.eng.time.timeScale, 0.05f);
    std::set<int> seen;  // in twentieths
    // 1200 frames are 20 s of real time at 60 frames a second, far more than the ramp needs.
    // Rounding to twentieths removes float drift: 0.05 is stored as 1 and 0.9 as 18.
    for (int i = 0; i < 60 * 20; ++i) {
      w.frames(1);
      seen.insert(static_cast<int>(std::lround(w.eng.time.timeScale * 20)));
    }
    // Between 1 and 18 there are 18 whole numbers, so this size together with the largest value
    // below shows that no step was skipped.
    EXPECT_EQ(seen.size(), 18u) << "0.05 up to 0.9 in steps of 0.05";
    EXPECT_EQ(*seen.rbegin(), 18);
    EXPECT_NEAR(w.eng.time.timeScale, 0.9f, 1e-6f) << "it stays at 0.9 while the camera is on";
    EXPECT_FLOAT_EQ(shot.getComponent<game::SmoothFollowCS>()->distance, 5);
    shot.setActive(false);
    // No frame runs in between: switching the object off restores the scale by itself.
    EXPECT_FLOAT_EQ(w.eng.time.timeScale, 1.0f);
  }
}

TEST(ActionCamera, ARandomMoveNeverPicksTheLastClipAndASingleClipPlays) {
  World w;
  ASSERT_TRUE(w.load(kActionCamera));
  engine::SceneObject& shot = *findAny(w, "Shot");
  shot.setActive(true);
  auto* cam = shot.getComponent<game::ActionCamera>();
  auto* anim = shot.getComponent<engine::LegacyAnimation>();
  std::set<std::string> played;
  // With 200 draws it is practically certain that both A and B come up, so the exact set below
  // does not depend on luck.
  for (int i = 0; i < 200; ++i) {
    cam->playRandomAnimation();
    played.insert(std::string(anim->playingClip()));
  }
  EXPECT_EQ(played, (std::set<std::string>{"A", "B"}));
  // With a single entry the rule that leaves out the last clip must not apply, or nothing could be
  // picked.
  cam->allAnimationClips = {"C"};
  cam->playRandomAnimation();
  EXPECT_EQ(anim->playingClip(), "C");
  // With the flag off the call changes nothing: C goes on playing although A is now the sole
  // choice.
  cam->canPlayAnimation = false;
  cam->allAnimationClips = {"A"};
  cam->playRandomAnimation();
  EXPECT_EQ(anim->playingClip(), "C");
}

TEST(MissionCameras, BriefingTurnsPerFrameAndSwitchesOffDeathCameraStaysZoomApproaches) {
  World w;
  ASSERT_TRUE(w.load(R"(
objects:
  - name: Briefing
    components: [{type: BriefingCamera, yRotationSpeed: 2, lifeTime: 1}]
  - name: Player
    position: [5, 0, 0]
    children:
      - name: Death
        position: [0, 3, -2]
        components: [{type: Camera}, {type: PlayerDeathCamera}]
  - name: Zoom
    components:
      - {type: Camera, fieldOfView: 60}
      - {type: CameraZoom, myCamera: Zoom, zoomFOV: 25, zoomSpeed: 2, canZoom: true}
  - name: NoZoom
    components:
      - {type: Camera, fieldOfView: 60}
      - {type: CameraZoom, myCamera: NoZoom}
)"));
  w.frames(10);
  // The speed is in degrees per frame, not per second: 10 frames at 2 degrees make 20.
  EXPECT_NEAR(w.find("Briefing")->transform.localEulerAngles().y, 20, 1e-3);
  w.find("Player")->setActive(false);
  EXPECT_TRUE(w.find("Death")) << "detached from the player when first active";
  // The player's (5, 0, 0) plus the local offset (0, 3, -2): the camera kept its world position
  // when it was detached.
  EXPECT_EQ(w.find("Death")->transform.position(), glm::vec3(5, 3, -2));
  // Each frame closes 2/60 of the gap that is left between 60 and 25, so after 10 frames the view
  // is about 49.9 and still nearing 25.
  EXPECT_NEAR(w.get<engine::Camera>("Zoom")->fieldOfView, 25 + 35 * std::pow(1 - 2.0 / 60, 10), 1e-3);
  // This zoom does not set canZoom, so the view keeps its starting value exactly.
  EXPECT_EQ(w.get<engine::Camera>("NoZoom")->fieldOfView, 60);
  // Together with the 10 frames above this passes the briefing's lifeTime of 1 s.
  w.seconds(1);
  EXPECT_FALSE(w.find("Briefing"));
}

TEST(MissionTriggers, TheGoalStartsTheEncounterOnceInsideItsRadiusAndTheCountMarkerOnlyOnAnExactMatch) {
  World w;
  ASSERT_TRUE(w.load(R"(
objects:
  - name: Mission
    components: [{type: MissionManager, totalEnemies: 3, villain: Villain, CurrentMissionState: Playing}]
  - {name: Villain, active: false}
  - {name: Player, position: [4, 0, 0]}
  - name: Goal
    components: [{type: DestDist, playerObj: Player, mManager: Mission, distance: 4}]
  - {name: MarkerAt1, active: false}
  - {name: MarkerAt2, active: false}
  - name: Counts
    components:
      - {type: M4Destinantion, mManager: Mission, destination: MarkerAt1, destinationCountCheck: 1}
      - {type: M4Destinantion, mManager: Mission, destination: MarkerAt2, destinationCountCheck: 2}
)"));
  w.frames(3);
  EXPECT_TRUE(w.find("Goal")) << "exactly at the radius does not count";
  EXPECT_FALSE(w.find("Villain"));
  // The goal sits at the origin, so 3.99 is just inside the radius of 4, where 4 itself was not
  // enough.
  w.find("Player")->transform.setPosition({3.99f, 0, 0});
  w.frames(1);
  EXPECT_FALSE(w.find("Goal"));
  EXPECT_TRUE(w.find("Villain"));

  auto* m = w.get<game::MissionManager>("Mission");
  // The count is written directly, so the markers are tested without any deaths; they compare it
  // when a frame runs.
  m->totalEnemies = 2;
  w.frames(1);
  EXPECT_TRUE(w.find("MarkerAt2"));
  // Switched off by hand so that a second activation would show when the count comes back to 2.
  w.find("MarkerAt2")->setActive(false);
  m->totalEnemies = 0;  // jumps past 1
  w.frames(1);
  m->totalEnemies = 2;
  w.frames(1);
  EXPECT_FALSE(w.find("MarkerAt1"));
  EXPECT_FALSE(w.find("MarkerAt2")) << "at most once per scene";
}
