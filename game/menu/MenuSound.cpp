/*
 * Plays a click where the main camera stands, so distance doesn't weaken it; the sound setting is
 * checked first, and a muted game does no camera lookup.
 */
#include "game/menu/MenuSound.h"

#include "engine/audio/Audio.h"
#include "engine/core/Settings.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "game/core/StoredKeys.h"

namespace game {

void playAtMainCamera(engine::Engine& engine, const std::string& clip) {
  if (keys::GameSound.read() != 1) return;
  engine::Camera* cam = engine::Camera::main(engine);
  const glm::vec3 at = cam ? cam->transform().position() : glm::vec3(0);
  engine::AudioSource::playClipAtPoint(engine, clip, at);
}

}  // namespace game
