/*
 * Alternates moving and aiming: update() steps the spark forward, then lateUpdate() turns it to
 * the target, so a new heading shows in the next frame's step.
 */
#include "game/enemies/SparkForce.h"

#include "engine/scene/Engine.h"

namespace game {

void SparkForce::describe(engine::ClassBuilder<SparkForce>& c) {
  c.field("lookTarget", &SparkForce::lookTarget);  // a scene's value is replaced at start
}
OUTPOST_COMPONENT(SparkForce)

void SparkForce::start() {
  object().setParent(nullptr);
  lookTarget = engine().find("SparkTarget");
}

void SparkForce::update() { transform().translate({0, 0, kUnitsPerFrame}); }

void SparkForce::lateUpdate() {
  // With no target found, the spark keeps its last heading.
  if (auto* t = lookTarget.get()) transform().lookAt(t->transform.position());
}

}  // namespace game
