/*
 * Everything is arranged in start(): the object leaves its parent, its rigidbody gets one push,
 * and the timed removal is queued, so no per-frame step is needed. onTriggerEnter() only brings
 * the removal forward.
 */
#include "game/enemies/RigidBodyForce.h"

#include "engine/core/Log.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Engine.h"

namespace game {

void RigidBodyForce::describe(engine::ClassBuilder<RigidBodyForce>& c) {
  c.field("moveForce", &RigidBodyForce::moveForce);
}
OUTPOST_COMPONENT(RigidBodyForce)

void RigidBodyForce::start() {
  object().setParent(nullptr);
  if (auto* body = getComponent<engine::Rigidbody>()) body->addForce(transform().forward() * moveForce);
  else engine::log::warning("RigidBodyForce on '" + object().name + "': no Rigidbody to push");
  // Queued even when no Rigidbody was found, so an object that could not be pushed still goes
  // away.
  engine().destroy(object(), kLifeTime);
}

void RigidBodyForce::onTriggerEnter(engine::Collider& other) {
  if (other.object().tag == "Player") engine::log::info("Steel Reduce Health");
  engine().destroy(object());
}

}  // namespace game
