/*
 * Finds the interstitial component through the scene object named "Admob" each time it is needed,
 * first to request an ad and later, from a delayed routine, to show it.
 */
#include "game/core/MainMenu.h"

#include "engine/scene/Engine.h"
#include "kits/adnetworks/AdMobInterstitialDemo.h"

#include <stdexcept>

namespace game {
namespace {
// Throws when the object or its component is missing, so callers get a usable reference and need
// no null check.
adnetworks::AdMobInterstitialDemo& admobInterstitial(engine::Engine& eng) {
  engine::SceneObject* admob = eng.find("Admob");
  if (!admob) throw std::runtime_error("no scene object named \"Admob\"");
  auto* demo = admob->getComponent<adnetworks::AdMobInterstitialDemo>();
  if (!demo) throw std::runtime_error("the object \"Admob\" has no AdMob interstitial component");
  return *demo;
}
}  // namespace

void MainMenu::describe(engine::ClassBuilder<MainMenu>& c) { c.method("BtnController", &MainMenu::BtnController); }

void MainMenu::start() { admobInterstitial(engine()).requestInterstitial(); }

// The button's name is ignored, and each press starts a routine of its own.
void MainMenu::BtnController(const std::string&) { startRoutine(LoadScene()); }

engine::Routine MainMenu::LoadScene() {
  co_await engine::WaitForSeconds{2};
  admobInterstitial(engine()).showInterstitial();
  co_await engine::WaitForSeconds{0.5f};
}

}  // namespace game

OUTPOST_COMPONENT(game::MainMenu)
