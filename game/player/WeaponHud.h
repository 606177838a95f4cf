// The weapon in hand on the mission HUD: its picture and name, the rounds in the magazine and in
// reserve, a bar while it reloads, and a word when the magazine runs low or everything is spent,
// worded for the controls in use. Read from the kit's weapon manager every frame, so it always
// shows the weapon actually in hand.
#pragma once

#include "engine/input/Input.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Ui.h"

#include <string>
#include <string_view>
#include <vector>

namespace kits::fps {
class Weapon;
class WeaponManager;
}  // namespace kits::fps

namespace game {

class WeaponHud : public engine::Component {
 public:
  engine::Ref<kits::fps::WeaponManager> weapons;  // scene data: the player's weapon manager
  engine::Ref<engine::Image> picture;             // the weapon's picture
  engine::Ref<engine::Text> weaponName;
  engine::Ref<engine::Text> ammo;                 // "7 / 63"; empty for a blade
  engine::Ref<engine::Image> reloadBar;           // fill: how far the reload is; hidden otherwise
  engine::Ref<engine::Text> ammoHint;             // low, reloading, or spent
  std::vector<std::string> weaponPictures;        // by slot (entry 0 unused), as the weapon button's
  float lowFraction = 0.25f;                      // a magazine at or below this is low

  static void describe(engine::ClassBuilder<WeaponHud>& c);
  void update() override;

  // What the hint says for a weapon's state and the controls in use ("" when all is well);
  // "{reload}" and the like name the bound controls.
  [[nodiscard]] static std::string_view hintFor(const kits::fps::Weapon& w, float lowFraction, engine::InputStyle style);

 private:
  void set(engine::Text* t, std::string_view s);
  std::string hint_;  // this frame's hint, kept so that showing it allocates nothing
  double reloadStart_ = 0;
  bool wasReloading_ = false;
};

}  // namespace game
