/*
 * Copies the carrier's position and rotation, adjusted by offset and turn, onto this object at
 * start and in each lateUpdate.
 */
#include "kits/waypoints/RideAlong.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace kits::waypoints {

void RideAlong::describe(engine::ClassBuilder<RideAlong>& c) {
  c.field("carrier", &RideAlong::carrier).field("offset", &RideAlong::offset).field("turn", &RideAlong::turn);
}

void RideAlong::start() { lateUpdate(); }

void RideAlong::lateUpdate() {
  const engine::SceneObject* c = carrier.get();
  if (!c || !c->activeInHierarchy()) return;  // stays where it was
  const glm::quat r = c->transform.rotation();
  // The offset turns with the carrier: yawed 180 degrees, (0, 0, 0.9) becomes (0, 0, -0.9).
  transform().setPosition(c->transform.position() + r * offset);
  transform().setRotation(r * engine::eulerToQuat(turn));
}

}  // namespace kits::waypoints

OUTPOST_COMPONENT_AS(kits::waypoints::RideAlong, "RideAlong")
