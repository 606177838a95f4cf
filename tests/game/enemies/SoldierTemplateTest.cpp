// The missions' soldier (assets/templates/soldier.yaml) placed as the mission scenes place it:
// it patrols, is alerted through its own volume by a shot, shoots the player, and dies as the
// player should see it die.
#include "support/World.h"

#include "engine/anim/Animator.h"
#include "engine/scene/SceneManager.h"
#include "game/enemies/CharacterAnimation.h"
#include "game/enemies/Enemy.h"
#include "game/mission/MissionManager.h"
#include "engine/physics/Colliders.h"
#include "game/player/InputControl.h"
#include "kits/fps/WeaponShot.h"
#include "kits/fps/WeaponPickup.h"

#include <fstream>
#include <sstream>

using testing_support::World;

namespace {
std::string readAsset(const std::string& relative) {
  std::ifstream in(std::string(OUTPOST_ASSETS_DIR) + "/" + relative);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

const char* kScene = R"(
objects:
  - name: Yard
    components: [{type: MeshCollider, boxes: [[0, -0.5, 0, 120, 1, 120]]}]
  - name: Mission
    components: [{type: MissionManager, CurrentMissionState: Playing, totalEnemies: 3, isActionCam: false}]
  - name: Patrol
    children:
      - {name: A1, position: [4, 0, 0]}
      - {name: A2, position: [-4, 0, 0]}
  - name: FPSController
    children:
      - name: Player
        tag: Player
        position: [0, 0, 30]
        components: [{type: CapsuleCollider, radius: 0.5, height: 2, center: [0, 1, 0]}]
        children:
          - {name: Chest, position: [0, 1.2, 0]}
          - name: Camera
            tag: MainCamera
            position: [0, 1.6, 0]
            rotation: [0, 180, 0]
            components: [{type: Camera}]
            children:
              - {name: Rifle, components: [{type: WeaponShot, range: 200}]}
  - name: Soldier1
    template: Soldier
    set:
      Enemy.AllDestinations: [Patrol/A1, Patrol/A2]
)";

struct Yard {
  World w;
  Yard() {
    std::vector<std::string> faults;
    EXPECT_TRUE(w.eng.scenes().addTemplates(readAsset("templates/soldier.yaml"), faults));
    for (auto& f : faults) ADD_FAILURE() << f;
    EXPECT_TRUE(w.load(kScene, "Yard"));
  }
  engine::SceneObject& soldier() const {  // inactive or not
    for (auto& o : w.eng.objects())
      if (o->name == "Soldier1" && !o->parent()) return *o;
    ADD_FAILURE() << "no Soldier1";
    return *w.eng.objects().front();
  }
  game::Enemy& enemy() const { return *soldier().getComponent<game::Enemy>(); }
  kits::fps::WeaponShot& rifle() const { return *w.get<kits::fps::WeaponShot>("FPSController/Player/Camera/Rifle"); }
  void aimAt(const std::string& path) {
    w.find("FPSController/Player/Camera")->transform.lookAt(soldier().findChild(path)->transform.position());
  }
};
}  // namespace

TEST(SoldierTemplate, AShotIntoItsVolumeAlertsItAndItShootsThePlayer) {
  Yard y;
  y.w.frames(5);
  EXPECT_EQ(y.w.log.errors(), 0);
  // A shot into the ground beside it, through its volume: the volume alerts it.
  y.w.find("FPSController/Player/Camera")->transform.lookAt(y.soldier().transform.position() + glm::vec3(3, 0, 0));
  y.rifle().fire();
  ASSERT_NE(y.rifle().lastHit().object, nullptr);
  EXPECT_EQ(y.rifle().lastHit().object->name, "Yard") << "the volume does not stop the shot";
  EXPECT_TRUE(y.w.log.has("Chase!"));
  auto* mission = y.w.get<game::MissionManager>("Mission");
  const int before = mission->healthDecrementCounter;
  bool shooting = false;
  for (int i = 0; i < 20 * 60 && !shooting; ++i) {
    y.w.frames(1);
    shooting = y.soldier().findChild("Body")->getComponent<game::SoldierAnimation>()->soldierCurrentAnimationState ==
               game::SoldierAnimation::soldierAnimation::Shoot;
  }
  ASSERT_TRUE(shooting) << "the soldier comes within range and sees the player";
  y.w.seconds(1.2);
  EXPECT_NE(mission->healthDecrementCounter, before) << "its shots reach the mission controller";
}

TEST(SoldierTemplate, DiesInPlainSightWithTheHeadTextBloodAndADroppedRifle) {
  Yard y;
  y.w.frames(5);
  y.aimAt("Bip001 Head");
  y.rifle().fire();  // through its own sighting volume, which still hears of it
  EXPECT_TRUE(y.w.log.has("Chase!"));
  EXPECT_TRUE(y.w.log.has("HEAD SHOT!"));
  EXPECT_FALSE(y.enemy().isAlive) << "the first aimed shot kills";
  EXPECT_FALSE(y.soldier().findChild("Bip001 Head")->getComponent<engine::SphereCollider>()->enabled())
      << "the head's volume would float over the body";
  y.w.frames(2);
  EXPECT_TRUE(y.soldier().activeInHierarchy()) << "the body stays where it fell";
  EXPECT_TRUE(y.soldier().findChild("Blood")->activeInHierarchy());
  EXPECT_NE(y.w.find("SoldierLooseRifle"), nullptr);
  auto* text = y.soldier().findChild("HeadText")->getComponent<engine::Animator>();
  EXPECT_EQ(text->currentStateName(), "Show");
  EXPECT_EQ(y.soldier().findChild("Body")->getComponent<engine::Animator>()->currentStateName(), "Die");
  y.w.seconds(0.3);
  EXPECT_EQ(text->currentStateName(), "Hidden");
  EXPECT_EQ(y.w.log.errors(), 0);
}

