#include "game/mission/BriefingCamera.h"

#include "engine/scene/SceneObject.h"

#include <glm/gtc/quaternion.hpp>

namespace game {

void BriefingCamera::describe(engine::ClassBuilder<BriefingCamera>& c) {
  c.field("yRotationSpeed", &BriefingCamera::yRotationSpeed).field("lifeTime", &BriefingCamera::lifeTime);
  c.method("deactivateMe", &BriefingCamera::deactivateMe);
}

void BriefingCamera::start() { invoke("deactivateMe", lifeTime); }

void BriefingCamera::update() {
  engine::Transform& t = transform();
  // Adding to the Euler y angle (applied last, about the parent's vertical axis).
  t.setLocalRotation(glm::angleAxis(glm::radians(yRotationSpeed), glm::vec3(0, 1, 0)) * t.localRotation());
}

void BriefingCamera::deactivateMe() { object().setActive(false); }

}  // namespace game

OUTPOST_COMPONENT(game::BriefingCamera)
