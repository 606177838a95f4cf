// The kit's weapons in hand: fire cadence, the magazine and reloads, semi-automatic presses, the
// shotgun's pellets and the knife's reach, all from the player's camera.
#include "support/World.h"

#include "engine/audio/Audio.h"
#include "kits/fps/PlayerInput.h"
#include "kits/fps/Weapon.h"
#include "kits/fps/WeaponManager.h"

using kits::fps::PlayerInput;
using kits::fps::Weapon;
using testing_support::World;

namespace {

int g_hits = 0;

class HitCount : public engine::Component {
 public:
  static void describe(engine::ClassBuilder<HitCount>& c) { c.method("onHit", &HitCount::onHit); }
  void onHit() { ++g_hits; }
};
OUTPOST_COMPONENT(HitCount)

// A player with a rifle (slot 1), a pump shotgun (slot 2) and a knife (slot 3); a wide target
// `distance` metres ahead of its camera.
std::string range(float distance) {
  char buf[3072];
  std::snprintf(buf, sizeof buf, R"(
objects:
  - name: Player
    components:
      - {type: PlayerInput}
      - {type: WeaponManager, weapons: [Player/Camera/Rifle, Player/Camera/Shotgun, Player/Camera/Knife]}
    children:
      - name: Camera
        position: [0, 1.6, 0]
        components: [{type: Camera}]
        children:
          - name: Rifle
            components:
              - {type: Weapon, haveWeapon: true, fireRate: 0.1, magazineSize: 5, ammo: 7, maxAmmo: 90, reloadTime: 1,
                 drawTime: 0, range: 100, fireSound: shot, reloadSound: reload, emptySound: click}
              - {type: AudioSource}
          - name: Shotgun
            components:
              - {type: Weapon, haveWeapon: true, semiAuto: true, fireRate: 0.5, pellets: 8, spread: 3,
                 magazineSize: 8, ammo: 8, drawTime: 0, range: 50}
          - name: Knife
            components: [{type: Weapon, haveWeapon: true, melee: true, fireRate: 0.5, range: 2, drawTime: 0}]
  - name: Target
    tag: Flesh
    position: [0, 1.6, %g]
    components: [{type: BoxCollider, size: [6, 6, 0.2]}, {type: HitCount}]
)", distance);
  return buf;
}

struct Range : World {
  explicit Range(float distance = 10) {
    prefs().setInt("GameSound", 1);
    EXPECT_TRUE(load(range(distance)));
    frames(1);
    in = get<PlayerInput>("Player");
    g_hits = 0;
  }
  Weapon* weapon(const char* name) { return get<Weapon>(std::string("Player/Camera/") + name); }
  PlayerInput* in = nullptr;
};

}  // namespace

TEST(Weapon, HeldFireKeepsItsCadenceEmptiesTheMagazineAndReloadsFromWhatIsCarried) {
  Range r;
  Weapon* rifle = r.weapon("Rifle");
  r.in->fireHold = true;
  // 5 rounds a magazine, one each 0.1 s; an empty magazine takes 1 s to refill from the 7 carried.
  struct Step { double until; int shots; int inMagazine; int carried; bool reloading; };
  for (const Step s : {Step{0.45, 5, 0, 7, false}, Step{1.45, 5, 0, 7, true}, Step{1.95, 10, 0, 2, false},
                       Step{2.95, 10, 0, 2, true}, Step{3.25, 12, 0, 0, false}, Step{5, 12, 0, 0, false}}) {
    r.seconds(s.until - r.eng.time.time);
    SCOPED_TRACE(s.until);
    EXPECT_EQ(rifle->shotsFired(), s.shots);
    EXPECT_EQ(rifle->bulletsLeft, s.inMagazine);
    EXPECT_EQ(rifle->ammo, s.carried);
    EXPECT_EQ(rifle->reloading(), s.reloading);
  }
  EXPECT_EQ(g_hits, 12);
  EXPECT_EQ(r.eng.audio().playCount("shot"), 12);
  EXPECT_EQ(r.eng.audio().playCount("reload"), 2);
  EXPECT_EQ(r.eng.audio().playCount("click"), 1) << "once for the held press with nothing left";
}

