// The start-up loading screen: loads the main menu in the background, either after a delay
// showing the real progress (Real) or after filling a bar at a fixed pace (Fake).
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Ui.h"

#include <memory>
#include <string>

namespace game {

class SplashLoader : public engine::Component {
 public:
  enum class loading { Real = 0, Fake = 1 };

  loading loadingType = loading::Real;
  std::string sceneName = "Enter Scene Name Here!";
  float loadingDelay = 5;                        // seconds, Real mode: wait before the load starts
  engine::Ref<engine::Text> loadingText;         // progress number
  engine::Ref<engine::Image> loadingImage;       // Fake mode: progress bar (fill amount)
  engine::Ref<engine::Image> glowImage;          // decorative
  std::shared_ptr<engine::LoadOperation> loadingObj;  // Real mode: the load in progress
  bool once = false;                             // Fake mode: the load has been scheduled

  static void describe(engine::ClassBuilder<SplashLoader>& c);
  void start() override;
  void update() override;
  void loadScene();
  void loadScene2();
};

}  // namespace game
