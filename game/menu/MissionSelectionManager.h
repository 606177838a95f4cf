// The mission-selection screen's controller: starts one scene load (a mission, or back to the
// menu on the back key) and fills the progress bars and percentages while it runs.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Ui.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

class MissionSelectionManager : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> fadeOutImage;       // full-screen fade before returning to the menu
  engine::Ref<engine::SceneObject> clickDisableImage;  // blocker while a mission loads
  std::string buttonClickAudio;                        // click sound of the start controls
  std::vector<engine::Ref<engine::Image>> loadingImage;  // progress bars (fill amount)
  std::vector<engine::Ref<engine::Text>> loadingText;    // percentages; entry i belongs to bar i

  static void describe(engine::ClassBuilder<MissionSelectionManager>& c);
  void start() override;
  void update() override;

  // Bound to each mission's start control with its scene name; the back key uses "2_Menu".
  void loadScene(const std::string& sceneName);
  void loadSce();
  void playButtonClickSound();

 private:
  std::shared_ptr<engine::LoadOperation> loadingObject;  // the background load in progress
  std::string sceneToLoad = "SceneName";
  bool loadOnce = false;  // only the first request of the scene's life is served
};

}  // namespace game
