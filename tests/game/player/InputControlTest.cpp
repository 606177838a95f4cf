// The player's input mapping: dead zone, stick sums, touch look, direction pad, resets, the
// restart guard and the pulses.
#include "support/World.h"

#include "engine/input/Input.h"
#include "game/core/PlayerOptions.h"
#include "game/player/InputControl.h"
#include "kits/fps/FPSPlayer.h"
#include "kits/joystick/VirtualInput.h"

#include <cmath>

using engine::TouchPhase;
using game::InputControl;
using testing_support::World;

namespace {

// 1920 x 1080 screen; the look area is the right half.
const char* kPlayer = R"(
objects:
  - name: Player
    tag: Player
    components:
      - type: FPSPlayer
      - type: InputControl
        touchRect: [[0.5, 0, 0.5, 1]]
        HorizontalSensitivity: 2
        VerticalSensitivity: 0.5
)";

// A world with the player scene loaded and one frame run, so that the components have started
// before a test reads them. The two pointers refer to components of this world and are not owned
// here. The constructor uses EXPECT because gtest's fatal checks cannot be used in a constructor.
struct PlayerWorld : World {
  PlayerWorld() {
    EXPECT_TRUE(load(kPlayer));
    frames(1);
    input = get<InputControl>("Player");
    player = get<kits::fps::FPSPlayer>("Player");
  }
  void touch(int finger, TouchPhase phase, float x, float y) { eng.input().setTouch(finger, phase, {x, y}); }
  kits::joystick::VirtualInput& joy() { return kits::joystick::VirtualInput::of(eng); }
  InputControl* input = nullptr;
  kits::fps::FPSPlayer* player = nullptr;
};

}  // namespace

TEST(InputControl, FindsThePlayerAndTurnsLookAreasIntoPixels) {
  PlayerWorld w;
  ASSERT_NE(w.input, nullptr);
  EXPECT_EQ(w.input->FPSPlayerComponent.get(), w.player);
  ASSERT_EQ(w.input->touchRect.size(), 1u);
  // The scene gives the area as fractions of the screen: x 0.5 of 1920 is 960, the width 0.5 is
  // again 960, and the height 1 is the full 1080.
  EXPECT_FLOAT_EQ(w.input->touchRect[0].x, 960);
  EXPECT_FLOAT_EQ(w.input->touchRect[0].width, 960);
  EXPECT_FLOAT_EQ(w.input->touchRect[0].height, 1080);
  EXPECT_EQ(w.input->trackedFinger(), -1);
}

// The cases fit a dead zone of 0.25 on the stick's length, with the rest stretched to reach 1:
// 0.625 gives (0.625 - 0.25) / 0.75 = 0.5. The length counts, not each axis, so (0.1, 0.2) with
// length 0.224 is inside.
TEST(InputControl, DeadZoneGivesExactZeroInsideAndLengthOneAtFullDeflection) {
  struct Case {
    glm::vec2 stick;
    float length;  // of moveInput
  } cases[] = {
      {{0.2f, 0}, 0},        {{0.1f, 0.2f}, 0},   {{0, -0.249f}, 0},    {{0.625f, 0}, 0.5f},
      {{1, 0}, 1},           {{0, -1}, 1},        {{0.7071068f, 0.7071068f}, 1},
  };
  for (const Case& c : cases) {
    PlayerWorld w;
    w.eng.input().setAxis("Joystick Move X", c.stick.x);
    w.eng.input().setAxis("Joystick Move Y", c.stick.y);
    w.eng.input().setAxis("Joystick Look X", c.stick.x);
    w.eng.input().setAxis("Joystick Look Y", c.stick.y);
    w.frames(1);
    const glm::vec2 m = w.input->moveInput;
    // Inside the dead zone the result is compared exactly, since a tiny remainder would make the
    // player drift. Outside it a small tolerance allows for rounding.
    if (c.length == 0) {
      EXPECT_EQ(m, glm::vec2(0)) << c.stick.x << "," << c.stick.y;
      EXPECT_EQ(w.input->lookInput, glm::vec2(0));
    } else {
      EXPECT_NEAR(std::hypot(m.x, m.y), c.length, 1e-5) << c.stick.x << "," << c.stick.y;
      EXPECT_NEAR(std::hypot(w.input->lookInput.x, w.input->lookInput.y), c.length, 1e-5);
      // The direction is kept.
      EXPECT_NEAR(m.x * c.stick.y - m.y * c.stick.x, 0, 1e-5);
    }
    EXPECT_EQ(w.input->lookX, 0) << "the look stick is not folded into the look values";
  }
}

