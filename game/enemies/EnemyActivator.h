// A link of an alert chain: on "activateOther" it alerts the next soldier's sighting volume
// directly, even if that volume's object is already switched off.
#pragma once

#include "engine/scene/Component.h"

namespace game {

class EnemySightingIntelligence;

class EnemyActivator : public engine::Component {
 public:
  engine::Ref<EnemySightingIntelligence> otherSightingScript;  // editor: the next soldier
  static void describe(engine::ClassBuilder<EnemyActivator>& c);
  void activateOther();
};

}  // namespace game
