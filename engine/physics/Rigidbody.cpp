/*
 * Enters the component into the engine's Physics on enable, takes it out on disable or destroy,
 * and routes force and velocity calls. With a bound collider the world still contains, they go to
 * the physics world; otherwise they use the component's own fields. Each call tests the binding
 * afresh, since a held id can go stale.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/Physics.h"
#include "engine/scene/Engine.h"

namespace engine {

void Rigidbody::describe(ClassBuilder<Rigidbody>& c) {
  c.field("mass", &Rigidbody::mass)
      .field("drag", &Rigidbody::drag)
      .field("angularDrag", &Rigidbody::angularDrag)
      .field("useGravity", &Rigidbody::useGravity)
      .field("isKinematic", &Rigidbody::isKinematic);
}
OUTPOST_COMPONENT(Rigidbody)

void Rigidbody::engineEnable() { Physics::of(engine()).add(*this); }
void Rigidbody::engineDisable() { Physics::of(engine()).remove(*this); }
void Rigidbody::engineDestroy() { Physics::of(engine()).remove(*this); }

void Rigidbody::addForce(const glm::vec3& force, ForceMode mode) {
  Physics& p = Physics::of(engine());
  if (bound_ && p.world().contains(boundId_)) {
    p.world().addForce(boundId_, force, mode);
    return;
  }
  if (isKinematic) return;
  // Zero or negative mass counts as 1, keeping the division finite: an impulse of 10 adds velocity
  // 5 at mass 2, but 10 at mass 0.
  const float m = mass > 0.0f ? mass : 1.0f;
  switch (mode) {
    case ForceMode::Force: pendingForce_ += force; break;
    case ForceMode::Acceleration: pendingForce_ += force * m; break;
    case ForceMode::Impulse: ownVelocity_ += force / m; break;
    case ForceMode::VelocityChange: ownVelocity_ += force; break;
  }
}

glm::vec3 Rigidbody::velocity() const {
  const Physics& p = Physics::of(engine());
  // Same test as in setVelocity, so a velocity set while unbound reads back from ownVelocity_.
  return bound_ && p.world().contains(boundId_) ? p.world().velocity(boundId_) : ownVelocity_;
}

void Rigidbody::setVelocity(const glm::vec3& v) {
  Physics& p = Physics::of(engine());
  if (bound_ && p.world().contains(boundId_)) p.world().setVelocity(boundId_, v);
  else ownVelocity_ = v;
}

Collider* Rigidbody::collider() const { return bound_.get(); }

}  // namespace engine
