/*
 * Keeps one music object alive across scenes and moves its volume a step each frame, up or down by
 * scene name and time scale. Pausing by the stored switch is separate from the fade, so the volume
 * keeps moving while the source is paused.
 */
#include "game/core/MenuMusic.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "game/core/StoredKeys.h"

namespace game {

engine::Ref<MenuMusic> MenuMusic::instance;

void MenuMusic::describe(engine::ClassBuilder<MenuMusic>& c) {
  c.field("maxVolume", &MenuMusic::maxVolume).field("mSource", &MenuMusic::mSource);
}

void MenuMusic::awake() {
  engine::log::info("Awake Function Calling");
  // Only a player belonging to the same engine counts as a duplicate. Returning here leaves
  // `instance` on the first player.
  if (instance && &instance->engine() == &engine()) {
    engine().destroy(object());
    return;
  }
  instance = this;
  engine().dontDestroyOnLoad(object());
}

void MenuMusic::update() {
  if (!mSource) return;
  // Per frame, not per second: a full fade takes 100 frames. The source clamps to 0..1.
  const std::string& scene = engine().scenes().currentName();
  const bool menu = scene == "1_Splash" || scene == "2_Menu" || scene == "3_MissionSelection";
  const float v = mSource->volume;
  if (menu || engine().time.timeScale == 0) mSource->setVolume(v < maxVolume ? v + 0.01f : maxVolume);
  else mSource->setVolume(v > 0 ? v - 0.01f : 0);

  const int music = keys::GameMusic.read();
  if (music == 1) mSource->unPause();
  else if (music == 0) mSource->pause();
}

}  // namespace game

OUTPOST_COMPONENT(game::MenuMusic)
