// The kit weapon's shot: a ray from the main camera, and the named messages it sends.
#include "support/World.h"

#include "engine/audio/Audio.h"
#include "kits/fps/Impacts.h"
#include "kits/fps/PlayerInput.h"
#include "kits/fps/WeaponShot.h"

using testing_support::World;

namespace {
// Every Listener in the process appends here, in order of arrival. It outlives each World, so a
// test that reads it clears it before firing, or the previous case's messages would count too.
std::vector<std::string> g_heard;

// Notes which messages reach its object.
class Listener : public engine::Component {
 public:
  static void describe(engine::ClassBuilder<Listener>& c) {
    c.method("activateMe", &Listener::activateMe).method("onHit", &Listener::onHit);
    c.method("onHeadShot", &Listener::onHeadShot);
  }
  void activateMe() { g_heard.push_back(object().name + ".activateMe"); }
  void onHit() { g_heard.push_back(object().name + ".onHit"); }
  void onHeadShot() { g_heard.push_back(object().name + ".onHeadShot"); }
};
OUTPOST_COMPONENT(Listener)

// A target 10 units in front of the camera: `tag` and `name` on the collider's object, which sits
// under a root "Root"; both carry a Listener.
std::string scene(const std::string& tag, const std::string& name) {
  // The text ends with a newline after the last object, so a test can append another top-level
  // object to it. The root's and child's positions add up to (0, 1, 10), level with the camera, so
  // the ray meets the sphere of radius 0.5 at 10 - 0.5 = 9.5 units.
  return R"(
objects:
  - name: Cam
    tag: MainCamera
    position: [0, 1, 0]
    components: [{type: Camera}]
    children:
      - name: Gun
        components: [{type: WeaponShot, range: 50, fireSound: shot, impactSound: impact}, {type: AudioSource}]
  - name: Root
    position: [0, 0, 10]
    components: [{type: Listener}]
    children:
      - name: ")" + name + R"("
        tag: )" + tag + R"(
        position: [0, 1, 0]
        components: [{type: SphereCollider, radius: 0.5}, {type: Listener}]
)";
}
}  // namespace

TEST(WeaponShot, TellsWhatItHitsByNamedMessages) {
  struct Case { const char* tag; const char* name; std::vector<std::string> heard; };
  // The tag picks the kind of message, and for flesh the collider's name decides whether a head
  // shot comes before the ordinary hit. Flesh messages are expected at the root only, while an
  // activation area hears its own.
  const Case cases[] = {
      {"ActivationArea", "Volume", {"Volume.activateMe"}},
      {"Flesh", "Bip001 Head", {"Root.onHeadShot", "Root.onHit"}},
      {"Flesh", "Bip001 Spine", {"Root.onHit"}},
      {"Untagged", "Crate", {}},
  };
  for (const Case& c : cases) {
    g_heard.clear();
    World w;
    ASSERT_TRUE(w.load(scene(c.tag, c.name)));
    w.frames(1);
    auto* gun = w.get<kits::fps::WeaponShot>("Cam/Gun");
    gun->fire();
    // The whole list is compared, so a message in the wrong order, sent twice or reaching the
    // other Listener fails as well.
    EXPECT_EQ(g_heard, c.heard) << c.tag << " " << c.name;
    // The crate hears nothing, so this is what tells a silent hit from a miss.
    ASSERT_NE(gun->lastHit().object, nullptr);
    EXPECT_NEAR(gun->lastHit().distance, 9.5f, 1e-3f);
  }
}

TEST(WeaponShot, KitSoundsPlayOnlyWhileGameSoundIsOne) {
  // The value 2 shows that the setting must equal one; being nonzero is not enough.
  for (const int sound : {0, 1, 2}) {
    World w;
    ASSERT_TRUE(w.load(scene("Untagged", "Crate")));
    w.prefs().setInt("GameSound", sound);
    w.frames(1);
    w.get<kits::fps::WeaponShot>("Cam/Gun")->fire();
    EXPECT_EQ(w.eng.audio().playCount("shot"), sound == 1 ? 1 : 0) << "GameSound " << sound;
    EXPECT_EQ(w.eng.audio().playCount("impact"), sound == 1 ? 1 : 0);
  }
}