// A scene's own dead zone holds until the player chooses one on the options screen.
TEST(InputControl, TheScenesDeadZoneHoldsUntilThePlayerChoosesOne) {
  for (const bool chosen : {false, true}) {
    World w;
    // The option is set before the scene loads, so that the component finds it when it starts. A
    // setting of 10 arrives as 0.1.
    if (chosen) game::options::DeadZone.set(10);
    ASSERT_TRUE(w.load("objects: [{name: P, components: [{type: FPSPlayer}, {type: InputControl, deadzone: 0.5}]}]"));
    w.frames(1);
    auto* in = w.get<InputControl>("P");
    EXPECT_FLOAT_EQ(in->deadzone, chosen ? 0.1f : 0.5f);
    w.eng.input().setAxis("Joystick Move X", 0.4f);
    w.frames(10);  // the axis smooths up to 0.4
    // A stick at 0.4 lies inside the scene's 0.5 and must give zero, but outside the chosen 0.1
    // and must move the player.
    EXPECT_EQ(in->moveInput.x == 0, !chosen) << "a stick at 0.4, the option " << (chosen ? "chosen" : "never chosen");
    game::options::DeadZone.reset();  // back to never chosen, while playing
    game::applyPlayerOptions(w.eng);
    // The component has to keep the scene's value beside the one in use, or there would be no 0.5
    // to go back to once the option is cleared.
    EXPECT_FLOAT_EQ(in->deadzone, 0.5f);
  }
}

TEST(InputControl, OnScreenStickAndControllerAddUpPastOne) {
  PlayerWorld w;
  w.joy().setAxis("Horizontal", 1);
  w.joy().setAxis("Vertical", -0.5f);
  w.eng.input().setAxis("Joystick Move X", 1);
  w.frames(1);
  // This field holds the on-screen stick's share alone. The sum below is 1 + 1 = 2 and is not
  // clamped, while the vertical value has just the on-screen part.
  EXPECT_FLOAT_EQ(w.input->moveXButton, 1);
  EXPECT_FLOAT_EQ(w.input->moveX, 2);
  EXPECT_FLOAT_EQ(w.input->moveY, -0.5f);
}

TEST(InputControl, OnlyAFingerLandingInsideDrivesTheLookAndALiftAnywhereEndsIt) {
  PlayerWorld w;
  // Finger 1 lands on the left (outside) and slides into the look area: ignored throughout.
  w.touch(1, TouchPhase::Began, 100, 500);
  w.frames(1);
  w.touch(1, TouchPhase::Moved, 1200, 500);
  w.frames(1);
  w.touch(1, TouchPhase::Moved, 1300, 520);
  w.frames(1);
  EXPECT_EQ(w.input->trackedFinger(), -1);
  EXPECT_EQ(w.input->lookX, 0);

  // Finger 2 lands inside: tracked; a move gives the pixel delta times the sensitivities.
  w.touch(2, TouchPhase::Began, 1500, 500);
  w.frames(1);
  EXPECT_EQ(w.input->trackedFinger(), 2);
  // Landing only sets the point from which movement is measured, so the look does not jump when
  // the finger goes down.
  EXPECT_EQ(w.input->lookX, 0);
  w.touch(2, TouchPhase::Moved, 1510, 540);
  w.frames(1);
  // The finger went 10 pixels across and 40 up. With sensitivities 2 and 0.5 that is 10 * 2 = 20
  // and 40 * 0.5 = 20.
  EXPECT_FLOAT_EQ(w.input->lookX, 20);
  EXPECT_FLOAT_EQ(w.input->lookY, 20);
  // Resting, then moving outside the area: the last delta stays.
  w.frames(2);
  EXPECT_FLOAT_EQ(w.input->lookX, 20);
  w.touch(2, TouchPhase::Moved, 300, 540);
  w.frames(1);
  // Had the move outside been counted, the value would be (300 - 1510) * 2 = -2420.
  EXPECT_FLOAT_EQ(w.input->lookX, 20);
  // Finger 1 still sliding inside does not take over.
  w.touch(1, TouchPhase::Moved, 1400, 600);
  w.frames(1);
  EXPECT_FLOAT_EQ(w.input->lookX, 20);
  // Lifted outside the area: look ends and is 0.
  w.touch(2, TouchPhase::Ended, 300, 540);
  w.frames(1);
  // Finger 1 is still down inside the area at this point, yet it is not picked up when finger 2
  // lifts, because it did not land there.
  EXPECT_EQ(w.input->trackedFinger(), -1);
  EXPECT_EQ(w.input->lookX, 0);
  EXPECT_EQ(w.input->lookY, 0);
  EXPECT_EQ(w.input->lastTouch, glm::vec2(0));
}

