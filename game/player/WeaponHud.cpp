/*
 * Each update() pulls the current weapon and slot from the weapon manager and pushes them into the
 * HUD's images and texts. hintFor() picks the hint, writeControlNames() fills hint_ from it, and
 * set() writes a text only when it differs. A missing manager, weapon or widget is tolerated:
 * without a weapon the texts go blank and the picture and bar empty. Reload progress is timed
 * here, from the frame in which reloading is first seen.
 */
#include "game/player/WeaponHud.h"

#include "engine/scene/Engine.h"
#include "game/menu/WeaponCatalogue.h"
#include "game/player/ControlNames.h"
#include "kits/fps/Weapon.h"
#include "kits/fps/WeaponManager.h"

#include <algorithm>

namespace game {

void WeaponHud::describe(engine::ClassBuilder<WeaponHud>& c) {
  c.field("weapons", &WeaponHud::weapons)
      .field("picture", &WeaponHud::picture)
      .field("weaponName", &WeaponHud::weaponName)
      .field("ammo", &WeaponHud::ammo)
      .field("reloadBar", &WeaponHud::reloadBar)
      .field("ammoHint", &WeaponHud::ammoHint)
      .field("weaponPictures", &WeaponHud::weaponPictures)
      .field("lowFraction", &WeaponHud::lowFraction);
}

std::string_view WeaponHud::hintFor(const kits::fps::Weapon& w, float lowFraction, engine::InputStyle style) {
  if (!w.usesAmmo()) return "";
  if (w.reloading()) return "Reloading...";
  // Reloading was ruled out above, so this is an empty magazine with nothing in reserve to fill
  // it.
  if (w.bulletsLeft == 0 && w.ammo <= 0) {
    return style == engine::InputStyle::KeysAndMouse ? "Out of ammo: {next} takes another weapon"
           : style == engine::InputStyle::Controller ? "Out of ammo: {next} takes another weapon"
                                                     : "Out of ammo: tap the weapon picture for another";
  }
  // With a magazine of 30 and a fraction of 0.25 the limit is 7.5, so 7 rounds are low and 8 are
  // not.
  const bool low = static_cast<float>(w.bulletsLeft) <= lowFraction * static_cast<float>(w.magazineSize);
  // With no reserve there is nothing to reload from, so no reload is suggested.
  if (!low || w.ammo <= 0) return "";
  return style == engine::InputStyle::KeysAndMouse ? "Low ammo: {reload} reloads"
         : style == engine::InputStyle::Controller ? "Low ammo: {reload} reloads"
                                                   : "Low ammo: it reloads when empty";
}

void WeaponHud::set(engine::Text* t, std::string_view s) {
  if (t && t->text != s) t->text = s;
}

void WeaponHud::update() {
  const kits::fps::WeaponManager* m = weapons.get();
  const kits::fps::Weapon* w = m ? m->current() : nullptr;
  const int slot = m ? m->currentWeapon : 0;
  if (engine::Image* img = picture.get()) {
    const bool known = w && slot > 0 && slot < static_cast<int>(weaponPictures.size());
    // Hidden through alpha, so the image keeps its last sprite and stays active.
    img->color.a = known ? 1.0f : 0.0f;
    if (known && img->sprite != weaponPictures[static_cast<size_t>(slot)]) img->sprite = weaponPictures[static_cast<size_t>(slot)];
  }
  const int index = slot - 1;  // the catalogue's index of the slot
  set(weaponName.get(), w && isCatalogueIndex(index) ? kWeaponCatalogue[static_cast<size_t>(index)].displayName : std::string_view());
  set(ammo.get(), w && w->usesAmmo() ? std::to_string(w->bulletsLeft) + " / " + std::to_string(w->ammo) : "");
  writeControlNames(hint_, engine(), w ? hintFor(*w, lowFraction, engine().input().style()) : std::string_view());
  set(ammoHint.get(), hint_);
  const bool reloading = w && w->reloading();
  // Taken only on the change into reloading; taking it every frame would hold the bar at zero.
  if (reloading && !wasReloading_) reloadStart_ = engine().time.time;
  wasReloading_ = reloading;
  if (engine::Image* bar = reloadBar.get()) {
    // The floor of 0.01 prevents a division by zero. A 2-second reload stands at 0.25 after half a
    // second.
    const double span = w ? std::max(0.01, static_cast<double>(w->reloadTime)) : 1;
    bar->fillAmount = reloading ? static_cast<float>(std::clamp((engine().time.time - reloadStart_) / span, 0.0, 1.0)) : 0;
  }
}

}  // namespace game

OUTPOST_COMPONENT(game::WeaponHud)
