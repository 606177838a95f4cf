// The weapon manager starts with the slot named by firstWeapon, and only with a held weapon.
#include "support/World.h"

#include "kits/fps/PlayerInput.h"
#include "kits/fps/WeaponManager.h"

using testing_support::World;

namespace {

// Checks which weapon the manager starts with and how it switches between slots. The scene text is
// a format whose %d receives firstWeapon through player(), and slots count from 1 in the order of
// the weapons list. Knife and pistol are held and the rifle is not, so slot 3 serves as the
// refused choice. Switching deactivates the weapons out of hand, which the tests see as find
// returning null.
const char* kPlayer = R"(
objects:
  - name: Player
    components:
      - type: WeaponManager
        firstWeapon: %d
        weapons: [Player/Knife, Player/Pistol, Player/Rifle]
    children:
      - name: Knife
        components: [{type: Weapon, haveWeapon: true}]
      - name: Pistol
        components: [{type: Weapon, haveWeapon: true}]
      - name: Rifle
        components: [{type: Weapon, haveWeapon: false}]
)";

std::string player(int firstWeapon) {
  char buf[1024];
  // A literal percent sign added to the scene text would have to be doubled, since the text is
  // used as a format; output beyond 1024 bytes would be cut off.
  std::snprintf(buf, sizeof buf, kPlayer, firstWeapon);
  return buf;
}

}  // namespace

TEST(WeaponManager, StartsWithTheFirstWeaponSlotWhenItIsHeld) {
  struct Case { int firstWeapon; int current; bool knife, pistol; };
  // A current slot of 0 means nothing was selected. Knife and pistol then both stay active,
  // because no switch took place to turn one of them off.
  for (const Case& c : {Case{2, 2, false, true}, Case{1, 1, true, false},
                        Case{3, 0, true, true},    // not held: nothing switched
                        Case{9, 0, true, true}}) { // no such slot
    SCOPED_TRACE(c.firstWeapon);
    World w;
    ASSERT_TRUE(w.load(player(c.firstWeapon)));
    w.frames(1);
    auto* m = w.get<kits::fps::WeaponManager>("Player");
    EXPECT_EQ(m->currentWeapon, c.current);
    EXPECT_EQ(w.find("Player/Knife") != nullptr, c.knife);
    EXPECT_EQ(w.find("Player/Pistol") != nullptr, c.pistol);
    // The log line is expected exactly in the rows where the start slot was refused, 3 and 9.
    EXPECT_EQ(w.log.hasSubstring("WeaponManager: start slot"), c.current == 0);
  }
}

TEST(WeaponManager, SwitchesOnlyToHeldWeapons) {
  World w;
  ASSERT_TRUE(w.load(player(1)));
  w.frames(1);
  auto* m = w.get<kits::fps::WeaponManager>("Player");
  // The rifle exists but is not held, so the call returns false and the knife in slot 1 stays in
  // hand.
  EXPECT_FALSE(m->selectWeapon(3));
  EXPECT_EQ(m->currentWeapon, 1);
  EXPECT_TRUE(m->selectWeapon(2));
  EXPECT_EQ(m->currentWeapon, 2);
  EXPECT_EQ(w.find("Player/Knife"), nullptr);
}

TEST(WeaponManager, TheNextAndPreviousPressesGoRoundTheHeldWeaponsOnly) {
  World w;
  // Slots 1, 3 and 5 are held, with a slot not held between each pair, so a step to the
  // neighbouring slot would land on the wrong weapon.
  ASSERT_TRUE(w.load(R"(
objects:
  - name: Player
    components:
      - {type: PlayerInput}
      - {type: WeaponManager, weapons: [Player/A, Player/B, Player/C, Player/D, Player/E]}
    children:
      - {name: A, components: [{type: Weapon, haveWeapon: true}]}
      - {name: B, components: [{type: Weapon}]}
      - {name: C, components: [{type: Weapon, haveWeapon: true}]}
      - {name: D, components: [{type: Weapon}]}
      - {name: E, components: [{type: Weapon, haveWeapon: true}]}
)"));
  w.frames(1);
  auto* m = w.get<kits::fps::WeaponManager>("Player");
  auto* in = w.get<kits::fps::PlayerInput>("Player");
  // Takes a pointer to the press field, so the same steps serve for next, previous and the direct
  // slot presses.
  auto pulse = [&](bool kits::fps::PlayerInput::*press) {
    in->*press = true;  // the HUD's pulse lasts several frames: one switch
    w.frames(6);
    in->*press = false;
    // A frame with the press released is needed so that the next pulse counts as a new press.
    w.frames(1);
    return m->currentWeapon;
  };
  // Starting from slot 1, next gives 3, then 5, then wraps round to 1; previous from 1 wraps back
  // to 5.
  EXPECT_EQ(pulse(&kits::fps::PlayerInput::selectNextPress), 3);
  EXPECT_EQ(pulse(&kits::fps::PlayerInput::selectNextPress), 5);
  EXPECT_EQ(pulse(&kits::fps::PlayerInput::selectNextPress), 1);
  EXPECT_EQ(pulse(&kits::fps::PlayerInput::selectPrevPress), 5);
  EXPECT_EQ(pulse(&kits::fps::PlayerInput::selectWeap4Press), 5) << "not held";
  EXPECT_EQ(pulse(&kits::fps::PlayerInput::selectWeap3Press), 3);
  EXPECT_NE(w.find("Player/C"), nullptr);
  EXPECT_EQ(w.find("Player/E"), nullptr);
}