TEST(InputControl, LockedControlsForceLookToZeroForEveryInstance) {
  PlayerWorld w;
  w.touch(3, TouchPhase::Began, 1500, 500);
  w.frames(1);
  // The switch is reached by reference and shared by all instances, so a test that sets it must
  // also leave it off for the tests after it.
  InputControl::lockControls() = true;
  w.touch(3, TouchPhase::Moved, 1600, 500);
  w.frames(1);
  EXPECT_EQ(w.input->lookX, 0);
  InputControl::lockControls() = false;
  w.touch(3, TouchPhase::Moved, 1650, 500);
  w.frames(1);
  // While locked, the last reading stayed at the landing point 1500, so the first move after
  // unlocking gives (1650 - 1500) * 2 = 300, not just the last 50 pixels.
  EXPECT_FLOAT_EQ(w.input->lookX, 300) << "the finger stayed tracked; all its travel since the last reading counts";

  // A new instance clears the shared switch when it starts.
  InputControl::lockControls() = true;
  // The switch is on again at this point, so that it can only be off below if the start of the new
  // instance has cleared it.
  engine::SceneObject& other = w.eng.createObject("Other");
  other.addComponent<InputControl>();
  w.frames(1);
  EXPECT_FALSE(InputControl::lockControls());
}

TEST(InputControl, DirectionPadPressLastsOneFrameOfAHold) {
  PlayerWorld w;
  auto& in = w.eng.input();
  in.setAxis("Xbox Dpad X", 1);
  w.frames(1);
  EXPECT_TRUE(w.input->xboxDpadRightHold);
  EXPECT_TRUE(w.input->xboxDpadRightPress);
  // The axis stays at 1 through these frames. The hold follows it, while the press needs a change
  // from the frame before.
  for (int i = 0; i < 3; ++i) {
    w.frames(1);
    EXPECT_TRUE(w.input->xboxDpadRightHold);
    EXPECT_FALSE(w.input->xboxDpadRightPress);
  }
  // Straight over to the other side: a new press there, and the old one is not repeated.
  in.setAxis("Xbox Dpad X", -1);
  // The axis goes from 1 to -1 without a frame at 0, so each side needs its own memory of the last
  // frame for the new press to be noticed.
  w.frames(1);
  EXPECT_TRUE(w.input->xboxDpadLeftPress);
  EXPECT_TRUE(w.input->xboxDpadLeftHold);
  EXPECT_FALSE(w.input->xboxDpadRightHold);
  in.setAxis("Xbox Dpad X", 1);
  w.frames(1);
  EXPECT_TRUE(w.input->xboxDpadRightPress);
  EXPECT_FALSE(w.input->xboxDpadLeftPress) << "a press is a one-frame event, also across a reversal";
  // Released: everything off; pressing again gives a new press.
  in.setAxis("Xbox Dpad X", 0);
  in.setAxis("Xbox Dpad Y", -1);
  w.frames(1);
  EXPECT_FALSE(w.input->xboxDpadRightHold);
  EXPECT_FALSE(w.input->xboxDpadRightPress);
  EXPECT_TRUE(w.input->xboxDpadDownPress);
  EXPECT_FALSE(w.input->xboxDpadUpHold);
  in.setAxis("Xbox Dpad X", 1);
  w.frames(1);
  EXPECT_TRUE(w.input->xboxDpadRightPress);
  EXPECT_FALSE(w.input->xboxDpadDownPress);
  // The vertical axis is still at -1, so the down hold goes on while its press has ended. A new
  // press on the horizontal axis does not disturb it.
  EXPECT_TRUE(w.input->xboxDpadDownHold);
}