// A player from the missions' own template in the open or behind a crate, standing or
// crouched, in front of an alerted soldier at 10 m.
TEST(SoldierTemplate, SeesAndHurtsACrouchedPlayerInTheOpenButNotBehindCover) {
  struct Case {
    bool crouched;
    float crate;  // height of a crate in front of the player, 0: none
    bool seen;
  };
  for (Case c : {Case{false, 0, true}, Case{true, 0, true}, Case{true, 1.2f, false}, Case{false, 1.2f, true}}) {
    World w;
    std::vector<std::string> faults;
    EXPECT_TRUE(w.eng.scenes().addTemplates(readAsset("templates/soldier.yaml"), faults));
    EXPECT_TRUE(w.eng.scenes().addTemplates(readAsset("templates/player.yaml"), faults));
    for (auto& f : faults) ADD_FAILURE() << f;
    ASSERT_TRUE(w.load(R"(
objects:
  - name: Yard
    components: [{type: MeshCollider, boxes: [[0, -0.5, 0, 120, 1, 120]]}]
  - name: Mission
    components: [{type: MissionManager, CurrentMissionState: Playing, totalEnemies: 1, isActionCam: false}]
  - name: Patrol
    children: [{name: A1, position: [0, 0, -4]}]
  - name: FPSController
    children:
      - {name: Player, template: Player, position: [0, 0, 10], rotation: [0, 180, 0]}
  - name: Soldier1
    template: Soldier
    set:
      Enemy.AllDestinations: [Patrol/A1]
)",
                       "Yard"));
    if (c.crate > 0) {
      engine::SceneObject& crate = w.eng.createObject("Crate");
      crate.transform.setLocalPosition({0, c.crate / 2, 8.5f});  // just in front of the player
      crate.addComponent<engine::BoxCollider>().size = {40, c.crate, 0.5f};  // no way round it
    }
    w.frames(2);
    if (c.crouched) w.get<game::InputControl>("FPSController/Player")->crouch();
    w.seconds(1);
    auto* soldier = w.get<game::Enemy>("Soldier1");
    soldier->onPlayerSeen();
    auto* mission = w.get<game::MissionManager>("Mission");
    const int before = mission->healthDecrementCounter;
    bool seen = false;
    for (int i = 0; i < 3 * 60; ++i) {
      w.frames(1);
      seen = seen || soldier->isPlayerCompleteVisible;
    }
    EXPECT_EQ(seen, c.seen) << "crouched " << c.crouched << ", crate " << c.crate;
    EXPECT_EQ(mission->healthDecrementCounter != before, c.seen) << "crouched " << c.crouched << ", crate " << c.crate;
  }
}

// The rifle leaves the hand inside the standing body's capsule. It must come to rest on the
// ground by the body, where the player can walk up and take its rounds, wherever the soldier
// stood and faced.
TEST(SoldierTemplate, ADeadSoldiersRifleComesToRestOnTheGroundWithinReach) {
  struct Case {
    glm::vec3 at;
    float facing;
  };
  for (Case c : {Case{{0, 0, 0}, 0}, Case{{0, 0, 4}, 180}, Case{{3, 0, -2}, 90}, Case{{-5, 0, 8}, 225}}) {
    SCOPED_TRACE(std::to_string(c.at.z) + " facing " + std::to_string(c.facing));
    Yard y;
    y.soldier().transform.setPosition(c.at);
    y.soldier().transform.setEulerAngles({0, c.facing, 0});
    y.w.frames(5);
    y.aimAt("Bip001 Head");
    y.rifle().fire();
    ASSERT_FALSE(y.enemy().isAlive);
    y.w.seconds(3);
    engine::SceneObject* loose = y.w.find("SoldierLooseRifle");
    ASSERT_NE(loose, nullptr);
    const glm::vec3 p = loose->transform.position();
    EXPECT_GT(p.y, 0.0f) << "not sunk into the ground";
    EXPECT_LT(p.y, 0.3f) << "lying on it";
    const glm::vec3 fell = y.soldier().transform.position();
    EXPECT_LT(glm::length(glm::vec2(p.x - fell.x, p.z - fell.z)), 1.5f) << "by the body";
    // The player's feet a step in front of the body: the pickup is within its reach.
    const glm::vec3 feet = fell + y.soldier().transform.forward() * 1.0f;
    EXPECT_EQ(kits::fps::WeaponPickup::nearest(y.w.eng, feet), loose->getComponent<kits::fps::WeaponPickup>());
  }
}
