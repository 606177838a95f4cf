/*
 * Answers ownership from the stored settings, except that the knife at index 0 is owned without a
 * key being read.
 */
#include "game/menu/WeaponCatalogue.h"

#include "engine/core/Settings.h"

namespace game {

int storedOwnership(int index) {
  if (!isCatalogueIndex(index) || index == 0) return 0;
  return engine::settings().getInt(kWeaponCatalogue[static_cast<size_t>(index)].ownershipKey, 0);
}

bool isWeaponOwned(int index) {
  if (!isCatalogueIndex(index)) return false;
  return index == 0 || storedOwnership(index) == 1;
}

}  // namespace game
