// The HUD weapon button shows the held weapon's picture, a little after start or a switch.
#include "support/World.h"

#include "engine/ui/Ui.h"
#include "kits/fps/WeaponManager.h"

using testing_support::World;

namespace {
// A player with a knife and a pistol, and the HUD button that shows the one held.
const char* kScene = R"(
objects:
  - name: Player
    components: [{type: WeaponManager, firstWeapon: 1, weapons: [Player/Knife, Player/Pistol]}]
    children:
      - {name: Knife, components: [{type: Weapon, haveWeapon: true}]}
      - {name: Pistol, components: [{type: Weapon, haveWeapon: true}]}
  - name: WeaponButton
    components:
      - {type: Image, sprite: none}
      - {type: WeaponImageManager, weaponsScript: Player, weaponsImage: [empty, knife, pistol]}
)";
}  // namespace

TEST(WeaponImageManager, ShowsTheHeldWeaponAfterItsDelays) {
  World w;
  ASSERT_TRUE(w.load(kScene));
  auto* image = w.get<engine::Image>("WeaponButton");
  w.seconds(0.4);
  EXPECT_EQ(image->sprite, "none");
  w.seconds(0.2);
  EXPECT_EQ(image->sprite, "knife");

  w.get<kits::fps::WeaponManager>("Player")->selectWeapon(2);
  w.find("WeaponButton")->sendMessage("changeButtonImage2");
  w.seconds(1.4);
  EXPECT_EQ(image->sprite, "knife");
  w.seconds(0.2);
  EXPECT_EQ(image->sprite, "pistol");

  // A weapon number with no picture keeps the last one, with one log line.
  w.get<kits::fps::WeaponManager>("Player")->currentWeapon = 5;
  w.find("WeaponButton")->sendMessage("changeImage");
  EXPECT_EQ(image->sprite, "pistol");
  EXPECT_TRUE(w.log.has("WeaponImageManager: no picture for weapon number 5"));
}

TEST(WeaponImageManager, FollowsASwitchMadeWithoutTheButton) {
  World w;
  ASSERT_TRUE(w.load(kScene));
  auto* image = w.get<engine::Image>("WeaponButton");
  w.seconds(1);
  ASSERT_EQ(image->sprite, "knife");
  w.get<kits::fps::WeaponManager>("Player")->selectWeapon(2);  // a key, a controller: not the HUD button
  w.seconds(1);
  EXPECT_EQ(image->sprite, "pistol");
}
