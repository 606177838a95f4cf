// The HUD's action buttons follow what the player can do: the flashlight button its light, the
// use-weapon button the crosshair's picture, the crouch button's picture its presses; and the
// conditional switching of other objects, and the arming of a climbing trigger.
#include "support/World.h"

#include "engine/physics/Colliders.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Ui.h"
#include "game/player/ConditionalControl.h"
#include "game/player/CrouchImageManager.h"

using testing_support::World;

TEST(FlashLightButtonController, TheButtonIsShownWhileTheLightIsOn) {
  World w;
  ASSERT_TRUE(w.load(R"(
objects:
  - {name: FlashButton, active: false}
  - name: FlashLight
    active: false
    components: [{type: FlashLightButtonController, FlashLightButton: FlashButton}]
)"));
  // Objects are taken by their order in the scene, the button at 0 and the light at 1, and the
  // name check stops the test if that order does not hold.
  auto* button = w.eng.objects()[0].get();
  auto* light = w.eng.objects()[1].get();
  ASSERT_EQ(light->name, "FlashLight");
  // Both objects start inactive, so this is a real change of the light, and the button cannot pass
  // the check just by its starting state.
  light->setActive(true);
  EXPECT_TRUE(button->activeSelf());
  light->setActive(false);
  EXPECT_FALSE(button->activeSelf());
  // The light goes on again before the button is destroyed, so that the last switch-off is a real
  // change, made while the controller's button no longer exists.
  light->setActive(true);
  w.eng.destroy(*button);
  w.frames(1);
  light->setActive(false);  // the button is gone: nothing to switch, no fault
  EXPECT_EQ(w.log.errors(), 0);
}

TEST(WeaponPickUpButtonController, TheUseButtonFollowsTheCrosshairEveryFrame) {
  World w;
  ASSERT_TRUE(w.load(R"(
objects:
  - {name: UseWeaponButton}
  - name: Crosshair
    components:
      - {type: Image, sprite: Aim}
      - {type: WeaponPickUpButtonController}
)"));
  auto* crosshair = w.get<engine::Image>("Crosshair");
  auto* button = w.find("UseWeaponButton");
  ASSERT_NE(button, nullptr);
  w.frames(1);
  // The button starts active in the scene and the crosshair shows Aim, so one frame of the
  // controller is enough to hide it.
  EXPECT_FALSE(button->activeSelf());
  // The repeated PickUpHand shows that the button stays up while the picture stays. After Aim it
  // has to come back, and the lower-case name at the end must not match, as the comparison is
  // case-sensitive.
  const char* pictures[] = {"PickUpHand", "PickUpHand", "Aim", "PickUpHand", "pickuphand"};
  const bool shown[] = {true, true, false, true, false};
  for (int i = 0; i < 5; ++i) {
    crosshair->sprite = pictures[i];
    w.frames(1);
    EXPECT_EQ(button->activeSelf(), shown[i]) << "frame " << i << ": " << pictures[i];
  }
}

TEST(CrouchImageManager, FirstPressShowsStandAndASecondReturnsToCrouch) {
  World w;
  ASSERT_TRUE(w.load(R"(
objects:
  - name: Crouch
    components:
      - {type: Image, sprite: CrouchIcon}
      - {type: CrouchImageManager, crouchImage: CrouchIcon, standImage: StandIcon}
)"));
  auto* m = w.get<game::CrouchImageManager>("Crouch");
  // The image starts with the crouch picture, so the first press has to show the other one. No
  // frame runs between press and check, because the picture changes inside the call.
  m->changeButtonImage();
  EXPECT_EQ(w.get<engine::Image>("Crouch")->sprite, "StandIcon");
  m->changeButtonImage();
  EXPECT_EQ(w.get<engine::Image>("Crouch")->sprite, "CrouchIcon");
}

TEST(ConditionalControl, SwitchesTheOtherObjectAfterItsDelays) {
  struct Case {
    bool onEnableOn, onEnableOff, onDisableOn, onDisableOff;
    bool startE, afterEnable;   // the other object before and 1 s after this one is switched on
    bool startD, afterDisable;  // before and 2 s after it is switched off
  };
  const Case cases[] = {
      {false, false, false, false, true, true, false, false},  // no flag: nothing happens
      {true, false, false, false, false, true, false, false},
      {false, true, false, false, true, false, false, false},
      {false, false, true, false, false, false, false, true},
      {false, false, false, true, true, true, true, false},
      {true, true, false, false, true, false, false, false},   // both at one moment: on, then off
  };
  // Turns a flag into the text the scene source needs, since each case writes its four flags into
  // the scene.
  auto yes = [](bool b) { return b ? "true" : "false"; };
  int n = 0;
  for (const Case& c : cases) {
    World w;
    ASSERT_TRUE(w.load(std::string(R"(
objects:
  - {name: Other}
  - name: Self
    active: false
    components:
      - type: ConditionalControl
        otherObject: Other
        delayForOnEnable: 1
        delayForOnDisable: 2
        activateOtherOnEnable: )") + yes(c.onEnableOn) + "\n        deactivateOtherOnEnable: " + yes(c.onEnableOff) +
                       "\n        activateOtherOnDisable: " + yes(c.onDisableOn) +
                       "\n        deactivateOtherOnDisable: " + yes(c.onDisableOff) + "\n"));
    engine::SceneObject* self = w.eng.objects()[1].get();
    engine::SceneObject* other = w.find("Other");
    // Other is active when loaded, so the case's own starting state must be set before Self is
    // switched on and its delay begins.
    other->setActive(c.startE);
    self->setActive(true);
    // The two waits bracket the one-second delay: nothing may have changed at 0.9 s, and the
    // switch must be done at 1.1 s.
    w.seconds(0.9);
    EXPECT_EQ(other->activeSelf(), c.startE) << "case " << n << ": not before the delay";
    w.seconds(0.2);
    EXPECT_EQ(other->activeSelf(), c.afterEnable) << "case " << n;
    // The starting state is set afresh, so that the result of the first half cannot pass for a
    // result of switching off.
    other->setActive(c.startD);
    self->setActive(false);
    // The same bracket for the two-second delay, at 1.9 s and 2.1 s. Self is inactive all this
    // time, so the delayed switch must run without its own object being active.
    w.seconds(1.9);
    EXPECT_EQ(other->activeSelf(), c.startD) << "case " << n << ": not before the delay";
    w.seconds(0.2);
    EXPECT_EQ(other->activeSelf(), c.afterDisable) << "case " << n;
    ++n;
  }
}

TEST(EdgeClimbTriggerActivate, ArmsTheClimbingTriggerWhenAnythingEnters) {
  World w;
  ASSERT_TRUE(w.load(R"(
objects:
  - name: LedgeApproach
    position: [0, 1, 5]
    components:
      - {type: BoxCollider, size: [2, 2, 2], isTrigger: true}
      - {type: EdgeClimbTriggerActivate, triggerToActivate: "Ledge:BoxCollider"}
  - name: Ledge
    position: [0, 3, 7]
    components: [{type: BoxCollider, size: [2, 1, 1], isTrigger: true, enabled: false}]
  - name: Crate
    position: [0, 1, -5]
    components: [{type: SphereCollider, radius: 0.5}]
)"));
  // The crate starts ten units away from the approach box, so these frames show that the ledge's
  // collider stays disabled while nothing has entered.
  w.frames(2);
  auto* ledge = w.find("Ledge")->getComponent<engine::Collider>();
  EXPECT_FALSE(ledge->enabled());
  // The approach box spans z 4 to 6 and the crate, with radius 0.5, now spans 4.5 to 5.5. The
  // ledge begins at z 6.5 and y 2.5, so the crate touches the approach trigger alone.
  w.find("Crate")->transform.setPosition({0, 1, 5});  // not the player: nothing is filtered
  w.frames(2);
  EXPECT_TRUE(ledge->enabled());
  w.find("Crate")->transform.setPosition({0, 1, -5});
  w.frames(2);
  EXPECT_TRUE(ledge->enabled()) << "never disarmed";
}