TEST(Weapon, TheReloadPressTopsUpTheMagazine) {
  Range r;
  Weapon* rifle = r.weapon("Rifle");
  r.in->fireHold = true;
  r.seconds(0.25);  // three shots
  r.in->fireHold = false;
  ASSERT_EQ(rifle->bulletsLeft, 2);
  r.in->reloadPress = true;
  r.frames(1);
  r.in->reloadPress = false;
  EXPECT_TRUE(rifle->reloading());
  r.in->fireHold = true;  // no shot while reloading
  r.seconds(0.9);
  EXPECT_EQ(rifle->shotsFired(), 3);
  r.in->fireHold = false;
  r.seconds(0.2);
  EXPECT_EQ(rifle->bulletsLeft, 5);
  EXPECT_EQ(rifle->ammo, 4);
  // A switch puts the weapon away mid-reload: nothing is taken from what it carries.
  r.in->fireHold = true;
  r.seconds(0.05);
  r.in->fireHold = false;
  rifle->reload();
  r.get<kits::fps::WeaponManager>("Player")->selectWeapon(3);
  r.seconds(2);
  r.get<kits::fps::WeaponManager>("Player")->selectWeapon(1);
  EXPECT_FALSE(rifle->reloading());
  EXPECT_EQ(rifle->bulletsLeft, 4);
  EXPECT_EQ(rifle->ammo, 4);
}

TEST(Weapon, ASemiAutomaticFiresOncePerPressAndEachPelletTells) {
  Range r;
  r.get<kits::fps::WeaponManager>("Player")->selectWeapon(2);
  Weapon* shotgun = r.weapon("Shotgun");
  r.in->fireHold = true;
  r.seconds(2);
  EXPECT_EQ(shotgun->shotsFired(), 1);
  EXPECT_EQ(g_hits, 8) << "eight pellets in a 3 degree cone all strike a 6 m target at 10 m";
  r.in->fireHold = false;
  r.frames(1);
  r.in->firePress = true;  // the joystick kit's fire button went down
  r.frames(1);
  r.in->firePress = false;
  EXPECT_EQ(shotgun->shotsFired(), 2);
  EXPECT_EQ(shotgun->bulletsLeft, 6);
}

TEST(Weapon, PressesFasterThanTheRateNeverBringTwoShotsCloserThanIt) {
  // A press that comes while the weapon is not ready is lost; a press late after the weapon was
  // ready earns nothing towards the next shot. At 60 frames a second.
  struct Case {
    int slot;
    const char* weapon;
    int everyFrames, presses, shots;
  };
  for (const Case c : {Case{2, "Shotgun", 20, 10, 5}, Case{2, "Shotgun", 31, 10, 10}, Case{1, "Rifle", 4, 12, 6},
                       Case{1, "Rifle", 7, 12, 12}}) {
    SCOPED_TRACE(std::string(c.weapon) + " every " + std::to_string(c.everyFrames) + " frames");
    Range r;
    r.get<kits::fps::WeaponManager>("Player")->selectWeapon(c.slot);
    Weapon* w = r.weapon(c.weapon);
    w->magazineSize = w->bulletsLeft = 100;
    std::vector<int> shotAt;
    for (int f = 0; f < c.everyFrames * c.presses; ++f) {
      r.in->firePress = f % c.everyFrames == 0;
      const int before = w->shotsFired();
      r.frames(1);
      if (w->shotsFired() > before) shotAt.push_back(f);
    }
    EXPECT_EQ(static_cast<int>(shotAt.size()), c.shots);
    for (size_t i = 1; i < shotAt.size(); ++i)
      EXPECT_GE((shotAt[i] - shotAt[i - 1]) / 60.0, w->fireRate - 1e-4) << "shots " << i - 1 << " and " << i;
  }
}

TEST(Weapon, TheKnifeStrikesOnlyWithinItsReach) {
  for (const float distance : {1.5f, 3.0f}) {
    Range r(distance);
    r.get<kits::fps::WeaponManager>("Player")->selectWeapon(3);
    r.in->fireHold = true;
    r.seconds(1.2);  // strikes at 0, 0.5 and 1.0 s
    EXPECT_EQ(r.weapon("Knife")->shotsFired(), 3);
    EXPECT_EQ(g_hits, distance < 2 ? 3 : 0) << distance;
  }
}

TEST(Weapon, HeldFireKeepsARateThatIsNoWholeNumberOfFrames) {
  Range r;
  Weapon* rifle = r.weapon("Rifle");
  rifle->fireRate = 0.085f;  // 706 rounds a minute: shots 5 or 6 frames apart at 60 frames a second
  rifle->magazineSize = rifle->bulletsLeft = 100;
  r.in->fireHold = true;
  r.seconds(1.7);
  EXPECT_NEAR(rifle->shotsFired(), 1 + 1.7 / 0.085, 1);
}
