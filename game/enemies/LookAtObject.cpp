#include "game/enemies/LookAtObject.h"

#include "engine/scene/SceneObject.h"

namespace game {

void LookAtObject::describe(engine::ClassBuilder<LookAtObject>& c) {
  c.field("target", &LookAtObject::target).field("canLookAt", &LookAtObject::canLookAt);
}

void LookAtObject::update() {
  if (!canLookAt || !target) return;
  transform().lookAt(target->transform.position());
}

}  // namespace game

OUTPOST_COMPONENT_AS(game::LookAtObject, "LookAtObject")
