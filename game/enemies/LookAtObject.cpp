#include "game/enemies/LookAtObject.h"

#include "engine/core/Prefetch.h"
#include "engine/scene/SceneObject.h"

namespace game {

void LookAtObject::describe(engine::ClassBuilder<LookAtObject>& c) {
  c.field("target", &LookAtObject::target).field("canLookAt", &LookAtObject::canLookAt);
}

// Its own line and object, then the target, the parent the turn is composed under and the
// object's move stamp.
void LookAtObject::aheadOfUpdate(int hop) const {
  if (hop == 0) {
    engine::prefetchLines(this, sizeof *this);
    engine::prefetchLines(&object(), 64);
    return;
  }
  if (!canLookAt) return;
  target.prefetch(64);
  if (const engine::SceneObject* parent = object().parent()) engine::prefetchLines(parent, 64);
  engine::MoveStamps::prefetch(object().handle().slot);
}

void LookAtObject::update() {
  if (!canLookAt || !target) return;
  transform().lookAt(target->transform.position());
}

}  // namespace game

OUTPOST_COMPONENT_AS(game::LookAtObject, "LookAtObject")
