// Chooses between the game-over and the level-complete panel from the countdown's flag.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <string>

namespace engine {
class SceneObject;
}

namespace game {

class GameOverScript : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> gameOverPanel;
  engine::Ref<engine::SceneObject> levelCompletePanel;

  static void describe(engine::ClassBuilder<GameOverScript>& c);
  void start() override;
  void OnActionUp(const std::string& btnName);  // bound to controls; does nothing
};

}  // namespace game
