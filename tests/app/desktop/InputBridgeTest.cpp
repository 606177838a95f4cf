// Devices into the game, through a real window on SDL's offscreen driver: device events are
// pushed between frames and the test reads what the game saw.
#include "app/desktop/Desktop.h"
#include "engine/input/Bindings.h"
#include "engine/input/Input.h"
#include "game/mission/MissionManager.h"
#include "game/player/InputControl.h"
#include "kits/fps/WeaponShot.h"
#include "kits/joystick/VirtualInput.h"
#include "support/World.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <vector>

namespace {

// The player with its input mapping (look areas: the right half of the screen), a UI button in
// the middle of the screen that holds fire and an on-screen jump control in the bottom-left corner.
const char* kScene = R"(
objects:
  - name: Player
    components:
      - {type: FPSPlayer}
      - {type: InputControl, touchRect: [[0.5, 0, 0.5, 1]]}
    children:
      - name: Main Camera
        tag: MainCamera
        components: [{type: Camera}]
        children:
          - {name: Gun, components: [{type: WeaponShot, fireRate: 0.01}]}
  - name: JumpControl
    components: [{type: TouchButton, area: [0, 0, 0.2, 0.2], buttonName: Jump}]
  - name: Canvas
    components: [{type: Canvas}]
    children:
      - name: FireButton
        components:
          - {type: RectTransform, sizeDelta: [300, 150]}
          - {type: Image, sprite: FireButton}
          - type: Button
            onClick: [{target: "Player:InputControl", method: vr_Fire}]
)";

// A world and a real window that run together. A test fills `at`, calls play(), which returns when
// the frames are done, and then checks what its callbacks stored. The window is declared after the
// world, so it is destroyed first, while the engine it played still exists.
struct WindowRun {
  testing_support::World w{engine::EngineConfig{"", 1.0f / 60, 1, 1280, 720}};
  // One callback per frame number: a second assignment to the same number replaces the first, so
  // everything meant for one frame goes into one lambda.
  std::map<long, std::function<void()>> at;  // before frame N
  std::unique_ptr<outpost::desktop::Desktop> window;

  // The environment is set before the window is opened, because SDL picks its drivers when it
  // starts. A scene other than kScene must still hold what the test's accessors look up.
  explicit WindowRun(const std::string& scene = kScene) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The offscreen window never has the focus, without which SDL ignores controllers.
    ::setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    outpost::desktop::WindowOptions o;
    // Each frame counts as 1/60 s however long it really takes, so a run is 40 equal steps, two
    // thirds of a second of play, on a slow machine too.
    o.fixedFrameTime = 1.0 / 60;
    o.frames = 40;
    // The lambda keeps the address of this object, so a WindowRun must stay where it was built.
    o.beforeFrame = [this](long f) {
      // find() rather than at[f]: indexing would insert an empty function for every frame without
      // a callback, and calling that throws.
      if (auto it = at.find(f); it != at.end()) it->second();
    };
    std::string error;
    window = outpost::desktop::Desktop::open(o, error);
    // A constructor cannot use ASSERT, so a window that fails to open is only recorded here, and
    // play() then has to cope with the null pointer.
    EXPECT_TRUE(window) << error;
    w.load(scene);
  }
  // Without a window no callback runs. The tests therefore start their variables at values that
  // differ from the expected ones, such as -1 for an axis that must read 0, so that a callback
  // that never ran shows up as a failure.
  void play() {
    if (window) window->play(w.eng);
  }
  // Looked up afresh on each call and dereferenced as it comes, so the scene must have an object
  // named Player with an InputControl.
  game::InputControl& player() { return *w.get<game::InputControl>("Player"); }
  kits::joystick::VirtualInput& joy() { return kits::joystick::VirtualInput::of(w.eng); }
};

// Queues a key event for the window to read in its next poll; nothing reaches the game until then.
// Only the scancode is filled in, the key's place on the keyboard, and the key symbol stays zero.
void key(SDL_Scancode sc, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = sc;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&e);
}

