// On a villain's carried gun: at death it leaves a loose copy where the gun is and hides the gun.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/FieldCodec.h"

namespace game {

class VillainGun : public engine::Component {
 public:
  engine::TemplateRef gunPrefab;  // editor: the loose gun
  static void describe(engine::ClassBuilder<VillainGun>& c);
  // Copies gunPrefab in at the gun's world position and rotation, not parented; gun object off.
  void instantiateGun();
};

}  // namespace game
