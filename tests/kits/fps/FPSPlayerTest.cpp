// The controller kit's player: damage, invulnerability, hunger and thirst, the input it reads.
#include "support/World.h"

#include "kits/fps/FPSPlayer.h"
#include "kits/fps/PlayerInput.h"

using kits::fps::FPSPlayer;
using testing_support::World;

// Checks the player's hit points, hunger, thirst and input lookup on small scenes built in a
// World. The scene tests run one frame after loading, before they read or change the player.
TEST(FPSPlayer, DamageLowersHitPointsDownToZeroUnlessInvulnerable) {
  World w;
  ASSERT_TRUE(w.load("objects:\n  - name: Player\n    components: [{type: FPSPlayer}]\n"));
  w.frames(1);
  FPSPlayer& p = *w.get<FPSPlayer>("Player");
  EXPECT_EQ(p.hitPoints, 1000);
  EXPECT_EQ(p.maximumHitPoints, 1000);
  EXPECT_FALSE(p.restarting);
  p.applyDamage(100);
  EXPECT_EQ(p.hitPoints, 900);
  p.applyDamage(50, w.find("Player"), true);
  EXPECT_EQ(p.hitPoints, 850);
  p.invulnerable = true;
  p.applyDamage(500);
  EXPECT_EQ(p.hitPoints, 850);
  p.invulnerable = false;
  // The message finds applyDamage by name; 2000 against the 850 left stops at 0 instead of going
  // negative.
  w.find("Player")->sendMessage("applyDamage", 2000.0f);
  EXPECT_EQ(p.hitPoints, 0);
}

TEST(FPSPlayer, HungerAndThirstStayWithinZeroAndTheirMaxima) {
  World w;
  ASSERT_TRUE(w.load("objects:\n  - name: Player\n    components: [{type: FPSPlayer, maxThirst: 50}]\n"));
  w.frames(1);
  FPSPlayer& p = *w.get<FPSPlayer>("Player");
  p.updateHunger(30);
  // The scene sets maxThirst to 50, so 80 is cut to 50, while 30 fits under the hunger maximum.
  p.updateThirst(80);
  EXPECT_EQ(p.hunger, 30);
  EXPECT_EQ(p.thirst, 50);
  p.updateHunger(-p.maxHunger);  // the kit menu's reset
  p.updateThirst(-p.maxThirst);
  EXPECT_EQ(p.hunger, 0);
  EXPECT_EQ(p.thirst, 0);
}

TEST(FPSPlayer, ReadsTheInputValuesOnItsObject) {
  World w;
  engine::SceneObject& o = w.eng.createObject("Player");
  auto& player = o.addComponent<FPSPlayer>();
  // Asking before the input exists must not fix the answer at null: the component added next is
  // still found.
  EXPECT_EQ(player.input(), nullptr);
  auto& input = o.addComponent<kits::fps::PlayerInput>();
  EXPECT_EQ(player.input(), &input);
}