// The point is in window pixels from the top-left corner with y growing downwards. The event
// carries its own position, so no motion event has to come first.
void mouseButton(int x, int y, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  SDL_PushEvent(&e);
}

// Only the relative motion is filled in, as for a mouse that has been taken for looking. Positive
// dy is towards the player, downwards on the screen.
void mouseMove(int dx, int dy) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  SDL_PushEvent(&e);
}

}  // namespace

// Held keys are pushed before frame 2 and read before frame 4, so that whole frames lie between
// the event and the check. The release is given the same two frames before the axis must be back
// at 0.
TEST(InputBridge, KeysMoveThroughTheJoystickKitAndATapShorterThanAFrameStillCounts) {
  WindowRun r;
  float forward = -1, right = -1, afterRelease = -1;
  bool jumpHeld = false, tapSeen = false, escapeSeen = false;
  r.at[2] = [&] { key(SDL_SCANCODE_W, true), key(SDL_SCANCODE_D, true), key(SDL_SCANCODE_SPACE, true); };
  r.at[4] = [&] {
    forward = r.joy().getAxis("Vertical");
    right = r.joy().getAxis("Horizontal");
    jumpHeld = r.player().jumpHold;
    key(SDL_SCANCODE_W, false), key(SDL_SCANCODE_D, false), key(SDL_SCANCODE_SPACE, false);
  };
  r.at[6] = [&] { afterRelease = r.joy().getAxis("Vertical"); };
  // Press and release wait in the queue together, so both keys are already up once frame 8 has
  // read its events. Looking only at the state after the poll would miss both taps.
  r.at[8] = [&] { key(SDL_SCANCODE_R, true), key(SDL_SCANCODE_R, false), key(SDL_SCANCODE_ESCAPE, true), key(SDL_SCANCODE_ESCAPE, false); };
  r.at[9] = [&] {
    tapSeen = r.player().reloadPress;  // set in frame 8, read now before frame 9 runs
    escapeSeen = r.w.eng.input().getKeyDown("Escape");
  };
  r.play();
  EXPECT_EQ(forward, 1);
  EXPECT_EQ(right, 1);
  EXPECT_TRUE(jumpHeld);
  EXPECT_EQ(afterRelease, 0);
  EXPECT_TRUE(tapSeen);
  EXPECT_TRUE(escapeSeen);
}

// The same mouse button means three things here: on a UI button it presses it, on the world with a
// free pointer it takes the pointer, and with the pointer taken it fires. (640, 360) is the middle
// of the 1280x720 screen; (1100, 600) lies in its right half, inside the look area.
TEST(InputBridge, AClickPressesTheButtonUnderThePointerAndAClickOnTheWorldTakesThePointerToLookAndFire) {
  WindowRun r;
  bool pressed = false, firing = false, stopped = false;
  float look = 0, lookUp = 0;
  r.at[3] = [&] { mouseButton(640, 360, true); };  // the button in the middle
  r.at[4] = [&] { mouseButton(640, 360, false); };
  r.at[6] = [&] {
    pressed = r.player().fireHold;
    // The hold from the UI button is still on two frames after the click ended. It is stopped by
    // hand, or the check before frame 13 could pass without the mouse having fired.
    r.player().stop_VR_Fire();
    mouseButton(1100, 600, true);  // the world, beside the button
  };
  r.at[7] = [&] { mouseButton(1100, 600, false); };  // taken: the mouse now looks
  // dy is -12, a push away from the player, and has to arrive as +12: the game counts y upwards.
  r.at[9] = [&] { mouseMove(30, -12); };
  r.at[10] = [&] {
    look = r.player().lookX;
    lookUp = r.player().lookY;
  };  // frame 9's; a resting mouse looks 0 again in frame 10
  // The same point as the click before frame 6, but the pointer has been taken since, so this one
  // fires. It is held for two frames so that fireHold can be read while the button is down.
  r.at[11] = [&] { mouseButton(1100, 600, true); };
  r.at[13] = [&] {
    firing = r.player().fireHold;
    mouseButton(1100, 600, false);
  };
  r.at[15] = [&] { stopped = !r.player().fireHold; };
  r.play();
  EXPECT_TRUE(pressed) << "the UI button's vr_Fire ran";
  EXPECT_EQ(look, 30) << "the mouse's finger moved 30 pixels through the look area";
  EXPECT_EQ(lookUp, 12) << "up on the mouse is up for the finger";
  EXPECT_TRUE(firing);
  EXPECT_TRUE(stopped);
}

