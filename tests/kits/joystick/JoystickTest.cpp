// The touch joystick kit: virtual axes and buttons, the on-screen stick and buttons, script verbs.
#include "support/World.h"

#include "engine/input/Input.h"
#include "kits/joystick/TouchButton.h"
#include "kits/joystick/TouchStick.h"
#include "kits/joystick/VirtualInput.h"

using engine::TouchPhase;
using kits::joystick::VirtualInput;
using testing_support::World;

namespace {

// 1920 x 1080: the stick over the bottom-left quarter, a jump button at the bottom right.
const char* kHud = R"(
objects:
  - name: Stick
    components: [{type: TouchStick, area: [0, 0, 0.5, 0.5], movementRange: 100}]
  - name: JumpButton
    components: [{type: TouchButton, area: [0.9, 0, 0.1, 0.2], buttonName: Jump}]
)";

// The HUD scene with one frame already run, so the controls exist before a test sends its first
// touch.
struct HudWorld : World {
  HudWorld() {
    EXPECT_TRUE(load(kHud));
    frames(1);
  }
  // Positions are in pixels with y growing upwards, while the controls' areas are fractions of the
  // screen. The jump button thus covers x 1728 to 1920 and y 0 to 216. A touch takes effect when
  // the next frame runs.
  void touch(int finger, TouchPhase phase, float x, float y) { eng.input().setTouch(finger, phase, {x, y}); }
  VirtualInput& joy() { return VirtualInput::of(eng); }
};

}  // namespace

// Presses and releases made between frames are held back until the next frame begins. That gives
// every reader in a frame the same state, and each edge lasts one frame while the held state lasts
// until the release.
TEST(Joystick, ButtonsGoDownAndUpForExactlyOneFrame) {
  World w;
  auto& joy = VirtualInput::of(w.eng);
  joy.pressButton("Fire");
  EXPECT_FALSE(joy.getButton("Fire")) << "seen from the next frame on";
  w.frames(1);
  EXPECT_TRUE(joy.getButton("Fire"));
  EXPECT_TRUE(joy.getButtonDown("Fire"));
  w.frames(1);
  EXPECT_TRUE(joy.getButton("Fire"));
  EXPECT_FALSE(joy.getButtonDown("Fire"));
  joy.releaseButton("Fire");
  w.frames(1);
  EXPECT_FALSE(joy.getButton("Fire"));
  EXPECT_TRUE(joy.getButtonUp("Fire"));
  w.frames(1);
  EXPECT_FALSE(joy.getButtonUp("Fire"));
  // A name nobody has set reads as neutral; it is not an error.
  EXPECT_EQ(joy.getAxis("Nothing"), 0);
  EXPECT_FALSE(joy.getButton("Nothing"));
}

TEST(Joystick, AFingerOnTheStickBendsTheAxesInTheSameFrame) {
  HudWorld w;
  // Landing outside the stick's area does nothing, even sliding in later.
  w.touch(1, TouchPhase::Began, 1500, 200);
  w.frames(1);
  w.touch(1, TouchPhase::Moved, 400, 200);
  w.frames(1);
  // The stick's area ends at x = 960. Finger 1 landed at 1500, so it was not taken, and its later
  // move to 400 is ignored although that point is inside.
  EXPECT_EQ(w.joy().getAxis("Horizontal"), 0);

  w.touch(2, TouchPhase::Began, 300, 300);
  w.frames(1);
  // Finger 1 is still down, yet the stick is free to take a second finger that lands inside its
  // area.
  EXPECT_EQ(w.get<kits::joystick::TouchStick>("Stick")->finger(), 2);
  w.touch(2, TouchPhase::Moved, 350, 280);
  w.frames(1);
  // Deflection is measured from where the finger landed, divided by the range of 100: (350 - 300)
  // / 100 = 0.5 and (280 - 300) / 100 = -0.2.
  EXPECT_FLOAT_EQ(w.joy().getAxis("Horizontal"), 0.5f);
  EXPECT_FLOAT_EQ(w.joy().getAxis("Vertical"), -0.2f);
  // Beyond the range, and outside the area: full deflection, length 1.
  w.touch(2, TouchPhase::Moved, 1300, 300);
  w.frames(1);
  EXPECT_FLOAT_EQ(w.joy().getAxis("Horizontal"), 1);
  EXPECT_FLOAT_EQ(w.joy().getAxis("Vertical"), 0);
  w.touch(2, TouchPhase::Moved, 600, 600);
  w.frames(1);
  // The offset (300, 300) is about 424 long and is shortened as a vector, so each axis gets 300 /
  // 424 = 0.7071. Clamping the axes one by one would give 1 and 1.
  EXPECT_NEAR(w.joy().getAxis("Horizontal"), 0.7071f, 1e-4);
  EXPECT_NEAR(w.joy().getAxis("Vertical"), 0.7071f, 1e-4);
  w.touch(2, TouchPhase::Ended, 600, 600);
  w.frames(1);
  EXPECT_EQ(w.joy().getAxis("Horizontal"), 0);
  EXPECT_EQ(w.joy().getAxis("Vertical"), 0);
}

