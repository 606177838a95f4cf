/*
 * Applies one rotation and one translation per frame, both scaled by frame time so that the speed
 * does not depend on the frame rate.
 */
#include "game/enemies/Translate.h"

#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"

namespace game {

void Translate::describe(engine::ClassBuilder<Translate>& c) {
  c.field("RotationSpeedX", &Translate::RotationSpeedX)
      .field("RotationSpeedY", &Translate::RotationSpeedY)
      .field("RotationSpeedZ", &Translate::RotationSpeedZ)
      .field("TranslationSpeedX", &Translate::TranslationSpeedX)
      .field("TranslationSpeedY", &Translate::TranslationSpeedY)
      .field("TranslationSpeedZ", &Translate::TranslationSpeedZ);
}

void Translate::update() {
  const float dt = engine().time.deltaTime;
  // Turning comes first, so the move below follows the axes as already turned this frame. A rate
  // of 90 and a 0.02 s frame turn it by 1.8 degrees.
  transform().rotate(glm::vec3(RotationSpeedX, RotationSpeedY, RotationSpeedZ) * dt, engine::Space::Self);
  transform().translate(glm::vec3(TranslationSpeedX, TranslationSpeedY, TranslationSpeedZ) * dt, engine::Space::Self);
}

}  // namespace game

OUTPOST_COMPONENT_AS(game::Translate, "Translate")
