/*
 * Serves a single scene request and reports its progress. loadScene() takes either a delayed route
 * for the menu, with a fade and then loadSce(), or an immediate one for a mission, with a click
 * blocker and a sound. Both end by storing the load operation in loadingObject, which update()
 * polls each frame to fill the bars.
 */
#include "game/menu/MissionSelectionManager.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "game/menu/MenuSound.h"

#include <string>

namespace game {

void MissionSelectionManager::describe(engine::ClassBuilder<MissionSelectionManager>& c) {
  c.field("fadeOutImage", &MissionSelectionManager::fadeOutImage)
      .field("clickDisableImage", &MissionSelectionManager::clickDisableImage)
      .field("buttonClickAudio", &MissionSelectionManager::buttonClickAudio)
      .field("loadingImage", &MissionSelectionManager::loadingImage)
      .field("loadingText", &MissionSelectionManager::loadingText);
  c.method("loadScene", &MissionSelectionManager::loadScene)
      .method("loadSce", &MissionSelectionManager::loadSce)
      .method("playButtonClickSound", &MissionSelectionManager::playButtonClickSound);
}

// The previous scene may have left time stopped (a paused mission).
void MissionSelectionManager::start() {
  engine().time.timeScale = 1;
  if (loadingText.size() < loadingImage.size())
    engine::log::warning("MissionSelectionManager: fewer loadingText entries than loadingImage; "
                         "the extra bars get no percentage");
}

void MissionSelectionManager::update() {
  if (engine().input().getKeyDown("Escape")) loadScene("2_Menu");
  // Null until a load has really begun, so the bars stay untouched during the menu fade as well.
  if (!loadingObject) return;
  const float progress = loadingObject->progress();
  // 1.08 makes the usual final progress of 0.9 show a bar 97.2 % full and the number 97.
  for (size_t i = 0; i < loadingImage.size(); ++i) {
    // At progress 0.5 the bar is filled to 0.54 and the text reads 54%, as the cast drops the
    // fraction.
    if (engine::Image* bar = loadingImage[i].get()) bar->fillAmount = progress * 1.08f;
    if (i >= loadingText.size()) continue;
    if (engine::Text* text = loadingText[i].get())
      text->text = std::to_string(static_cast<int>(progress * 108.0f)) + "%";
  }
}

void MissionSelectionManager::loadScene(const std::string& sceneName) {
  // A second press, or Escape after a mission was chosen, is ignored and can't replace the load
  // under way.
  if (loadOnce) return;
  // Kept in a member because the delayed loadSce() takes no argument.
  sceneToLoad = sceneName;
  loadOnce = true;
  if (sceneName == "2_Menu") {
    if (fadeOutImage) fadeOutImage->setActive(true);
    // The delay gives the fade time to be seen before the load starts.
    invoke("loadSce", 0.75f);
    return;
  }
  if (clickDisableImage) clickDisableImage->setActive(true);
  loadingObject = engine().scenes().loadSceneAsync(sceneToLoad);
  playButtonClickSound();
}

void MissionSelectionManager::loadSce() { loadingObject = engine().scenes().loadSceneAsync(sceneToLoad); }

void MissionSelectionManager::playButtonClickSound() { playAtMainCamera(engine(), buttonClickAudio); }

}  // namespace game

OUTPOST_COMPONENT(game::MissionSelectionManager)
