// A rigid body: the collider on its own object becomes a body that gravity and forces move
// (or, kinematic, one that only its object moves). Without a collider the body still moves
// under gravity and forces, touching nothing.
#pragma once

#include <glm/vec3.hpp>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Component.h"

namespace engine {

class Collider;

class Rigidbody : public Component {
 public:
  float mass = 1.0f;         // kg
  float drag = 0.0f;         // per second
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  static void describe(ClassBuilder<Rigidbody>& c);

  // Force and Acceleration act over the next physics step; Impulse and VelocityChange at once.
  void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  [[nodiscard]] glm::vec3 velocity() const;
  void setVelocity(const glm::vec3& v);
  [[nodiscard]] Collider* collider() const;

 private:
  friend class Physics;
  void engineEnable() override;
  void engineDisable() override;
  void engineDestroy() override;
  Ref<Collider> bound_;         // the collider carrying the body in the world
  ColliderId boundId_;
  BodyDesc applied_;
  glm::vec3 ownVelocity_{0.0f};  // used while no collider carries the body
  glm::vec3 pendingForce_{0.0f};
  glm::vec3 writtenPosition_{0.0f};  // the pose the last step gave the object
  glm::quat writtenRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  bool written_ = false;
  std::int32_t liveIndex_ = -1;
};

}  // namespace engine