// The revive screen comes up while the mouse looks: the pointer is given back at once, so that a
// click reaches the screen's buttons instead of firing; back in play a click on the world takes
// it again.
TEST(InputBridge, AMissionScreenGivesThePointerBackAndPlayTakesItAgain) {
  using State = game::MissionManager::MissionState;
  // kScene ends with a line break inside its list of objects, so a line indented by two spaces
  // adds one more top-level object. The indentation has to match that of the other entries.
  WindowRun r(std::string(kScene) + "  - {name: Mission, components: [{type: MissionManager, CurrentMissionState: 1}]}\n");
  auto* mission = r.w.get<game::MissionManager>("Mission");
  ASSERT_NE(mission, nullptr);
  float lookBefore = 0, lookWhileFree = -1, lookAgain = 0;
  bool firedOnTheScreen = true;
  r.at[3] = [&] { mouseButton(1100, 600, true); };  // the world: the mouse looks from now on
  r.at[4] = [&] { mouseButton(1100, 600, false); };
  r.at[6] = [&] { mouseMove(30, 0); };
  r.at[7] = [&] {
    lookBefore = r.player().lookX;
    mission->CurrentMissionState = State::Reviving;
  };
  // Two frames after the state changed, and at the very point that took the pointer earlier. The
  // button is still down when fireHold is read before frame 11, so a shot could not be missed by
  // being too short.
  r.at[9] = [&] { mouseButton(1100, 600, true); };  // where a screen's button would be
  r.at[11] = [&] {
    firedOnTheScreen = r.player().fireHold;
    mouseButton(1100, 600, false);
  };
  // Play resumes and the mouse moves before the same frame. The 30 counts must be lost, as
  // returning to play does not take the pointer by itself; only the click before frame 15 does,
  // and the 30 counts before frame 18 then look again.
  r.at[13] = [&] {
    mission->CurrentMissionState = State::Playing;
    mouseMove(30, 0);
  };
  r.at[14] = [&] { lookWhileFree = r.player().lookX; };
  r.at[15] = [&] { mouseButton(1100, 600, true); };
  r.at[16] = [&] { mouseButton(1100, 600, false); };
  r.at[18] = [&] { mouseMove(30, 0); };
  r.at[19] = [&] { lookAgain = r.player().lookX; };
  r.play();
  EXPECT_EQ(lookBefore, 30);
  EXPECT_FALSE(firedOnTheScreen) << "the pointer stayed with the view: a click meant for the screen fired";
  EXPECT_EQ(lookWhileFree, 0) << "the freed pointer does not look until the view is clicked";
  EXPECT_EQ(lookAgain, 30);
}

// The control's area of 0.2 by 0.2 covers 256 by 144 pixels from the bottom-left corner. The
// click's y of 650 from the top is 70 from the bottom, so (100, 70) lies inside it.
TEST(InputBridge, TheFreePointerHoldsAnOnScreenControlAsAFingerWould) {
  WindowRun r;
  bool held = false, released = false;
  r.at[3] = [&] { mouseButton(100, 650, true); };  // inside the jump control's corner area
  r.at[6] = [&] {
    held = r.joy().getButton("Jump");
    mouseButton(100, 650, false);
  };
  r.at[8] = [&] { released = !r.joy().getButton("Jump"); };
  r.play();
  EXPECT_TRUE(held);
  EXPECT_TRUE(released);
}

