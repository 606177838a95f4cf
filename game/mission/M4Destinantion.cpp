#include "game/mission/M4Destinantion.h"

#include "engine/scene/SceneObject.h"
#include "game/mission/MissionManager.h"

namespace game {

void M4Destinantion::describe(engine::ClassBuilder<M4Destinantion>& c) {
  c.field("mManager", &M4Destinantion::mManager)
      .field("destination", &M4Destinantion::destination)
      .field("destinationCountCheck", &M4Destinantion::destinationCountCheck)
      .field("canCheck", &M4Destinantion::canCheck);
}

void M4Destinantion::update() {
  if (!canCheck) return;
  auto* m = mManager.get();
  if (!m || m->totalEnemies != destinationCountCheck) return;
  // An exact match only: a count that jumps past the value never shows the marker.
  if (auto* d = destination.get()) d->setActive(true);
  canCheck = false;
}

}  // namespace game

OUTPOST_COMPONENT(game::M4Destinantion)
