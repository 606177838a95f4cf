// Position, rotation and scale of a scene object, local to its parent.
// Axes: +x right, +y up, +z forward; rotations in Euler degrees apply z, then x, then y.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class SceneObject;

enum class Space { Self, World };

glm::quat eulerToQuat(glm::vec3 degrees);
glm::vec3 quatToEuler(glm::quat q);  // each angle in [0, 360)

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}

  glm::vec3 localPosition{0};
  glm::quat localRotation{1, 0, 0, 0};
  glm::vec3 localScale{1};

  [[nodiscard]] glm::vec3 position() const;
  void setPosition(glm::vec3 world);
  [[nodiscard]] glm::quat rotation() const;
  void setRotation(glm::quat world);
  [[nodiscard]] glm::vec3 eulerAngles() const { return quatToEuler(rotation()); }
  void setEulerAngles(glm::vec3 degrees) { setRotation(eulerToQuat(degrees)); }
  [[nodiscard]] glm::vec3 localEulerAngles() const { return quatToEuler(localRotation); }
  void setLocalEulerAngles(glm::vec3 degrees) { localRotation = eulerToQuat(degrees); }
  [[nodiscard]] glm::vec3 lossyScale() const;
  // position(), rotation() and lossyScale() at once, in one walk up the hierarchy.
  void worldPose(glm::vec3& position, glm::quat& rotation, glm::vec3& scale) const;

  [[nodiscard]] glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  [[nodiscard]] glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  [[nodiscard]] glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

  // Moves by `delta`, along the object's own axes (Self) or the world's.
  void translate(glm::vec3 delta, Space space = Space::Self);
  // Rotates by Euler degrees about the object's own axes (Self) or the world's.
  void rotate(glm::vec3 degrees, Space space = Space::Self);
  // Turns the forward axis to `target`, keeping `worldUp` as near to up as it can.
  void lookAt(glm::vec3 target, glm::vec3 worldUp = {0, 1, 0});

  [[nodiscard]] glm::vec3 transformPoint(glm::vec3 local) const;
  [[nodiscard]] glm::vec3 inverseTransformPoint(glm::vec3 world) const;
  [[nodiscard]] glm::vec3 transformDirection(glm::vec3 local) const { return rotation() * local; }
  [[nodiscard]] glm::vec3 inverseTransformDirection(glm::vec3 world) const {
    return glm::inverse(rotation()) * world;
  }

  [[nodiscard]] SceneObject& object() const { return owner_; }

 private:
  SceneObject& owner_;
};

}  // namespace engine