// Covers both the numbering and the axes. The finger at (0.9, 0.25) becomes 0.9 * 1280 = 1152
// across and (1 - 0.25) * 720 = 540 up.
TEST(InputBridge, TouchesReachTheGameFromTheBottomLeftAndAControllerDrivesTheSticksAndPad) {
  WindowRun r;
  std::vector<engine::Touch> seen;
  float moveX = 0, moveY = 0, lookY = 0, dpadY = 0;
  bool jump = false;
  SDL_Joystick* pad = nullptr;
  r.at[2] = [&] {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    // An arbitrary device id, far from 0, to show that the game gets its own numbering. No
    // finger-up follows, so the touch is still there when it is read before frame 4.
    e.tfinger.fingerId = 77;
    e.tfinger.x = 0.9f;  // screens report fractions from the top-left
    e.tfinger.y = 0.25f;
    SDL_PushEvent(&e);
    // A game controller, as SDL's standard mapping sees one.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    // ASSERT leaves only this callback, not the test. The pad then stays null, which is why it is
    // closed under a condition after play().
    ASSERT_GE(index, 0) << SDL_GetError();
    pad = SDL_JoystickOpen(index);
  };
  r.at[4] = [&] {
    seen = r.w.eng.input().touches();
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    // SDL's axes run from -32768 to 32767 with y growing downwards, so both y axes change sign on
    // their way to the game. The two ends are unequal, yet the full push must read 1: -32768 /
    // 32767 would give about 1.00003, more than the float comparison allows.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed up
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY, 32767);  // pulled down
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP, 1);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
  };
  // SDL takes up a virtual pad's new values when it next updates its joysticks, so a few frames
  // pass before the game's side is read.
  r.at[7] = [&] {
    moveX = r.w.eng.input().getAxis("Joystick Move X");
    moveY = r.w.eng.input().getAxis("Joystick Move Y");
    lookY = r.w.eng.input().getAxis("Joystick Look Y");
    dpadY = r.w.eng.input().getAxis("Xbox Dpad Y");
    jump = r.joy().getButton("Jump");
  };
  r.play();
  // Closed while the window still lives; r goes only at the end of the test.
  if (pad) SDL_JoystickClose(pad);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].fingerId, 0) << "fingers are numbered from 0, as a phone does";
  EXPECT_FLOAT_EQ(seen[0].position.x, 1152);
  EXPECT_FLOAT_EQ(seen[0].position.y, 540) << "a quarter down from the top is three quarters up from the bottom";
  EXPECT_FLOAT_EQ(moveX, 1);
  EXPECT_FLOAT_EQ(moveY, 1) << "up on the stick is up for the game";
  EXPECT_FLOAT_EQ(lookY, -1);
  EXPECT_FLOAT_EQ(dpadY, 1);
  EXPECT_TRUE(jump);
}

// Two ways to rebind in one run: forward by catching the next key pressed, jump by naming the key
// directly. The old key is pressed alone first, then the new ones after its release, so neither
// reading can come from the other key.
TEST(InputBridge, ARebindingCaughtFromTheNextKeyMovesTheActionAndIsStored) {
  WindowRun r;
  float forwardOnOldKey = -1, forwardOnNewKey = -1;
  bool jumpOnJ = false;
  std::string jumpKey;
  r.at[2] = [&] { engine::Bindings::of(r.w.eng).capture("forward", engine::BindDevice::Key); };
  r.at[3] = [&] { key(SDL_SCANCODE_I, true), key(SDL_SCANCODE_I, false); };  // caught: it does nothing else
  r.at[5] = [&] {
    key(SDL_SCANCODE_W, true);
    engine::Bindings::of(r.w.eng).bind("jump", engine::BindDevice::Key, SDL_SCANCODE_J);
  };
  r.at[7] = [&] {
    forwardOnOldKey = r.joy().getAxis("Vertical");
    key(SDL_SCANCODE_W, false), key(SDL_SCANCODE_I, true), key(SDL_SCANCODE_J, true);
  };
  r.at[9] = [&] {
    forwardOnNewKey = r.joy().getAxis("Vertical");
    jumpOnJ = r.player().jumpHold;
    // From the action to its code and from the code to its name, so the stored binding and the
    // name given to it are both checked.
    jumpKey = engine::Bindings::of(r.w.eng).codeName(engine::BindDevice::Key,
                                                    engine::Bindings::of(r.w.eng).code("jump", engine::BindDevice::Key));
  };
  r.play();
  EXPECT_EQ(forwardOnOldKey, 0) << "W no longer walks";
  EXPECT_EQ(forwardOnNewKey, 1);
  EXPECT_TRUE(jumpOnJ);
  EXPECT_EQ(jumpKey, "J");
  EXPECT_EQ(r.w.prefs().getInt("Bind_forward_Key", 0), SDL_SCANCODE_I + 1);
  EXPECT_EQ(r.w.eng.input().style(), engine::InputStyle::KeysAndMouse);
}