TEST(InputControl, JoystickButtonsFeedHoldsAndOneFramePresses) {
  PlayerWorld w;
  for (const char* b : {"Fire", "Reload", "Jump", "Sprint", "Use", "Toggle Flashlight", "Drop Weapon", "MobileZoom"})
    w.joy().pressButton(b);
  w.frames(1);
  InputControl& c = *w.input;
  EXPECT_TRUE(c.firePress && c.reloadPress && c.jumpHold && c.jumpPress && c.sprintHold && c.useHold && c.usePress &&
              c.flashlightPress && c.dropPress && c.zoomHold);
  EXPECT_FALSE(c.usePressUp);
  EXPECT_FALSE(c.fireHold) << "holding fire is the HUD control's job";
  w.frames(1);
  // The buttons are still down in this second frame, so a press that merely copied the button's
  // state would fail here.
  EXPECT_FALSE(c.firePress || c.reloadPress || c.jumpPress || c.usePress || c.flashlightPress || c.dropPress);
  EXPECT_TRUE(c.jumpHold && c.sprintHold && c.useHold && c.zoomHold);
  w.joy().releaseButton("Use");
  w.frames(1);
  // Letting go is an event of its own: it is false while the button is held and true in the frame
  // that sees the release.
  EXPECT_TRUE(c.usePressUp);
  EXPECT_FALSE(c.useHold);
}

TEST(InputControl, ResetClearsFireMovementAndLookButNotButtonsOrPulses) {
  PlayerWorld w;
  w.joy().setAxis("Horizontal", 1);
  w.joy().pressButton("MobileZoom");
  w.joy().pressButton("Sprint");
  w.joy().pressButton("Fire");
  w.touch(1, TouchPhase::Began, 1500, 500);
  w.frames(1);
  w.touch(1, TouchPhase::Moved, 1520, 500);
  w.frames(1);
  // This call sets fireHold at once. Holding the Fire button gives only a press, so the reset
  // would otherwise have no held fire to clear.
  w.input->vr_Fire();
  w.input->crouch();
  w.input->nextWeapon();
  // Set by hand, because the press from the Fire button lasted only for the first of the two
  // frames above.
  w.input->firePress = true;
  EXPECT_TRUE(w.log.has("VR fire"));

  // No frame runs between the reset and the checks. The on-screen stick is still at 1, so the next
  // update would fill moveX again.
  w.input->resetAllControls();
  EXPECT_FALSE(w.input->fireHold);
  EXPECT_FALSE(w.input->firePress);
  EXPECT_EQ(w.input->moveX, 0);
  EXPECT_EQ(w.input->moveY, 0);
  EXPECT_EQ(w.input->lookX, 0);
  EXPECT_EQ(w.input->lookY, 0);
  EXPECT_TRUE(w.input->crouchHold);
  EXPECT_TRUE(w.input->selectNextPress);
  EXPECT_TRUE(w.input->zoomHold);
  EXPECT_TRUE(w.input->sprintHold);
  EXPECT_EQ(w.input->trackedFinger(), 1) << "the tracked finger stays";
}

