/*
 * Scales the object up through a chain of delayed calls: enabling it schedules the first
 * increaseSize(), and each step that still fits schedules the next.
 */
#include "game/enemies/BloodPlane.h"

#include "engine/scene/SceneObject.h"

namespace game {

void BloodPlane::describe(engine::ClassBuilder<BloodPlane>& c) {
  c.field("intialSize", &BloodPlane::intialSize)
      .field("maxSize", &BloodPlane::maxSize)
      .field("sizeIncSpeed", &BloodPlane::sizeIncSpeed);
  c.method("increaseSize", &BloodPlane::increaseSize);
}
OUTPOST_COMPONENT(BloodPlane)

// Every enabling starts another growth chain; the size check ends each of them.
void BloodPlane::onEnable() { invoke("increaseSize", 2.0f); }

void BloodPlane::start() { transform().setLocalScale(glm::vec3(intialSize)); }

void BloodPlane::increaseSize() {
  // Tested before adding, so growth stays within maxSize: with the defaults a step needs x at or
  // below 0.245.
  if (transform().localScale().x <= maxSize - sizeIncSpeed) {
    transform().setLocalScale(transform().localScale() + glm::vec3(sizeIncSpeed));
    invoke("increaseSize", 0.01f);
  }
}

}  // namespace game
