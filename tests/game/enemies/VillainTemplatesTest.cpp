// The villain templates in a small scene: they come up with every reference set, the player's
// shots reach them through their "Flesh" colliders, and their guns hurt the player.
#include "VillainFixture.h"

#include "kits/fps/WeaponShot.h"

using namespace testing_support;

namespace {
// A shot of the player's weapon from `from` at `at`; the name of what it struck.
std::string shoot(World& w, glm::vec3 from, glm::vec3 at) {
  const kits::fps::ShotHit hit = kits::fps::shoot(w.eng, from, glm::normalize(at - from), 100);
  return hit.object ? hit.object->name : "";
}
}  // namespace

TEST(VillainTemplates, ComeUpWithEveryReferenceSetAndTheirFleshTakesTheShots) {
  VillainFight f;
  f.w.frames(2);
  EXPECT_EQ(f.w.log.errors(), 0);
  for (auto& l : f.w.log.lines) EXPECT_EQ(l.find("is not set"), std::string::npos) << l;
  const glm::vec3 eye = f.obj("FPSController/Player").transform.position() + glm::vec3(0, 1.6f, 0);
  struct Case { const char* villain; int hitsPerCounted; };
  for (const Case c : {Case{"Hacker", 1}, Case{"Warrior", 2}, Case{"Steel", 3}}) {
    SCOPED_TRACE(c.villain);
    const glm::vec3 at = f.obj(c.villain).transform.position();
    auto& head = *f.child(c.villain, "Bip001 Head");
    EXPECT_EQ(shoot(f.w, eye, at + glm::vec3(0, 1, 0)), "Body");
    EXPECT_EQ(shoot(f.w, eye, head.transform.position()), "Bip001 Head") << "a head shot is one more hit";
    for (int i = 2; i < c.hitsPerCounted; ++i) shoot(f.w, eye, at + glm::vec3(0, 1, 0));
    EXPECT_LT(f.villain(c.villain).health(), 100);
    f.w.frames(1);
    EXPECT_LT(f.healthBar(c.villain), 1);
  }
}

TEST(VillainTemplates, TheirGunsFlashAtTheMuzzleAndHurtThePlayerAndTheLooseGunFalls) {
  VillainFight f;
  auto& mission = f.mission();
  f.w.seconds(6.9);  // the Warrior and Steel shoot from 6 s, the first shot 1 s later
  EXPECT_EQ(mission.healthDecrementCounter, 0);
  bool flashAtMuzzle = false;
  for (int frame = 0; frame < 30; ++frame, f.w.frames(1))
    for (auto* ch : f.child("Steel", "Gun/Muzzle")->children()) flashAtMuzzle |= ch->name == "VillainMuzzleFlash";
  EXPECT_TRUE(flashAtMuzzle);
  EXPECT_EQ(mission.healthDecrementCounter, 2) << "one shot of each";
  f.hit("Steel", 150);
  f.w.seconds(2);
  engine::SceneObject* loose = nullptr;
  for (auto& o : f.w.eng.objects())
    if (o->name == "SteelLooseGun") loose = o.get();
  ASSERT_NE(loose, nullptr);
  EXPECT_LT(loose->transform.position().y, 0.5f) << "dropped to the ground";
  EXPECT_FALSE(f.child("Steel", "Gun")->activeSelf());
}
