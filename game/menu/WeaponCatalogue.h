// The weapon catalogue: the seven weapons the store sells and a mission arms the player with.
// The index is what "CURRENT_WEAPON" stores; in the first-person kit weapon i sits in slot i + 1.
#pragma once

#include <array>
#include <string_view>

namespace game {

struct CatalogueWeapon {
  std::string_view displayName;   // shown under the picture when owned
  std::string_view ownershipKey;  // stored setting, 1 = owned; empty for the knife (always owned)
  int price;                      // in "TOTAL_CASH" units
  std::string_view notOwnedText;  // shown instead of the name while not owned
  float stripPosition;            // strip's horizontal anchored position that centres the picture
};

inline constexpr int kCatalogueSize = 7;

inline constexpr std::array<CatalogueWeapon, kCatalogueSize> kWeaponCatalogue{{
    {"KNIFE", "", 0, "", 0.0f},
    {"M1911", "M1911", 50000, "M1911\n价格 : $50,000", -72.5f},
    {"SHOTGUN", "Shotgun", 70000, "SHOTGUN\n价格 : $70,000", -145.0f},
    {"MP5", "MP5", 80000, "MP5\n价格 : $80,000", -217.5f},
    {"AK47", "AK47", 100000, "AK47\n价格 : $100,000", -290.0f},
    {"M4", "M4", 110000, "M4\n价格 : $110,000", -362.5f},
    {"DRAGUNOV SNIPER", "Sniper", 120000, "DRAGUNOV SNIPER\n价格 : $120,000", -435.0f},
}};

// What the store tells of each weapon beside its picture: the figures of the gun the player is
// given in a mission (the player template's Weapon of the same slot; a test holds them equal).
struct WeaponFigures {
  float damage;       // per hit (per pellet)
  int pellets;        // rays per shot
  float fireRate;     // seconds between shots
  int magazineSize;   // 0: a blade, no rounds
  float range;        // metres
};

inline constexpr std::array<WeaponFigures, kCatalogueSize> kWeaponFigures{{
    {50, 1, 0.5f, 0, 2.2f},
    {30, 1, 0.18f, 7, 150},
    {15, 8, 0.9f, 8, 40},
    {20, 1, 0.075f, 30, 150},
    {35, 1, 0.1f, 30, 300},
    {30, 1, 0.085f, 30, 300},
    {100, 1, 1.2f, 10, 800},
}};

inline constexpr int kSniperIndex = 6;  // the menu and the mission HUD ask after this one by itself

[[nodiscard]] constexpr bool isCatalogueIndex(int index) { return index >= 0 && index < kCatalogueSize; }

// The value stored under weapon `index`'s ownership key (0 when never written, for the knife and
// outside the catalogue).
[[nodiscard]] int storedOwnership(int index);

// The knife always; weapons 1..6 while their key reads exactly 1; nothing outside the catalogue.
[[nodiscard]] bool isWeaponOwned(int index);

}  // namespace game
