// The missions' player template in a small yard, driven only through the game's input: the
// joystick kit's stick and buttons, the HUD's fire, crouch and next-weapon operations, a finger
// in the look area. It walks, looks, shoots a stand-in soldier, switches, zooms, lights its
// flashlight, picks up a rifle, and starts with the weapon the stored loadout names.
#include "support/World.h"

#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Ui.h"
#include "game/player/InputControl.h"
#include "kits/fps/CameraControl.h"
#include "kits/fps/PlayerMovement.h"
#include "kits/fps/WeaponManager.h"
#include "kits/joystick/VirtualInput.h"

#include <fstream>
#include <sstream>

using testing_support::World;

namespace {

std::vector<std::string> g_heard;

// A stand-in soldier's root: notes what the player's weapon tells it.
class ShotTarget : public engine::Component {
 public:
  static void describe(engine::ClassBuilder<ShotTarget>& c) {
    c.method("onHit", &ShotTarget::onHit).method("onHeadShot", &ShotTarget::onHeadShot);
  }
  void onHit() { g_heard.emplace_back("onHit"); }
  void onHeadShot() { g_heard.emplace_back("onHeadShot"); }
};
OUTPOST_COMPONENT(ShotTarget)

// The player at the origin facing +z; a stand-in soldier 10 m ahead whose head is at the
// player's eye height; a rifle pickup 5 m to the right.
const char* kYard = R"(
objects:
  - name: Ground
    components: [{type: BoxCollider, size: [100, 1, 100], center: [0, -0.5, 0], isStatic: true}]
  - name: FPSController
    children:
      - {name: Player, template: Player}
  - name: Soldier
    position: [0, 0, 10]
    components: [{type: ShotTarget}]
    children:
      - name: Bip001 Spine
        tag: Flesh
        position: [0, 0.8, 0]
        components: [{type: CapsuleCollider, radius: 0.3, height: 1.2}]
      - name: Bip001 Head
        tag: Flesh
        position: [0, 1.65, 0]
        components: [{type: SphereCollider, radius: 0.2}]
  - name: RiflePickup
    position: [5, 0.2, 0]
    components: [{type: WeaponPickup, weaponSlot: 6, ammo: 60, pickupSound: pickup}]
  - name: HUD
    components: [{type: Canvas}]
    children:
      - {name: UseWeaponButton, components: [{type: Image}]}
)";

std::string playerTemplate() {
  std::ifstream f(std::string(OUTPOST_ASSETS_DIR) + "/templates/player.yaml");
  std::stringstream text;
  text << f.rdbuf();
  return text.str();
}

struct Yard : World {
  explicit Yard(int gameSound = 1) {
    prefs().setInt("GameSound", gameSound);
  }
  bool start() {
    std::vector<std::string> faults;
    if (!eng.scenes().addTemplates(playerTemplate(), faults)) {
      for (auto& f : faults) ADD_FAILURE() << f;
      return false;
    }
    if (!load(kYard)) return false;
    frames(1);
    return true;
  }
  kits::joystick::VirtualInput& joy() { return kits::joystick::VirtualInput::of(eng); }
  void tap(const char* button) {
    joy().pressButton(button);
    frames(1);
    joy().releaseButton(button);
    frames(1);
  }
  game::InputControl& input() { return *get<game::InputControl>("FPSController/Player"); }
  kits::fps::WeaponManager& weapons() { return *get<kits::fps::WeaponManager>("FPSController/Player"); }
  engine::SceneObject& player() { return *find("FPSController/Player"); }
  engine::Camera& camera() { return *get<engine::Camera>("FPSController/Player/Camera"); }
};

}  // namespace

TEST(PlayerTemplate, WalksWithTheStickAndLooksWithAFinger) {
  Yard y;
  ASSERT_TRUE(y.start());
  EXPECT_EQ(engine::Camera::main(y.eng), &y.camera());
  EXPECT_EQ(y.eng.findWithTag("Player"), &y.player());
  y.joy().setAxis("Vertical", 1);
  y.seconds(1);
  y.joy().setAxis("Vertical", 0);
  y.seconds(0.5);
  EXPECT_NEAR(y.player().transform.position().z, 4, 0.2f);
  EXPECT_NEAR(y.player().transform.position().y, 0, 0.02f);
  // A finger dragged 100 pixels up in the look area pitches the view up.
  y.eng.input().setTouch(0, engine::TouchPhase::Began, {1200, 500});
  y.frames(1);
  y.eng.input().setTouch(0, engine::TouchPhase::Moved, {1200, 600});
  y.frames(1);
  y.eng.input().setTouch(0, engine::TouchPhase::Ended, {1200, 600});
  y.frames(1);
  EXPECT_NEAR(y.get<kits::fps::CameraControl>("FPSController/Player/Camera")->pitch(), -20, 1e-3f);
}