TEST(WeaponShot, FiresFromThePlayersInputAtMostOncePerFireRate) {
  World w;
  ASSERT_TRUE(w.load(R"(
objects:
  - name: FPSController
    children:
      - name: Player
        children:
          - name: Cam
            tag: MainCamera
            components: [{type: Camera}]
            children:
              - name: Gun
                components: [{type: WeaponShot, fireRate: 0.25}]
)"));
  // The game's input mapping derives from PlayerInput; the plain one stands in for it.
  auto* in = &w.find("FPSController/Player")->addComponent<kits::fps::PlayerInput>();
  // The input component sits on an ancestor of the gun and is added from code, so it has to be in
  // place before this first frame.
  w.frames(1);
  auto* gun = w.get<kits::fps::WeaponShot>("FPSController/Player/Cam/Gun");
  in->fireHold = true;
  w.seconds(1.0);
  // At 60 frames a second 0.25 s is 15 frames: shots fall on held frames 1, 16, 31 and 46, and a
  // fifth would need frame 61, just past this second.
  EXPECT_EQ(gun->shotsFired(), 4);
  in->fireHold = false;
  w.seconds(1.0);
  EXPECT_EQ(gun->shotsFired(), 4);
}

TEST(WeaponShot, GoesThroughTriggerVolumesAlertingTheSightingOnesOnItsWay) {
  struct Case { const char* tag; std::vector<std::string> heard; };
  // The zone's box spans z 3 to 7, between the camera and the target. In both cases the shot must
  // still reach the target; only the tag decides whether the zone is told, and it is told first
  // because the ray meets it first.
  for (const Case& c : {Case{"Untagged", {"Root.onHit"}}, Case{"ActivationArea", {"Zone.activateMe", "Root.onHit"}}}) {
    g_heard.clear();
    World w;
    ASSERT_TRUE(w.load(scene("Flesh", "Bip001 Spine") + R"(
  - name: Zone
    tag: )" + c.tag + R"(
    position: [0, 1, 5]
    components: [{type: BoxCollider, size: [4, 4, 4], isTrigger: true}, {type: Listener}]
)"));
    w.frames(1);
    w.get<kits::fps::WeaponShot>("Cam/Gun")->fire();
    EXPECT_EQ(g_heard, c.heard) << c.tag;
  }
}

// Where a shot lands is kept for the window's effects: the point on the struck face, what it is
// made of, and for a body the root the game's hit went to.
TEST(WeaponShot, KeepsWhereItLandedAndWhatItStruckForTheEffects) {
  using Matter = kits::fps::Impacts::Matter;
  struct Case { const char* tag; const char* name; Matter matter; bool body; };
  // The last two cases share a tag and differ only in name, so there the name alone must decide
  // between metal and wood.
  const Case cases[] = {
      {"Flesh", "Bip001 Spine", Matter::Flesh, true},
      {"Untagged", "SteelPlate", Matter::Metal, false},
      {"Untagged", "Crate", Matter::Wood, false},
  };
  for (const Case& c : cases) {
    World w;
    ASSERT_TRUE(w.load(scene(c.tag, c.name)));
    w.frames(1);
    w.get<kits::fps::WeaponShot>("Cam/Gun")->fire();
    std::vector<kits::fps::Impacts::Record> seen;
    // Reading from 0 collects everything recorded in this world, so the size check also proves
    // that one shot leaves exactly one record.
    kits::fps::Impacts::of(w.eng).after(0, [&](const kits::fps::Impacts::Record& r) { seen.push_back(r); });
    ASSERT_EQ(seen.size(), 1u) << c.name;
    EXPECT_EQ(seen[0].matter, c.matter) << c.name;
    EXPECT_NEAR(seen[0].point.z, 9.5f, 1e-3f) << "on the sphere's near side";
    // The ray travels along +z, so the outward normal where it enters the sphere is close to (0,
    // 0, -1).
    EXPECT_LT(seen[0].normal.z, -0.9f) << "facing the shooter";
    // For a body the handle is the root's, not that of the collider that was struck; for anything
    // else it stays a default handle.
    EXPECT_EQ(seen[0].struck, c.body ? w.find("Root")->handle() : engine::Handle{}) << c.name;
  }
}
