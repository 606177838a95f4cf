/*
 * Runs one of two paths chosen by loadingType. In Real mode start() schedules the load and
 * update() prints the progress of the operation it returned. In Fake mode update() fills the bar
 * frame by frame, and only a full bar schedules the load.
 */
#include "game/core/SplashLoader.h"

#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

void SplashLoader::describe(engine::ClassBuilder<SplashLoader>& c) {
  c.field("loadingType", &SplashLoader::loadingType, {{"Real", 0}, {"Fake", 1}})
      .field("sceneName", &SplashLoader::sceneName)
      .field("loadingDelay", &SplashLoader::loadingDelay)
      .field("loadingText", &SplashLoader::loadingText)
      .field("loadingImage", &SplashLoader::loadingImage)
      .field("glowImage", &SplashLoader::glowImage)
      .field("once", &SplashLoader::once);
  c.method("loadScene", &SplashLoader::loadScene).method("loadScene2", &SplashLoader::loadScene2);
}

void SplashLoader::start() {
  engine().neverSleep = true;  // the screen stays on for the whole run
  if (loadingType == loading::Real) invoke("loadScene", loadingDelay);
}

// Keeping the operation is what lets update() show progress; until then loadingObj is null and the
// text stays unchanged.
void SplashLoader::loadScene() { loadingObj = engine().scenes().loadSceneAsync(sceneName); }

void SplashLoader::loadScene2() { engine().scenes().loadSceneAsync(sceneName); }

void SplashLoader::update() {
  if (loadingType == loading::Real) {
    if (!loadingObj || !loadingText) return;
    // 1.1 makes the usual final progress of 0.9 read 99.
    loadingText->text = std::to_string(static_cast<int>(loadingObj->progress() * 100.0f * 1.1f));
    return;
  }
  if (loadingType != loading::Fake) return;
  // The bar advances only while the text is active, so hiding the text also holds back the load.
  if (!loadingText || !loadingText->object().activeInHierarchy()) return;
  if (!loadingImage) return;
  float& fill = loadingImage->fillAmount;
  if (fill < 1) {
    // 0.005 per frame in whole steps, so a full bar takes exactly 200 frames (a float sum drifts
    // to 201).
    fill = std::min(1.0f, std::round((fill + 0.005f) * 200.0f) / 200.0f);
  } else if (!once) {
    // Set before scheduling, because update() comes here again on each later frame with the bar
    // full and would queue another load.
    once = true;
    invoke("loadScene2", 1.5f);
  }
  // The cast drops the fraction: a fill of 0.005 shows "0%" and 0.5 shows "50%".
  loadingText->text = std::to_string(static_cast<int>(fill * 100.0f)) + "%";
}

}  // namespace game

OUTPOST_COMPONENT(game::SplashLoader)