// The pad's fire moves from the right trigger to B. The triggers are let go just as the capture
// begins, and B as the caught button shows that their return to rest was not taken for the new
// binding.
TEST(InputBridge, TheTriggersFireAndZoomByDefaultAndAControllerButtonCanTakeFire) {
  WindowRun r;
  SDL_Joystick* pad = nullptr;
  bool firedByTrigger = false, zoomedByTrigger = false, firedByB = false, triggerFreed = false;
  std::string fireName;
  r.at[2] = [&] {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    pad = SDL_JoystickOpen(index);
  };
  r.at[4] = [&] {
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
  };
  r.at[7] = [&] {
    firedByTrigger = r.player().fireHold;
    zoomedByTrigger = r.joy().getButton("MobileZoom");
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
    engine::Bindings::of(r.w.eng).capture("fire", engine::BindDevice::Pad);
  };
  r.at[9] = [&] { SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_B, 1); };  // caught for fire
  r.at[11] = [&] { SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_B, 0); };
  // A second, fresh press of B: the first one was used up by the capture, so only this one shows
  // that the binding works.
  r.at[13] = [&] { SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_B, 1); };
  r.at[16] = [&] {
    firedByB = r.player().fireHold;
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_B, 0);
    // B is let go and the old trigger pulled together. Three frames later fireHold must be off,
    // which needs both that B's release arrived and that the trigger no longer counts.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  };
  r.at[19] = [&] {
    triggerFreed = !r.player().fireHold;
    auto& b = engine::Bindings::of(r.w.eng);
    fireName = b.codeName(engine::BindDevice::Pad, b.code("fire", engine::BindDevice::Pad));
  };
  r.play();
  if (pad) SDL_JoystickClose(pad);
  EXPECT_TRUE(firedByTrigger);
  EXPECT_TRUE(zoomedByTrigger);
  EXPECT_TRUE(firedByB);
  EXPECT_TRUE(triggerFreed) << "the right trigger no longer fires";
  EXPECT_EQ(fireName, "B");
  EXPECT_EQ(r.w.eng.input().style(), engine::InputStyle::Controller);
}

