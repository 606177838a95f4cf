#include "engine/scene/Transform.h"

#include "engine/scene/SceneObject.h"

#include <cmath>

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

glm::vec3 Transform::position() const {
  const SceneObject* p = owner_.parent();
  if (!p) return localPosition;
  const Transform& pt = p->transform;
  return pt.rotation() * (pt.lossyScale() * localPosition) + pt.position();
}

void Transform::setPosition(glm::vec3 world) {
  const SceneObject* p = owner_.parent();
  if (!p) {
    localPosition = world;
    return;
  }
  const Transform& pt = p->transform;
  glm::vec3 s = pt.lossyScale();
  for (int i = 0; i < 3; ++i)
    if (s[i] == 0) s[i] = 1;
  localPosition = (glm::inverse(pt.rotation()) * (world - pt.position())) / s;
}

glm::quat Transform::rotation() const {
  const SceneObject* p = owner_.parent();
  return p ? p->transform.rotation() * localRotation : localRotation;
}

void Transform::setRotation(glm::quat world) {
  const SceneObject* p = owner_.parent();
  localRotation = p ? glm::inverse(p->transform.rotation()) * world : world;
}

glm::vec3 Transform::lossyScale() const {
  const SceneObject* p = owner_.parent();
  return p ? p->transform.lossyScale() * localScale : localScale;
}

void Transform::translate(glm::vec3 delta, Space space) {
  setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::rotate(glm::vec3 degrees, Space space) {
  const glm::quat q = eulerToQuat(degrees);
  if (space == Space::Self) localRotation = localRotation * q;
  else setRotation(q * rotation());
}

void Transform::lookAt(glm::vec3 target, glm::vec3 worldUp) {
  glm::vec3 fwd = target - position();
  if (glm::dot(fwd, fwd) < 1e-12f) return;
  fwd = glm::normalize(fwd);
  glm::vec3 right = glm::cross(worldUp, fwd);
  if (glm::dot(right, right) < 1e-12f) right = glm::cross(glm::vec3(0, 0, 1), fwd);  // looking straight up/down
  if (glm::dot(right, right) < 1e-12f) right = glm::vec3(1, 0, 0);
  right = glm::normalize(right);
  const glm::vec3 up = glm::cross(fwd, right);
  setRotation(glm::quat_cast(glm::mat3(right, up, fwd)));
}

glm::vec3 Transform::transformPoint(glm::vec3 local) const {
  return rotation() * (lossyScale() * local) + position();
}

glm::vec3 Transform::inverseTransformPoint(glm::vec3 world) const {
  glm::vec3 s = lossyScale();
  for (int i = 0; i < 3; ++i)
    if (s[i] == 0) s[i] = 1;
  return (glm::inverse(rotation()) * (world - position())) / s;
}

}  // namespace engine
