// The mission loadout: owned weapons become held, the stored choice is the start weapon only when
// it is owned, and the upgrade prompt shows until the sniper rifle is bought.
#include "support/World.h"

#include "kits/fps/WeaponManager.h"

#include <array>

using testing_support::World;

namespace {

const char* kPlayer = R"(
objects:
  - name: Player
    components:
      - type: WeaponManager
        weapons: [Player/W1, Player/W2, Player/W3, Player/W4, Player/W5, Player/W6, Player/W7]
      - type: WeaponUsageControl
        weaponsSelectorScript: Player
        allWeapons: [Player/W2, Player/W3, Player/W4, Player/W5, Player/W6, Player/W7]
      - type: WeaponUpgradeCheck
        weaponUpgradeObjects: Upgrade
    children:
      - name: W1
        components: [{type: Weapon, haveWeapon: true}]
      - {name: W2, components: [{type: Weapon}]}
      - {name: W3, components: [{type: Weapon}]}
      - {name: W4, components: [{type: Weapon}]}
      - {name: W5, components: [{type: Weapon}]}
      - {name: W6, components: [{type: Weapon}]}
      - {name: W7, components: [{type: Weapon}]}
  - {name: Upgrade, active: false}
)";

}  // namespace

TEST(WeaponLoadout, StartSlotFollowsTheOwnedStoredChoice) {
  struct Case { int current; std::vector<const char*> owned; int slot; };
  const Case cases[] = {
      {0, {}, 1},
      {5, {"M4"}, 6},
      {5, {}, 1},  // the key names the M4, but it is not owned
      {6, {"Sniper"}, 7},
      {7, {"Sniper"}, 1},
      {-1, {"M1911"}, 1},
      {1, {"M1911", "AK47"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    World w;
    w.prefs().setInt("CURRENT_WEAPON", c.current);
    for (const char* k : c.owned) w.prefs().setInt(k, 1);
    ASSERT_TRUE(w.load(kPlayer));
    w.frames(1);
    auto* manager = w.get<kits::fps::WeaponManager>("Player");
    EXPECT_EQ(manager->firstWeapon, c.slot);
    EXPECT_EQ(manager->currentWeapon, c.slot);
  }
}

TEST(WeaponLoadout, EveryOwnedWeaponIsHeldAndSceneHeldOnesStay) {
  World w;
  w.prefs().setInt("Shotgun", 1);
  w.prefs().setInt("M4", 1);
  w.prefs().setInt("AK47", 2);  // anything but 1 is not owned
  w.prefs().setInt("CURRENT_WEAPON", 2);
  std::string scene = kPlayer;
  const std::string w7 = "{name: W7, components: [{type: Weapon}]}";
  scene.replace(scene.find(w7), w7.size(), "{name: W7, components: [{type: Weapon, haveWeapon: true}]}");
  ASSERT_TRUE(w.load(scene));
  auto* manager = w.get<kits::fps::WeaponManager>("Player");
  const std::array<bool, 7> held = {true, false, true, false, false, true, true};
  for (int slot = 1; slot <= 7; ++slot) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(manager->weaponInSlot(slot)->haveWeapon, held[static_cast<size_t>(slot - 1)]);
  }
  EXPECT_EQ(manager->firstWeapon, 3);
}

TEST(WeaponLoadout, UpgradePromptShowsUntilTheSniperIsBought) {
  struct Case { int sniper; bool shown; };
  for (const Case& c : {Case{0, true}, Case{1, false}, Case{2, false}}) {
    SCOPED_TRACE(c.sniper);
    World w;
    if (c.sniper != 0) w.prefs().setInt("Sniper", c.sniper);
    ASSERT_TRUE(w.load(kPlayer));
    w.frames(1);
    EXPECT_EQ(w.find("Upgrade") != nullptr, c.shown);
  }
}

// In the game's missions the prompt waits on the failure screen: a fresh player who loses a
// mission is pointed at the sniper rifle; once it is bought the screen shows no prompt.
TEST(WeaponLoadout, EveryMissionsFailureScreenCarriesThePromptUntilTheSniperIsBought) {
  for (const char* scene : {"4_Mission1", "5_Mission2", "6_Mission3", "7_Mission4", "8_Mission5"})
    for (const int sniper : {0, 1}) {
      SCOPED_TRACE(std::string(scene) + (sniper ? ", rifle bought" : ", fresh"));
      World w;
      if (sniper) w.prefs().setInt("Sniper", 1);
      ASSERT_TRUE(w.startScene(scene));
      w.seconds(7);  // past the entry cut-scene
      engine::SceneObject* prompt = nullptr;
      for (auto& o : w.eng.objects())
        if (o->name == "Upgrade" && o->parent() && o->parent()->name == "Fail") prompt = o.get();
      ASSERT_NE(prompt, nullptr);
      EXPECT_EQ(prompt->activeSelf(), sniper == 0);
      EXPECT_FALSE(prompt->activeInHierarchy()) << "only with the failure screen";
    }
}
