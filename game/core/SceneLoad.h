// Loads a scene a fixed time after it becomes active, at once or in the background.
#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace game {

class SceneLoad : public engine::Component {
 public:
  std::string sceneName = "Enter Scene Name";
  float timeDelay = 0;         // seconds after first active
  bool IsAsyncLoading = false;  // background load instead of at once

  static void describe(engine::ClassBuilder<SceneLoad>& c);
  void start() override;
  void loadScene();
};

}  // namespace game
