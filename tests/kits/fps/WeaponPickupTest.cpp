// A pickup is taken only when it gives the player something; otherwise it stays where it lies,
// and the crosshair does not show the pick-up hand over it.
#include "support/World.h"

#include "engine/audio/Audio.h"
#include "engine/ui/Ui.h"
#include "kits/fps/FPSPlayer.h"
#include "kits/fps/PlayerInput.h"
#include "kits/fps/WeaponManager.h"

#include <cstdio>

using testing_support::World;

namespace {

// Slots: 1 the knife, 2 a rifle (held), 3 a pistol (not held). The pickup lies 1 m away.
const char* kYard = R"(
objects:
  - name: Player
    components:
      - {type: PlayerInput}
      - {type: FPSPlayer, hitPoints: %g}
      - {type: WeaponManager, firstWeapon: %d, weapons: [Player/Knife, Player/Rifle, Player/Pistol]}
    children:
      - name: Knife
        components: [{type: Weapon, haveWeapon: true, melee: true, range: 2.2}]
      - name: Rifle
        components: [{type: Weapon, haveWeapon: true, magazineSize: 30, ammo: %d, maxAmmo: 180}]
      - name: Pistol
        components: [{type: Weapon, magazineSize: 7, maxAmmo: 63}]
      - name: Mark
        components: [{type: Image}, {type: Crosshair}]
  - name: Loose
    position: [1, 0, 0]
    components: [{type: WeaponPickup, weaponSlot: %d, ammo: 30, hitPoints: %g, pickupSound: pickup}]
)";

}  // namespace

// Each row fills the yard scene, presses use for one frame beside the pickup, and compares what
// was left behind with what the player gained. The crosshair is read before the press, so it has
// to foretell whether the pickup will be taken.
TEST(WeaponPickup, IsTakenOnlyWhenItGivesSomethingAndOtherwiseStaysWithoutTheHand) {
  struct Case {
    const char* what;
    int inHand, reserve;
    float health;
    int slot;
    float heals;
    bool taken;
    // Checked in each row, including those where the knife is in hand, to show that rounds do not
    // go to a weapon out of hand.
    int reserveAfter;  // the rifle's
    bool pistolHeld;
    float healthAfter;
  };
  for (const Case& c : {
           // Slot 0 makes the pickup plain ammunition for the weapon in hand. The rifle goes from
           // 120 to 120 + 30 = 150; the knife takes no rounds, and a reserve of 180 is already at
           // its maximum. One useful part is enough: at 500 health the pickup is taken for its
           // 200, giving 700, though its rounds find no use and the reserve stays at 120.
           Case{"rounds, the rifle in hand", 2, 120, 1000, 0, 0, true, 150, false, 1000},
           Case{"rounds, the knife in hand", 1, 120, 1000, 0, 0, false, 120, false, 1000},
           Case{"rounds, a full reserve", 2, 180, 1000, 0, 0, false, 180, false, 1000},
           Case{"a weapon not held yet, the knife in hand", 1, 120, 1000, 3, 0, true, 120, true, 1000},
           Case{"health and rounds, hurt, the knife in hand", 1, 120, 500, 0, 200, true, 120, false, 700},
           Case{"health and rounds, unhurt, the knife in hand", 1, 120, 1000, 0, 200, false, 120, false, 1000},
       }) {
    SCOPED_TRACE(c.what);
    World w;
    w.prefs().setInt("GameSound", 1);
    char scene[2048];
    // The arguments must follow the order of the placeholders in kYard: health, first weapon,
    // rifle reserve, pickup slot, healing. The two %g take floating-point values and the three %d
    // take ints; a mismatch is undefined behaviour.
    std::snprintf(scene, sizeof scene, kYard, c.health, c.inHand, c.reserve, c.slot, c.heals);
    ASSERT_TRUE(w.load(scene));
    w.frames(1);
    auto* mark = w.get<engine::Image>("Player/Mark");
    EXPECT_EQ(mark->sprite, c.taken ? "PickUpHand" : "Crosshair");
    auto* in = w.get<kits::fps::PlayerInput>("Player");
    in->usePress = true;
    w.frames(1);
    in->usePress = false;
    // A second frame lets the crosshair catch up with the pickup's removal before the sprite is
    // checked.
    w.frames(1);
    EXPECT_EQ(w.find("Loose") == nullptr, c.taken);
    EXPECT_EQ(w.eng.audio().playCount("pickup"), c.taken ? 1 : 0);
    auto* weapons = w.get<kits::fps::WeaponManager>("Player");  // the weapons out of hand are switched off
    EXPECT_EQ(weapons->weaponInSlot(2)->ammo, c.reserveAfter);
    // Only the pickup naming slot 3 hands over the pistol; in the other rows it stays not held.
    EXPECT_EQ(weapons->weaponInSlot(3)->haveWeapon, c.pistolHeld);
    EXPECT_FLOAT_EQ(w.get<kits::fps::FPSPlayer>("Player")->hitPoints, c.healthAfter);
    // Back to the plain crosshair in every row: either the pickup is gone or it never offered
    // anything.
    EXPECT_EQ(mark->sprite, "Crosshair");
  }
}