// The sweep of 1,800 counts is wider than the whole 1280-pixel screen, let alone the look area's
// 640, so a finger simply moved across the area would run out of room.
TEST(InputBridge, EveryMouseCountLooksAndEveryQuickClickFires) {
  WindowRun r;
  float sweep = -1, slow = 0;
  int shotsBefore = -1, shotsAfter = -1;
  r.at[3] = [&] { mouseButton(1100, 600, true); };  // the world: the pointer is taken for looking
  r.at[4] = [&] { mouseButton(1100, 600, false); };
  // 1,800 counts in one sweep, far past the look area's edge, then slowly in 15 steps of 10.
  r.at[8] = [&] { mouseMove(1800, 0); };
  r.at[9] = [&] { sweep = r.player().lookX; };
  // Moves are pushed before frames 12 to 26 and each is read one frame later, before frames 13 to
  // 27: 15 moves and 15 readings, 150 counts in all. f is captured by value because the loop
  // variable is gone by the time the callbacks run.
  for (long f = 12; f <= 27; ++f) r.at[f] = [&, f] {
    if (f > 12) slow += r.player().lookX;
    if (f < 27) mouseMove(10, 0);
  };
  // Five clicks, each pressed and released between two frames, as a touchpad tap is.
  r.at[28] = [&] { shotsBefore = r.w.get<kits::fps::WeaponShot>("Player/Main Camera/Gun")->shotsFired(); };
  // A free frame lies between clicks, so each is a press of its own. The last comes before frame
  // 37 and the count is read before frame 39.
  for (long f : {29L, 31L, 33L, 35L, 37L}) r.at[f] = [&] { mouseButton(1100, 600, true), mouseButton(1100, 600, false); };
  r.at[39] = [&] { shotsAfter = r.w.get<kits::fps::WeaponShot>("Player/Main Camera/Gun")->shotsFired(); };
  r.play();
  EXPECT_EQ(sweep, 1800) << "a fast sweep loses nothing at the look area's edge";
  EXPECT_EQ(slow, 150) << "15 slow steps of 10 counts";
  EXPECT_EQ(shotsAfter - shotsBefore, 5) << "every quick click fires";
}

// The stick is held fully over from frame 4 to frame 34, then halfway, then let go, with the
// view's turn read as lookX.
TEST(InputBridge, TheRightStickTurnsTheViewFasterTheLongerItIsHeldOver) {
  WindowRun r;
  SDL_Joystick* pad = nullptr;
  std::vector<float> across;
  float afterRelease = -1, half = -1;
  r.at[2] = [&] {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    pad = SDL_JoystickOpen(index);
  };
  r.at[4] = [&] { SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX, 32767); };
  // 28 readings, before frames 6 to 33. The first comes soon after the push and stands for the
  // starting speed, the last for the speed after a long hold.
  for (long f = 6; f < 34; ++f) r.at[f] = [&] { across.push_back(r.player().lookX); };
  r.at[34] = [&] { SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX, 16384); };
  // Three frames after the stick went back to half. The reading must be below even the first one
  // at full deflection, so the speed gained by holding must not carry over.
  r.at[37] = [&] {
    half = r.player().lookX;
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX, 0);
  };
  r.at[39] = [&] { afterRelease = r.player().lookX; };
  r.play();
  if (pad) SDL_JoystickClose(pad);
  // Guards across[0] and back(), which need at least one reading; fewer than 20 would also be too
  // short a hold to judge.
  ASSERT_GE(across.size(), 20u);
  EXPECT_GT(across[0], 0) << "the stick turns the view";
  EXPECT_GT(across.back(), across[0] * 1.5f) << "held over, the turn speeds up";
  EXPECT_GT(half, 0);
  EXPECT_LT(half, across[0]) << "half over turns slower than all the way";
  EXPECT_EQ(afterRelease, 0) << "let go, the view stops";
}

// The platform's screen-sleep setting: the display may sleep until the game asks it to stay on
// (the splash does, for the whole run), and sleeps again if the game lets it.
TEST(InputBridge, TheDisplayStaysAwakeExactlyWhileTheGameAsks) {
  WindowRun r;
  bool before = false, asked = true, let = false;
  r.at[2] = [&] {
    // SDL switches the screen saver off by itself when its video starts, so true here means that
    // the window has allowed it again.
    before = SDL_IsScreenSaverEnabled() == SDL_TRUE;
    r.w.eng.neverSleep = true;
  };
  r.at[4] = [&] {
    asked = SDL_IsScreenSaverEnabled() == SDL_TRUE;
    r.w.eng.neverSleep = false;
  };
  r.at[6] = [&] { let = SDL_IsScreenSaverEnabled() == SDL_TRUE; };
  r.play();
  EXPECT_TRUE(before) << "a display that may sleep until the game says otherwise";
  EXPECT_FALSE(asked) << "kept awake once the game asks";
  EXPECT_TRUE(let);
}
