// What the kit's in-game menu asks of the kit: restart the level, give every weapon with full
// ammunition, toggle free-aim zooming.
#include "support/World.h"

#include "kits/fps/FPSPlayer.h"
#include "kits/fps/PlayerInput.h"
#include "kits/fps/WeaponManager.h"
#include "kits/fps/WeaponPivot.h"

using testing_support::World;

// Exercises the operations behind the kit's in-game menu: restarting, giving weapons, free-aim
// zooming and opening the menu. Restarting and opening the menu take effect over a frame and also
// change the engine's time scale, so those tests run a frame before checking the outcome.
TEST(KitMenuOperations, RestartLoadsTheLevelAgainAtNormalSpeed) {
  World w;
  ASSERT_TRUE(w.load("objects:\n  - {name: Player, components: [{type: FPSPlayer, hitPoints: 10}]}\n", "Level"));
  w.frames(1);
  // Neither the scene's 10 nor the default 1000, so finding 10 afterwards shows that the level was
  // loaded anew from its scene.
  w.get<kits::fps::FPSPlayer>("Player")->hitPoints = 3;
  w.eng.time.timeScale = 0;  // the menu paused the game
  w.get<kits::fps::FPSPlayer>("Player")->restartMap();
  EXPECT_TRUE(w.get<kits::fps::FPSPlayer>("Player")->restarting);
  w.frames(1);
  // The restart replaces the scene's objects, so the player has to be looked up again rather than
  // kept from before.
  auto* fresh = w.get<kits::fps::FPSPlayer>("Player");
  ASSERT_NE(fresh, nullptr);
  EXPECT_FLOAT_EQ(fresh->hitPoints, 10);
  EXPECT_FALSE(fresh->restarting);
  EXPECT_FLOAT_EQ(w.eng.time.timeScale, 1);
}

TEST(KitMenuOperations, GiveAllWeaponsFillsEveryWeapon) {
  World w;
  // The empty middle slot must be passed over without losing its number: the rifle stays slot 3,
  // counted from 1.
  ASSERT_TRUE(w.load(R"(
objects:
  - name: Player
    components: [{type: WeaponManager, weapons: [Player/Knife, null, Player/Rifle]}]
    children:
      - {name: Knife, components: [{type: Weapon, haveWeapon: true}]}
      - {name: Rifle, components: [{type: Weapon, ammo: 3, maxAmmo: 90}]}
)"));
  w.frames(1);
  w.get<kits::fps::WeaponManager>("Player")->giveAllWeapons();
  // Goes through the parent's findChild, because World's find returns null for a weapon that is
  // switched off.
  auto* rifle = w.eng.find("Player")->findChild("Rifle")->getComponent<kits::fps::Weapon>();
  EXPECT_TRUE(rifle->haveWeapon);
  EXPECT_EQ(rifle->ammo, 90);
  EXPECT_TRUE(w.get<kits::fps::WeaponManager>("Player")->selectWeapon(3));
}

TEST(KitMenuOperations, FreeAimZoomingToggles) {
  World w;
  ASSERT_TRUE(w.load("objects:\n  - {name: Pivot, components: [{type: WeaponPivot}]}\n"));
  auto* p = w.get<kits::fps::WeaponPivot>("Pivot");
  EXPECT_FALSE(p->deadzoneZoomingOn());
  p->toggleDeadzoneZooming();
  EXPECT_TRUE(p->deadzoneZoomingOn());
  p->toggleDeadzoneZooming();
  EXPECT_FALSE(p->deadzoneZoomingOn());
}

namespace {
// Stands in for a game component the kit opens as its menu.
class MenuStandIn : public engine::Component {};
}  // namespace
// Registers the type under its name, which lets the scene below create it and the player's menu
// field refer to it.
OUTPOST_COMPONENT(MenuStandIn)

TEST(KitMenuOperations, TheMenuPressOpensTheMenuAndStopsTheGame) {
  World w;
  ASSERT_TRUE(w.load(R"(
objects:
  - name: Player
    components: [{type: FPSPlayer, menu: "Menu:MenuStandIn"}]
  - name: Menu
    components: [{type: MenuStandIn, enabled: false}]
)"));
  auto& input = w.find("Player")->addComponent<kits::fps::PlayerInput>();  // the game's input mapping derives from it
  w.frames(1);
  // A speed other than 1 shows that menuTime keeps the actual speed from before the pause, not a
  // fixed normal speed.
  w.eng.time.timeScale = 0.25f;
  input.menuPress = true;
  w.frames(1);
  auto* p = w.get<kits::fps::FPSPlayer>("Player");
  EXPECT_TRUE(w.get<MenuStandIn>("Menu")->enabled());
  EXPECT_TRUE(p->paused);
  EXPECT_TRUE(p->menuDisplayed);
  EXPECT_FLOAT_EQ(p->menuTime, 0.25f);
  EXPECT_FLOAT_EQ(w.eng.time.timeScale, 0);
  // menuPress is still true here. Handling it again would store the paused speed, 0, over the 0.25
  // that was saved.
  w.frames(1);
  EXPECT_FLOAT_EQ(p->menuTime, 0.25f) << "a press while it is open changes nothing";
}
