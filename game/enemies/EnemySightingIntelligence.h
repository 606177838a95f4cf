// A soldier's sighting volume: the player walking into it, or a shot into it ("activateMe"),
// alerts that soldier once, and may pass the alert on ("activateOther" to its own object).
#pragma once

#include "engine/scene/Component.h"

namespace game {

class Enemy;

class EnemySightingIntelligence : public engine::Component {
 public:
  engine::Ref<Enemy> m_AIScript;  // editor: the soldier this volume belongs to
  bool isActive = false;          // set by the first activateMe; later ones are ignored
  bool activateOthers = false;    // editor: pass the alert on
  static void describe(engine::ClassBuilder<EnemySightingIntelligence>& c);

  void update() override;
  void onTriggerEnter(engine::Collider& other) override;
  void activateMe();

 private:
  void alert();
};

}  // namespace game
