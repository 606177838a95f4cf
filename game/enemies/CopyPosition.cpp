/*
 * Each update combines the target's x and z with the object's own y: target (3, 9, 4) puts an
 * object at height 1 at (3, 1, 4).
 */
#include "game/enemies/CopyPosition.h"

#include "engine/scene/SceneObject.h"

namespace game {

void CopyPosition::describe(engine::ClassBuilder<CopyPosition>& c) { c.field("target", &CopyPosition::target); }

void CopyPosition::update() {
  if (!target) return;
  const glm::vec3 t = target->transform.position();
  transform().setPosition({t.x, transform().position().y, t.z});
}

}  // namespace game

OUTPOST_COMPONENT_AS(game::CopyPosition, "CopyPosition")