TEST(InputControl, WhileTheKitRestartsOnlyFireHoldIsCleared) {
  PlayerWorld w;
  w.joy().setAxis("Horizontal", 0.5f);
  w.joy().pressButton("Sprint");
  w.frames(1);
  w.input->vr_Fire();
  w.player->restarting = true;
  w.joy().setAxis("Horizontal", -1);
  w.joy().releaseButton("Sprint");
  w.eng.input().setAxis("Xbox Dpad X", 1);
  // The stick, Sprint and the direction pad have all changed by now, but the values below must
  // still be those read before the restart. The update clears fireHold and reads nothing else.
  w.frames(2);
  EXPECT_FALSE(w.input->fireHold);
  EXPECT_FLOAT_EQ(w.input->moveX, 0.5f);
  EXPECT_TRUE(w.input->sprintHold);
  EXPECT_FALSE(w.input->xboxDpadRightHold);
  w.input->vr_Fire();
  w.frames(1);
  EXPECT_FALSE(w.input->fireHold) << "cleared again every frame";

  w.player->restarting = false;
  w.input->vr_Fire();
  w.frames(1);
  // With the guard gone the same call now outlives a frame, and moveX takes up the -1 that the
  // stick has held since the restart.
  EXPECT_TRUE(w.input->fireHold);
  EXPECT_FLOAT_EQ(w.input->moveX, -1);
  w.input->stop_VR_Fire();
  EXPECT_FALSE(w.input->fireHold);

  // Without a kit player on the object the same guard holds.
  engine::SceneObject& bare = w.eng.createObject("Bare");
  // This object has no FPSPlayer, so the component must cope with finding none. It treats that
  // like a restart and clears fire in each update.
  auto& lone = bare.addComponent<InputControl>();
  w.frames(1);
  lone.vr_Fire();
  w.frames(1);
  EXPECT_FALSE(lone.fireHold);
  EXPECT_EQ(lone.moveX, 0);
}

TEST(InputControl, PulsesLastATenthOfASecondAndASecondCallDoesNotLengthenThem) {
  // Pointers to members let one loop run both pulses, each as the method that starts it and the
  // flag it raises.
  struct Pulse {
    const char* name;
    void (InputControl::*start)();
    bool InputControl::*flag;
  } pulses[] = {{"crouch", &InputControl::crouch, &InputControl::crouchHold},
                {"nextWeapon", &InputControl::nextWeapon, &InputControl::selectNextPress}};
  for (const Pulse& p : pulses) {
    PlayerWorld w;  // 60 frames per second
    (w.input->*p.start)();
    EXPECT_TRUE(w.input->*p.flag) << p.name;
    // At 60 frames per second a tenth of a second is 6 frames. The second call comes after 3, the
    // flag is still up after 5 and must be down after 7. Had that call restarted the time, the
    // flag would last until about frame 9.
    w.frames(3);
    (w.input->*p.start)();
    w.frames(2);
    EXPECT_TRUE(w.input->*p.flag) << p.name;
    w.frames(2);
    EXPECT_FALSE(w.input->*p.flag) << p.name << ": the first call's reset ends it";
    // By now the second call's time has run out as well, and its end must not raise the flag
    // again.
    w.frames(6);
    EXPECT_FALSE(w.input->*p.flag) << p.name;
  }
}

TEST(InputControl, AFingerOnTheOnScreenStickMovesThePlayerAndNeverLooks) {
  World w;
  // The stick is appended to the list of objects that ends the player scene, so its entry must
  // keep the same two-space indent.
  ASSERT_TRUE(w.load(std::string(kPlayer) + R"(
  - name: Stick
    components: [{type: TouchStick, area: [0, 0, 0.5, 0.5], movementRange: 100}]
)"));
  w.frames(1);
  auto* input = w.get<InputControl>("Player");
  w.eng.input().setTouch(5, TouchPhase::Began, {200, 200});
  w.frames(1);
  w.eng.input().setTouch(5, TouchPhase::Moved, {200, 300});
  w.frames(1);
  // The finger moved 100 pixels up with a movementRange of 100, which is full deflection. The
  // stick's area ends at x 960, where the look area begins, so this finger cannot start a look.
  EXPECT_FLOAT_EQ(input->moveY, 1);
  EXPECT_FLOAT_EQ(input->moveX, 0);
  EXPECT_EQ(input->lookY, 0);
  w.eng.input().setTouch(5, TouchPhase::Ended, {200, 300});
  w.frames(1);
  EXPECT_EQ(input->moveY, 0);
}
