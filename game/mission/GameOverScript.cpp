/*
 * Reads the stored flag once, at start, and shows one panel while hiding the other.
 */
#include "game/mission/GameOverScript.h"

#include "engine/core/Settings.h"
#include "engine/scene/SceneObject.h"
#include "game/core/StoredKeys.h"

namespace game {

void GameOverScript::describe(engine::ClassBuilder<GameOverScript>& c) {
  c.field("gameOverPanel", &GameOverScript::gameOverPanel)
      .field("levelCompletePanel", &GameOverScript::levelCompletePanel);
  c.method("OnActionUp", &GameOverScript::OnActionUp);
}

void GameOverScript::start() {
  const int over = keys::IsGameOver.read();
  // A value other than 0 or 1 leaves both panels as the scene set them. Below, 1 shows the
  // game-over panel and 0 the level-complete panel.
  if (over != 0 && over != 1) return;
  if (auto* p = gameOverPanel.get()) p->setActive(over == 1);
  if (auto* p = levelCompletePanel.get()) p->setActive(over == 0);
}

void GameOverScript::OnActionUp(const std::string& /*btnName*/) {}

}  // namespace game

OUTPOST_COMPONENT(game::GameOverScript)
