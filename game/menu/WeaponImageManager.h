// A mission HUD button that shows the picture of the weapon the player holds.
#pragma once

#include "engine/scene/Component.h"
#include "kits/fps/WeaponManager.h"

#include <string>
#include <vector>

namespace game {

class WeaponImageManager : public engine::Component {
 public:
  engine::Ref<kits::fps::WeaponManager> weaponsScript;  // the player's weapon manager
  std::vector<std::string> weaponsImage;                // pictures indexed by the kit's weapon number

  static void describe(engine::ClassBuilder<WeaponImageManager>& c);
  void start() override;
  // A switch made some other way than the button (a key, a controller, a pickup) still gets
  // its picture, after the same short wait as at the start.
  void update() override;

  void changeButtonImage();
  // Bound to the weapon-switch control: waits longer, so the kit has finished switching.
  void changeButtonImage2();
  void changeImage();

 private:
  int seenWeapon_ = -1;  // the kit's weapon number last frame
};

}  // namespace game
