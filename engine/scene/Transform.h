// Position, rotation and scale of a scene object, local to its parent.
// Axes: +x right, +y up, +z forward; rotations in Euler degrees apply z, then x, then y.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class SceneObject;

enum class Space { Self, World };

glm::quat eulerToQuat(glm::vec3 degrees);
glm::vec3 quatToEuler(glm::quat q);  // each angle in [0, 360)

// When objects last moved. Every change of an object's local position, rotation or scale, and
// every new parent, takes the next count of one process-wide clock as the object's stamp. The
// stamps and the parent links sit in one packed table by the object's handle slot, so a system
// that follows objects (colliders, agents) can tell that one stood still, it and its ancestors,
// without reading the objects themselves. Main thread only, like the handle table.
class MoveStamps {
 public:
  [[nodiscard]] static std::uint64_t now() { return clock(); }
  // True when the object of `slot` or one of its ancestors changed after count `since`.
  [[nodiscard]] static bool movedSince(std::uint32_t slot, std::uint64_t since) {
    const std::vector<Entry>& e = entries();
    while (slot != 0) {
      if (slot >= e.size() || e[slot].stamp > since) return true;
      slot = e[slot].parent;
    }
    return false;
  }

  // Starts loading the entry movedSince() reads first, for walks that know their next objects.
  static void prefetch(std::uint32_t slot) {
    const std::vector<Entry>& e = entries();
    if (slot < e.size()) __builtin_prefetch(&e[slot]);
  }
  // The same for its parent's entry, once its own is in.
  static void prefetchParent(std::uint32_t slot) {
    const std::vector<Entry>& e = entries();
    if (slot < e.size()) prefetch(e[slot].parent);
  }

  // Used by objects and their transforms.
  static void touch(std::uint32_t slot);
  static void setParent(std::uint32_t slot, std::uint32_t parentSlot);  // 0: a root

 private:
  struct Entry {
    std::uint64_t stamp = 0;
    std::uint32_t parent = 0;
  };
  static std::uint64_t& clock() {
    static std::uint64_t c = 0;
    return c;
  }
  static std::vector<Entry>& entries() {
    static std::vector<Entry> e;
    return e;
  }
};

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}

  // Local to the parent. Changes go through the setters, which stamp the object as moved.
  [[nodiscard]] const glm::vec3& localPosition() const { return localPosition_; }
  [[nodiscard]] const glm::quat& localRotation() const { return localRotation_; }
  [[nodiscard]] const glm::vec3& localScale() const { return localScale_; }
  void setLocalPosition(const glm::vec3& p);
  void setLocalRotation(const glm::quat& r);
  void setLocalScale(const glm::vec3& s);

  [[nodiscard]] glm::vec3 position() const;
  void setPosition(glm::vec3 world);
  [[nodiscard]] glm::quat rotation() const;
  void setRotation(glm::quat world);
  [[nodiscard]] glm::vec3 eulerAngles() const { return quatToEuler(rotation()); }
  void setEulerAngles(glm::vec3 degrees) { setRotation(eulerToQuat(degrees)); }
  [[nodiscard]] glm::vec3 localEulerAngles() const { return quatToEuler(localRotation_); }
  void setLocalEulerAngles(glm::vec3 degrees) { setLocalRotation(eulerToQuat(degrees)); }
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
  glm::vec3 localPosition_{0};
  glm::quat localRotation_{1, 0, 0, 0};
  glm::vec3 localScale_{1};
};

}  // namespace engine