TEST(Joystick, AnOnScreenButtonIsHeldUntilItsFingerLifts) {
  HudWorld w;
  w.touch(4, TouchPhase::Began, 1800, 100);
  w.frames(1);
  EXPECT_TRUE(w.joy().getButtonDown("Jump"));
  w.touch(4, TouchPhase::Moved, 1000, 900);  // slides off the button: still held
  w.frames(1);
  EXPECT_TRUE(w.joy().getButton("Jump"));
  EXPECT_FALSE(w.joy().getButtonDown("Jump"));
  // A cancelled touch must release the button just as a lifted finger does, even though it ends
  // away from the button.
  w.touch(4, TouchPhase::Canceled, 1000, 900);
  w.frames(1);
  EXPECT_TRUE(w.joy().getButtonUp("Jump"));
  EXPECT_FALSE(w.joy().getButton("Jump"));
}

TEST(Joystick, AControlSwitchedOffMidTouchLetsGo) {
  HudWorld w;
  w.touch(1, TouchPhase::Began, 300, 300);
  w.touch(2, TouchPhase::Began, 1800, 100);
  w.frames(1);
  w.touch(1, TouchPhase::Moved, 400, 300);
  w.frames(1);
  // Full deflection is confirmed first; otherwise the zero expected below would prove nothing.
  ASSERT_FLOAT_EQ(w.joy().getAxis("Horizontal"), 1);
  w.find("Stick")->setActive(false);
  w.find("JumpButton")->setActive(false);
  // Neither finger has lifted, so the release can only come from switching the controls off. It
  // still takes a frame to show, and the button gives its normal up edge.
  w.frames(1);
  EXPECT_EQ(w.joy().getAxis("Horizontal"), 0);
  EXPECT_FALSE(w.joy().getButton("Jump"));
  EXPECT_TRUE(w.joy().getButtonUp("Jump"));
}

namespace {
// Counts the operations a HUD button runs as its finger lands and lifts.
class HoldCounter : public engine::Component {
 public:
  int presses = 0, releases = 0;
  static void describe(engine::ClassBuilder<HoldCounter>& c) {
    // The scene's onPress and onRelease entries refer to these names, so renaming one here means
    // changing the YAML below too.
    c.method("down", &HoldCounter::down).method("up", &HoldCounter::up);
  }
  void down() { ++presses; }
  void up() { ++releases; }
};
OUTPOST_COMPONENT(HoldCounter)
}  // namespace

