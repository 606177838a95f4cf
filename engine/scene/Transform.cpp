#include "engine/scene/Transform.h"

#include "engine/scene/SceneObject.h"

#include <cmath>
#include <cstring>

namespace engine {

glm::quat eulerToQuat(glm::vec3 d) {
  const glm::vec3 r = glm::radians(d);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

glm::vec3 quatToEuler(glm::quat q) {
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  auto R = [&m](int r, int c) { return m[c][r]; };
  const float sx = glm::clamp(-R(1, 2), -1.0f, 1.0f);
  float x = std::asin(sx), y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(R(0, 2), R(2, 2));
    z = std::atan2(R(1, 0), R(1, 1));
  } else {
    y = std::atan2(-R(2, 0), R(0, 0));
    z = 0;
  }
  glm::vec3 e = glm::degrees(glm::vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    e[i] = std::fmod(e[i], 360.0f);
    if (e[i] < 0) e[i] += 360.0f;
    if (e[i] >= 359.9995f) e[i] = 0;
  }
  return e;
}

void MoveStamps::touch(std::uint32_t slot) {
  std::vector<Entry>& e = entries();
  if (slot >= e.size()) e.resize(slot + 1);
  e[slot].stamp = ++clock();
}

void MoveStamps::setParent(std::uint32_t slot, std::uint32_t parentSlot) {
  std::vector<Entry>& e = entries();
  if (slot >= e.size()) e.resize(slot + 1);
  e[slot].parent = parentSlot;
  e[slot].stamp = ++clock();
}

namespace {

// Bit for bit: a zero that changes its sign or a nan its payload is a change too, so that a
// system that skips an unmoved object sees exactly what it would have read.
template <class T>
bool sameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

void Transform::setLocalPosition(const glm::vec3& p) {
  if (sameBits(p, localPosition_)) return;
  localPosition_ = p;
  MoveStamps::touch(owner_.handle().slot);
}

void Transform::setLocalRotation(const glm::quat& r) {
  if (sameBits(r, localRotation_)) return;
  localRotation_ = r;
  MoveStamps::touch(owner_.handle().slot);
}

void Transform::setLocalScale(const glm::vec3& s) {
  if (sameBits(s, localScale_)) return;
  localScale_ = s;
  MoveStamps::touch(owner_.handle().slot);
}

namespace {

// The world position, rotation and scale of an object, composed from the root down in one walk:
// the same arithmetic in the same order as composing each from its parent's (so the same
// values), without walking the chain again for each of them at every level.
struct World {
  glm::vec3 position;
  glm::quat rotation;
  glm::vec3 scale;
};
constexpr int kMaxDepth = 64;

World worldOf(const SceneObject& o) {
  const Transform* chain[kMaxDepth];
  int n = 0;
  for (const SceneObject* p = &o; p; p = p->parent()) {
    if (n == kMaxDepth) {  // deeper than any scene has: compose the top part by parts
      const Transform& top = p->transform;
      World w{top.position(), top.rotation(), top.lossyScale()};
      for (int i = n - 1; i >= 0; --i) {
        const Transform& t = *chain[i];
        w.position = w.rotation * (w.scale * t.localPosition()) + w.position;
        w.rotation = w.rotation * t.localRotation();
        w.scale = w.scale * t.localScale();
      }
      return w;
    }
    chain[n++] = &p->transform;
  }
  const Transform& root = *chain[n - 1];
  World w{root.localPosition(), root.localRotation(), root.localScale()};
  for (int i = n - 2; i >= 0; --i) {
    const Transform& t = *chain[i];
    w.position = w.rotation * (w.scale * t.localPosition()) + w.position;
    // Most children are neither turned nor scaled against their parent; composing with the
    // identity would give the same values (up to the sign of a zero).
    if (t.localRotation() != glm::quat(1, 0, 0, 0)) w.rotation = w.rotation * t.localRotation();
    if (t.localScale() != glm::vec3(1)) w.scale = w.scale * t.localScale();
  }
  return w;
}

}  // namespace

glm::vec3 Transform::position() const {
  const SceneObject* p = owner_.parent();
  if (!p) return localPosition_;
  const World w = worldOf(*p);
  return w.rotation * (w.scale * localPosition_) + w.position;
}

void Transform::setPosition(glm::vec3 world) {
  const SceneObject* p = owner_.parent();
  if (!p) {
    setLocalPosition(world);
    return;
  }
  const World w = worldOf(*p);
  glm::vec3 s = w.scale;
  for (int i = 0; i < 3; ++i)
    if (s[i] == 0) s[i] = 1;
  setLocalPosition((glm::inverse(w.rotation) * (world - w.position)) / s);
}

glm::quat Transform::rotation() const {
  const SceneObject* p = owner_.parent();
  if (!p) return localRotation_;
  glm::quat r = localRotation_;
  // Composed from the root down, as rotation() of the parent times the local one.
  const Transform* chain[kMaxDepth];
  int n = 0;
  for (; p && n < kMaxDepth; p = p->parent()) chain[n++] = &p->transform;
  glm::quat w = p ? p->transform.rotation() * chain[n - 1]->localRotation() : chain[n - 1]->localRotation();
  for (int i = n - 2; i >= 0; --i) w = w * chain[i]->localRotation();
  return w * r;
}

void Transform::setRotation(glm::quat world) {
  const SceneObject* p = owner_.parent();
  setLocalRotation(p ? glm::inverse(p->transform.rotation()) * world : world);
}

glm::vec3 Transform::lossyScale() const {
  const SceneObject* p = owner_.parent();
  if (!p) return localScale_;
  const Transform* chain[kMaxDepth];
  int n = 0;
  for (; p && n < kMaxDepth; p = p->parent()) chain[n++] = &p->transform;
  glm::vec3 w = p ? p->transform.lossyScale() * chain[n - 1]->localScale() : chain[n - 1]->localScale();
  for (int i = n - 2; i >= 0; --i) w = w * chain[i]->localScale();
  return w * localScale_;
}

void Transform::worldPose(glm::vec3& position, glm::quat& rotation, glm::vec3& scale) const {
  const World w = worldOf(owner_);
  position = w.position;
  rotation = w.rotation;
  scale = w.scale;
}

void Transform::translate(glm::vec3 delta, Space space) {
  setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::rotate(glm::vec3 degrees, Space space) {
  const glm::quat q = eulerToQuat(degrees);
  if (space == Space::Self) setLocalRotation(localRotation_ * q);
  else setRotation(q * rotation());
}

void Transform::lookAt(glm::vec3 target, glm::vec3 worldUp) {
  // The parent's world pose is composed once, for the position and for the new local rotation.
  const SceneObject* p = owner_.parent();
  const World pw = p ? worldOf(*p) : World{glm::vec3(0), glm::quat(1, 0, 0, 0), glm::vec3(1)};
  const glm::vec3 at = p ? pw.rotation * (pw.scale * localPosition_) + pw.position : localPosition_;
  glm::vec3 fwd = target - at;
  if (glm::dot(fwd, fwd) < 1e-12f) return;
  fwd = glm::normalize(fwd);
  glm::vec3 right = glm::cross(worldUp, fwd);
  if (glm::dot(right, right) < 1e-12f) right = glm::cross(glm::vec3(0, 0, 1), fwd);  // looking straight up/down
  if (glm::dot(right, right) < 1e-12f) right = glm::vec3(1, 0, 0);
  right = glm::normalize(right);
  const glm::vec3 up = glm::cross(fwd, right);
  const glm::quat world = glm::quat_cast(glm::mat3(right, up, fwd));
  setLocalRotation(p ? glm::inverse(pw.rotation) * world : world);
}

glm::vec3 Transform::transformPoint(glm::vec3 local) const {
  const World w = worldOf(owner_);
  return w.rotation * (w.scale * local) + w.position;
}

glm::vec3 Transform::inverseTransformPoint(glm::vec3 world) const {
  const World w = worldOf(owner_);
  glm::vec3 s = w.scale;
  for (int i = 0; i < 3; ++i)
    if (s[i] == 0) s[i] = 1;
  return (glm::inverse(w.rotation) * (world - w.position)) / s;
}

}  // namespace engine
