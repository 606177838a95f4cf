#include "game/menu/WeaponCatalogue.h"

#include "engine/core/Settings.h"

namespace game {

bool isWeaponOwned(int index) {
  if (!isCatalogueIndex(index)) return false;
  if (index == 0) return true;
  return engine::settings().getInt(kWeaponCatalogue[static_cast<size_t>(index)].ownershipKey, 0) == 1;
}

}  // namespace game
