/*
 * Applies the stored switch to the audio source found on the component's own object. awake() looks
 * the source up and sets both its enabled state and its volume, and update() reuses that handle
 * but touches the volume alone. Without a source, awake() logs a warning and update() returns
 * early.
 */
#include "game/core/GameSoundController.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/scene/SceneObject.h"
#include "game/core/StoredKeys.h"

namespace game {

void GameSoundController::describe(engine::ClassBuilder<GameSoundController>& c) {
  c.field("Source", &GameSoundController::Source)
      .field("CheckForMusicAt", &GameSoundController::CheckForMusicAt, {{"StartOnly", 0}, {"EveryTime", 1}})
      .field("maxVolume", &GameSoundController::maxVolume);
}

void GameSoundController::awake() {
  Source = getComponent<engine::AudioSource>();
  if (!Source) {
    engine::log::warning("GameSoundController on '" + object().name + "': no audio source on its object");
    return;
  }
  // A key never written reads 0 and so mutes the source; a value other than 0 or 1 leaves it as it
  // was.
  const int sound = keys::GameSound.read();
  if (sound == 1) {
    Source->setEnabled(true);
    Source->setVolume(maxVolume);
  } else if (sound == 0) {
    Source->setEnabled(false);
    Source->setVolume(0);
  }
}

void GameSoundController::update() {
  // Only the volume follows the setting here: a source switched off when created stays off
  // until the scene is loaded again.
  if (CheckForMusicAt != processingTime::EveryTime || !Source) return;
  const int sound = keys::GameSound.read();
  if (sound == 1) Source->setVolume(maxVolume);
  else if (sound == 0) Source->setVolume(0);
}

}  // namespace game

OUTPOST_COMPONENT(game::GameSoundController)