TEST(PlayerTemplate, TheKnifeAndTheRifleShootTheSoldierAndTheRifleIsPickedUp) {
  Yard y;
  ASSERT_TRUE(y.start());
  auto& weapons = y.weapons();
  EXPECT_EQ(weapons.currentWeapon, 1);  // a fresh install: the knife
  // Too far for the knife.
  g_heard.clear();
  y.input().vr_Fire();
  y.seconds(1);
  y.input().stop_VR_Fire();
  EXPECT_TRUE(g_heard.empty());
  EXPECT_GE(weapons.current()->shotsFired(), 2);

  // Over to the rifle: the crosshair shows the hand and the HUD its use button.
  auto* mark = y.get<engine::Image>("FPSController/Player/Camera/Crosshair/Mark");
  EXPECT_EQ(mark->sprite, "Crosshair");
  y.joy().setAxis("Horizontal", 1);
  y.seconds(1);
  y.joy().setAxis("Horizontal", 0);
  y.seconds(0.3);
  EXPECT_EQ(mark->sprite, "PickUpHand");
  y.frames(1);
  EXPECT_NE(y.find("HUD/UseWeaponButton"), nullptr);
  y.tap("Use");
  EXPECT_EQ(y.find("RiflePickup"), nullptr);
  EXPECT_EQ(weapons.currentWeapon, 6);
  EXPECT_EQ(weapons.current()->ammo, 240);  // 180 carried and the 60 picked up
  EXPECT_EQ(mark->sprite, "Crosshair");
  EXPECT_EQ(y.eng.audio().playCount("pickup"), 1);

  // Back in front of the soldier, aimed at its head.
  y.joy().setAxis("Horizontal", -1);
  y.seconds(1);
  y.joy().setAxis("Horizontal", 0);
  y.seconds(0.5);
  ASSERT_NEAR(y.player().transform.position().x, 0, 0.3f);
  y.player().transform.setPosition({0, 0, y.player().transform.position().z});
  // Through the sights (half a degree of spread) every round lands on the 0.2 m head at 10 m.
  y.joy().pressButton("MobileZoom");
  y.seconds(0.3);
  g_heard.clear();
  y.input().vr_Fire();
  y.seconds(0.5);
  y.input().stop_VR_Fire();
  y.frames(1);
  auto* m4 = weapons.current();
  ASSERT_GE(m4->shotsFired(), 5);
  EXPECT_EQ(m4->bulletsLeft, 30 - m4->shotsFired());
  EXPECT_EQ(y.eng.audio().playCount("m4_shot"), m4->shotsFired());
  std::vector<std::string> each;
  for (int i = 0; i < m4->shotsFired(); ++i) each.insert(each.end(), {"onHeadShot", "onHit"});
  EXPECT_EQ(g_heard, each);
}

TEST(PlayerTemplate, SwitchesZoomsCrouchesAndLightsUp) {
  Yard y;
  y.prefs().setInt("M4", 1);
  y.prefs().setInt("Sniper", 1);
  y.prefs().setInt("CURRENT_WEAPON", 5);  // the M4
  ASSERT_TRUE(y.start());
  auto& weapons = y.weapons();
  EXPECT_EQ(weapons.currentWeapon, 6);
  // The next-weapon pulse takes the sniper rifle, then (past the unowned) the knife.
  y.input().nextWeapon();
  y.seconds(0.3);
  EXPECT_EQ(weapons.currentWeapon, 7);
  y.input().nextWeapon();
  y.seconds(0.3);
  EXPECT_EQ(weapons.currentWeapon, 1);
  EXPECT_EQ(y.find("FPSController/Player/Camera/WeaponPivot/Sniper"), nullptr);
  // The knife has no sights; the sniper rifle zooms to 15 degrees, the M4 to 40.
  struct Case { int slot; float fov; };
  for (const Case c : {Case{1, 60}, Case{7, 15}, Case{6, 40}}) {
    weapons.selectWeapon(c.slot);
    y.joy().pressButton("MobileZoom");
    y.seconds(0.5);
    EXPECT_FLOAT_EQ(y.camera().fieldOfView, c.fov) << c.slot;
    y.joy().releaseButton("MobileZoom");
    y.seconds(0.5);
    EXPECT_FLOAT_EQ(y.camera().fieldOfView, 60);
  }
  // The HUD's crouch pulse lowers the view; a second raises it again.
  y.input().crouch();
  y.seconds(0.5);
  auto* body = y.get<kits::fps::PlayerMovement>("FPSController/Player");
  EXPECT_TRUE(body->crouched());
  EXPECT_NEAR(y.find("FPSController/Player/Camera")->transform.localPosition().y, 0.95f, 1e-3f);
  y.input().crouch();
  y.seconds(0.5);
  EXPECT_FALSE(body->crouched());
  // The flashlight press switches the lamp.
  auto* lamp = y.player().findChild("Camera/Flashlight/Lamp");
  EXPECT_FALSE(lamp->activeSelf());
  y.tap("Toggle Flashlight");
  EXPECT_TRUE(lamp->activeSelf());
  y.tap("Toggle Flashlight");
  EXPECT_FALSE(lamp->activeSelf());
  EXPECT_EQ(y.eng.audio().playCount("flashlight_click"), 2);
}

TEST(PlayerTemplate, ItsSoundsAreSilentWhileGameSoundIsOff) {
  Yard y(0);
  y.prefs().setInt("M4", 1);
  y.prefs().setInt("CURRENT_WEAPON", 5);
  ASSERT_TRUE(y.start());
  y.joy().setAxis("Vertical", 1);
  y.input().vr_Fire();
  y.seconds(6);  // walks (footsteps), fires a magazine dry, reloads and fires again
  y.input().stop_VR_Fire();
  y.tap("Toggle Flashlight");
  EXPECT_GT(y.weapons().current()->shotsFired(), 30);
  EXPECT_TRUE(y.eng.audio().events().empty());
}
