#include "game/menu/MenuSound.h"

#include "engine/audio/Audio.h"
#include "engine/core/Settings.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"

namespace game {

void playAtMainCamera(engine::Engine& engine, const std::string& clip) {
  if (engine::settings().getInt("GameSound", 0) != 1) return;
  engine::Camera* cam = engine::Camera::main(engine);
  const glm::vec3 at = cam ? cam->transform().position() : glm::vec3(0);
  engine::AudioSource::playClipAtPoint(engine, clip, at);
}

}  // namespace game
