/*
 * start() schedules loadScene() by name after timeDelay, and loadScene() picks the blocking or
 * background load when it runs.
 */
#include "game/core/SceneLoad.h"

#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"

namespace game {

void SceneLoad::describe(engine::ClassBuilder<SceneLoad>& c) {
  c.field("sceneName", &SceneLoad::sceneName)
      .field("timeDelay", &SceneLoad::timeDelay)
      .field("IsAsyncLoading", &SceneLoad::IsAsyncLoading);
  c.method("loadScene", &SceneLoad::loadScene);
}

// The string is the name describe() registers for the method, so keep the two the same.
void SceneLoad::start() { invoke("loadScene", timeDelay); }

void SceneLoad::loadScene() {
  if (IsAsyncLoading) engine().scenes().loadSceneAsync(sceneName);
  else engine().scenes().loadScene(sceneName);
}

}  // namespace game

OUTPOST_COMPONENT(game::SceneLoad)
