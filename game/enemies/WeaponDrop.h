// On a soldier's carried gun: at death it leaves a loose weapon where the gun is and hides the
// gun's holder.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/FieldCodec.h"

namespace game {

class WeaponDrop : public engine::Component {
 public:
  engine::TemplateRef M4Rifle;  // editor: the loose weapon
  static void describe(engine::ClassBuilder<WeaponDrop>& c);
  void dropGun();
};

}  // namespace game
