// Combat effects: what the player sees of a fight, frame by frame.
#include "support/World.h"

#include "engine/anim/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "game/enemies/BloodPlane.h"
#include "game/enemies/HeadShotText.h"
#include "game/enemies/MuzzleFlash.h"
#include "game/enemies/RandomMaterial.h"
#include "game/enemies/WeaponDrop.h"

using testing_support::World;
using namespace game;

// Steps short scenes through time and checks what each effect has done to materials, scale,
// animator parameters or the object tree. Most checks come in pairs around a deadline, one before
// it and one after, so an effect that fires too early fails as well as one that never does. Here
// the tint loses reductionRate of alpha per second: 0.5 less 0.25 after a quarter second leaves
// 0.25, and the colour channels keep their values.
TEST(MuzzleFlash, FadesItsMaterialTintToZeroAndStops) {
  World w;
  ASSERT_TRUE(w.load(R"(
objects:
  - name: Flash
    components:
      - {type: MeshRenderer, materials: [Flash], tintColor: [1, 0.5, 0.2, 0.5]}
      - {type: MuzzleFlash, reductionRate: 1}
  - name: Dark
    components:
      - {type: MeshRenderer, materials: [Flash], tintColor: [0.3, 0.3, 0.3, 0]}
      - {type: MuzzleFlash}
)"));
  auto tint = [&](const char* n) { return w.get<engine::MeshRenderer>(n)->material().getColor("_TintColor"); };
  w.seconds(0.25);
  EXPECT_NEAR(tint("Flash").a, 0.25f, 0.02f);
  EXPECT_FLOAT_EQ(tint("Flash").r, 1.0f);
  // Far longer than the fade needs, so the exact 0 shows that the alpha stops there and does not
  // go negative.
  w.seconds(1);
  EXPECT_EQ(tint("Flash").a, 0.0f);
  EXPECT_EQ(tint("Dark"), engine::Color(0.3f, 0.3f, 0.3f, 0)) << "a tint with alpha 0 never changes";
}

TEST(BloodPlane, ShowsSmallWaitsThenGrowsToFullSizeOnly) {
  World w;
  ASSERT_TRUE(w.load(R"(
objects:
  - name: Blood
    active: false
    components: [{type: BloodPlane}]
)"));
  engine::SceneObject* blood = nullptr;
  // The engine's own list is searched because find does not return an object that is switched off.
  for (auto& o : w.eng.objects())
    if (o->name == "Blood") blood = o.get();
  blood->setActive(true);
  w.frames(1);
  EXPECT_FLOAT_EQ(blood->transform.localScale().x, 0.1f);
  // The wait before growing is about two seconds, so at 1.9 the size must still be the starting
  // 0.1.
  w.seconds(1.9);
  EXPECT_FLOAT_EQ(blood->transform.localScale().x, 0.1f);
  w.seconds(1.5);
  const float full = blood->transform.localScale().x;
  EXPECT_NEAR(full, 0.25f, 0.006f);
  // The last growth step may stop slightly short of 0.25 but must not pass it.
  EXPECT_LE(full, 0.25f + 1e-4f);
  EXPECT_FLOAT_EQ(blood->transform.localScale().y, full);

  blood->setActive(false);  // enabled again: another chain, which stops at once
  blood->setActive(true);
  // Time enough for a second wait and growth; the size must equal the earlier one exactly.
  w.seconds(3);
  EXPECT_FLOAT_EQ(blood->transform.localScale().x, full);
}

TEST(HeadShotText, ShowsForAQuarterSecondAndASecondShotRestartsIt) {
  World w;
  ASSERT_TRUE(w.load(R"(
objects:
  - name: Text
    components: [{type: Animator}, {type: HeadShotText, myAnimator: Text}]
)"));
  auto* text = w.get<HeadShotText>("Text");
  auto* anim = w.get<engine::Animator>("Text");
  text->showText();
  EXPECT_EQ(anim->getInteger("currentState"), 1);
  w.seconds(0.2);
  text->showText();
  // At 0.4 seconds the first shot's quarter second is over, but the second shot, made at 0.2,
  // keeps the text until 0.45. The next check at 0.5 is past that.
  w.seconds(0.2);
  EXPECT_EQ(anim->getInteger("currentState"), 1) << "restarted by the second shot";
  w.seconds(0.1);
  EXPECT_EQ(anim->getInteger("currentState"), 0);
}

TEST(WeaponDrop, LeavesALooseRifleAtTheGunAndHidesTheHolder) {
  World w;
  ASSERT_TRUE(w.load(R"(
templates:
  - name: LooseM4
    components: []
objects:
  - name: Soldier
    position: [3, 0, 4]
    children:
      - name: Hand
        children:
          - name: Gun
            position: [0, 1, 0.5]
            components: [{type: WeaponDrop, M4Rifle: LooseM4}]
)"));
  w.frames(1);
  w.get<WeaponDrop>("Soldier/Hand/Gun")->dropGun();
  w.frames(1);
  EXPECT_EQ(w.find("Soldier/Hand"), nullptr) << "the holder is switched off";
  engine::SceneObject* loose = w.find("LooseM4");
  ASSERT_NE(loose, nullptr);
  EXPECT_EQ(loose->parent(), nullptr);
  // The soldier's (3, 0, 4) plus the gun's local (0, 1, 0.5), as Hand has no offset: the rifle
  // appears at the gun's world position.
  EXPECT_EQ(loose->transform.position(), glm::vec3(3, 1, 4.5f));
}

TEST(RandomMaterial, UsesTheSecondEntryAndKeepsTheRendererWithFewer) {
  World w;
  ASSERT_TRUE(w.load(R"(
objects:
  - name: Two
    components: [{type: MeshRenderer, materials: [Plain]}, {type: RandomMaterial, allMaterials: [Red, Blue, Green]}]
  - name: One
    components: [{type: MeshRenderer, materials: [Plain]}, {type: RandomMaterial, allMaterials: [Red]}]
)"));
  w.frames(1);
  // The chosen material replaces the old one instead of being added to the list.
  ASSERT_EQ(w.get<engine::MeshRenderer>("Two")->materials().size(), 1u);
  EXPECT_EQ(w.get<engine::MeshRenderer>("Two")->materials()[0].name, "Blue");
  EXPECT_EQ(w.get<engine::MeshRenderer>("One")->materials()[0].name, "Plain");
  EXPECT_EQ(w.log.count("RandomMaterial on 'One': needs at least two allMaterials, has 1; renderer left as it was"), 1);
}

TEST(SparkAndTimedDestroy, SparksFlyPerFrameAtTheTargetAndCopiesGoOnTime) {
  World w;
  ASSERT_TRUE(w.load(R"(
templates:
  - name: Spark
    components: [{type: SparkForce}, {type: TimedDestroy, destroyTime: 0.5}]
objects:
  - name: SparkTarget
    position: [0, 0, 1000]
  - name: Muzzle
    position: [1, 2, 0]
    components: [{type: SparkGenerator, bulletTrailPrefab: Spark}]
  - name: Instant
    components: [{type: TimedDestroy}]
)"));
  // The copy does not detach itself until its own start a frame later, so this is the one moment
  // when it can be found under Muzzle.
  w.frames(1);  // generator copies the spark in; the copy starts next frame
  EXPECT_EQ(w.find("Instant"), nullptr) << "no editor value: gone at once";
  ASSERT_NE(w.find("Muzzle/Spark"), nullptr) << "copied in as the generator's child";
  w.frames(1);
  engine::SceneObject* spark = w.find("Spark");
  ASSERT_NE(spark, nullptr) << "detached from its parent";
  const float z0 = spark->transform.position().z;
  w.frames(3);
  // Three frames of 5 units each; the start position is read after the detach so that only the
  // flight is measured.
  EXPECT_NEAR(spark->transform.position().z - z0, 15.0f, 0.01f) << "5 units per frame";
  // With the frames already run this passes the copy's destroyTime of 0.5.
  w.seconds(0.5);
  EXPECT_EQ(w.find("Spark"), nullptr);
}