TEST(Joystick, AButtonRunsItsOperationsWhenItsFingerLandsAndLiftsOrItIsSwitchedOff) {
  World w;
  ASSERT_TRUE(w.load(R"(
objects:
  - name: Player
    components: [{type: HoldCounter}]
  - name: FireButton
    components:
      - type: TouchButton
        area: [0.8, 0.2, 0.2, 0.3]
        buttonName: ""
        onPress: [{target: "Player:HoldCounter", method: down}]
        onRelease: [{target: "Player:HoldCounter", method: up}]
)"));
  auto* c = w.get<HoldCounter>("Player");
  w.eng.input().setTouch(0, TouchPhase::Began, {1700, 400});
  // Three frames with the finger resting show that the operation runs once per landing, not once
  // per frame.
  w.frames(3);
  EXPECT_EQ(c->presses, 1);
  EXPECT_EQ(c->releases, 0) << "held while the finger rests";
  EXPECT_FALSE(VirtualInput::of(w.eng).getButton("")) << "no virtual button without a name";
  w.eng.input().setTouch(0, TouchPhase::Ended, {1700, 400});
  w.frames(1);
  EXPECT_EQ(c->releases, 1);
  w.eng.input().setTouch(1, TouchPhase::Began, {1700, 400});
  w.frames(1);
  w.find("FireButton")->setActive(false);
  w.frames(1);
  EXPECT_EQ(c->presses, 2);
  EXPECT_EQ(c->releases, 2) << "switched off mid-touch, it lets go";
}

TEST(Joystick, ScriptVerbsSetVirtualAxesAndButtonsFromTheirFrame) {
  World w;
  // An empty result means the script was accepted. "+1" counts from the line before, so the button
  // goes up in frame 3. The two lines for frame 4 have the right number of words but bad values,
  // which are reported only when that frame runs.
  ASSERT_EQ(w.eng.input().loadScriptText("1 joyaxis Horizontal -0.5\n"
                                         "2 joybutton \"Drop Weapon\" down\n"
                                         "+1 joybutton \"Drop Weapon\" up\n"
                                         "4 joyaxis Vertical lots\n"
                                         "4 joybutton Jump sideways\n",
                                         "t.input"),
            "");
  auto& joy = VirtualInput::of(w.eng);
  w.frames(1);  // frame 0
  EXPECT_EQ(joy.getAxis("Horizontal"), 0);
  w.frames(1);  // frame 1
  EXPECT_FLOAT_EQ(joy.getAxis("Horizontal"), -0.5f);
  w.frames(1);  // frame 2
  // A verb is visible in the very frame it is written for, unlike a press made from outside
  // between frames.
  EXPECT_TRUE(joy.getButtonDown("Drop Weapon"));
  w.frames(1);  // frame 3
  EXPECT_TRUE(joy.getButtonUp("Drop Weapon"));
  // Runs frames 4 to 8, past both faulty lines.
  w.frames(5);
  EXPECT_FLOAT_EQ(joy.getAxis("Horizontal"), -0.5f) << "an axis keeps its value";
  EXPECT_EQ(joy.getAxis("Vertical"), 0);
  EXPECT_TRUE(w.log.has("joyaxis Vertical: 'lots' is not a number"));
  EXPECT_TRUE(w.log.has("joybutton Jump: state is down or up, not 'sideways'"));
  // A missing argument, unlike a bad value, is refused when the text is loaded.
  EXPECT_NE(w.eng.input().loadScriptText("0 joyaxis Horizontal\n", "t.input"), "") << "arity is checked";
}

// An on-screen control made by an engine system is the first use of the kit in that world: the
// kit's own frame step is added while the physics phase runs.

TEST(Joystick, TheKitMayStartDuringAnEngineSystem) {
  World w;
  bool made = false;
  w.eng.addSystem(engine::FramePhase::Physics, 0, [&] {
    // The system runs every frame, and without this flag each one would create another button.
    if (made) return;
    made = true;
    auto& b = w.eng.createObject("Late").addComponent<kits::joystick::TouchButton>();
    b.buttonName = "Late";
    // The area is the whole screen, so the touch at (10, 10) lands on it.
    b.area = {0, 0, 1, 1};
  });
  w.eng.input().setTouch(0, TouchPhase::Began, {10, 10});
  w.frames(1);  // the control read the touch in the same phase it was made in
  w.frames(1);
  // The press was made midway through the first frame, after the point where the kit would have
  // taken it up, so it is checked after the second.
  EXPECT_TRUE(VirtualInput::of(w.eng).getButton("Late"));
}
