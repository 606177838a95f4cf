/*
 * Makes one copy of the template at start and attaches it to this object; an unset template or a
 * failed copy ends it quietly.
 */
#include "game/enemies/SparkGenerator.h"

#include "engine/scene/Engine.h"

namespace game {

void SparkGenerator::describe(engine::ClassBuilder<SparkGenerator>& c) {
  c.field("bulletTrailPrefab", &SparkGenerator::bulletTrailPrefab);
}
OUTPOST_COMPONENT(SparkGenerator)

void SparkGenerator::start() {
  if (!bulletTrailPrefab) return;
  engine::SceneObject* spark =
      engine().instantiate(*bulletTrailPrefab.ptr, transform().position(), transform().rotation());
  if (!spark) return;
  spark->setParent(&object());
  // Reset after parenting, because local values are relative to the parent: the copy then sits
  // exactly on this object.
  spark->transform.setLocalPosition(glm::vec3(0));
  spark->transform.setLocalRotation(glm::quat(1, 0, 0, 0));
}

}  // namespace game
