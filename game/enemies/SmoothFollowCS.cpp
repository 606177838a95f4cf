/*
 * Places the camera from two separately eased values, heading and height, once per frame. Both
 * ease from the camera's own current transform, so that transform is the only state carried
 * between frames. Without a target the camera stays where it is.
 */
#include "game/enemies/SmoothFollowCS.h"

#include "engine/core/MathUtil.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace game {

void SmoothFollowCS::describe(engine::ClassBuilder<SmoothFollowCS>& c) {
  c.field("target", &SmoothFollowCS::target)
      .field("distance", &SmoothFollowCS::distance)
      .field("height", &SmoothFollowCS::height)
      .field("heightDamping", &SmoothFollowCS::heightDamping)
      .field("rotationDamping", &SmoothFollowCS::rotationDamping)
      .field("AddRotationOffset", &SmoothFollowCS::AddRotationOffset)
      .field("RotationOffsetValue", &SmoothFollowCS::RotationOffsetValue);
}

void SmoothFollowCS::lateUpdate() {
  if (!target) return;
  const engine::Transform& t = target->transform;
  engine::Transform& self = transform();
  const float dt = engine().time.deltaTime;
  const glm::vec3 targetPos = t.position();

  const float wantedHeading = t.eulerAngles().y + (AddRotationOffset ? RotationOffsetValue : 0.0f);
  const float wantedHeight = targetPos.y + height;
  // The factor grows with frame time: the default 3 and a 0.02 s frame give 0.06 of the way to the
  // wanted heading.
  const float heading = engine::lerpAngle(self.eulerAngles().y, wantedHeading, rotationDamping * dt);
  const float currentHeight = engine::lerpClamped(self.position().y, wantedHeight, heightDamping * dt);

  // Only the heading is used, so the offset is horizontal: heading 0 and distance 10 put the
  // camera at z - 10. The height is filled in separately below.
  glm::vec3 pos = targetPos - engine::eulerToQuat({0, heading, 0}) * glm::vec3(0, 0, 1) * distance;
  pos.y = currentHeight;
  self.setPosition(pos);
  // Must follow setPosition(), since the direction to the target depends on where the camera now
  // stands.
  self.lookAt(targetPos);
}

}  // namespace game

OUTPOST_COMPONENT_AS(game::SmoothFollowCS, "SmoothFollowCS")
