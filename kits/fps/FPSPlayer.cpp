/*
 * Holds the player's health, needs and menu state, and changes them through a few methods that can
 * also be called by name. Damage lowers the health here and is passed to CombatFeedback for the
 * HUD and rumble. Opening the menu and restarting the level both work through the engine's time
 * scale, the first stopping it and the second setting it back to 1. Other components read the
 * public flags to know when to hold off input.
 */
#include "kits/fps/FPSPlayer.h"

#include "kits/fps/CombatFeedback.h"

#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "kits/fps/PlayerInput.h"

#include <algorithm>

namespace kits::fps {

void FPSPlayer::describe(engine::ClassBuilder<FPSPlayer>& c) {
  c.field("hitPoints", &FPSPlayer::hitPoints)
      .field("maximumHitPoints", &FPSPlayer::maximumHitPoints)
      .field("invulnerable", &FPSPlayer::invulnerable)
      .field("restarting", &FPSPlayer::restarting)
      .field("paused", &FPSPlayer::paused)
      .field("menuDisplayed", &FPSPlayer::menuDisplayed)
      .field("menuTime", &FPSPlayer::menuTime)
      .field("menu", &FPSPlayer::menu)
      .field("usePlayerHunger", &FPSPlayer::usePlayerHunger)
      .field("usePlayerThirst", &FPSPlayer::usePlayerThirst)
      .field("maxHunger", &FPSPlayer::maxHunger)
      .field("maxThirst", &FPSPlayer::maxThirst)
      .field("hunger", &FPSPlayer::hunger)
      .field("thirst", &FPSPlayer::thirst);
  // By name (messages, bound controls): damage without attacker, hunger and thirst steps.
  c.method("applyDamage", &FPSPlayer::applyDamageByName)
      .method("updateHunger", &FPSPlayer::updateHunger)
      .method("updateThirst", &FPSPlayer::updateThirst)
      .method("restartMap", &FPSPlayer::restartMap)
      .method("openMenu", &FPSPlayer::openMenu);
}

void FPSPlayer::awake() { input_ = engine::Ref<PlayerInput>(object().getComponent<PlayerInput>()); }

void FPSPlayer::applyDamage(float amount, engine::SceneObject* attacker, bool /*melee*/) {
  // Leaves before CombatFeedback is told, so an ignored hit gives no damage direction and no
  // rumble either.
  if (invulnerable) return;
  hitPoints = std::max(0.0f, hitPoints - amount);
  // The HUD shows where it came from; the controller shakes.
  const glm::vec3 from = attacker ? attacker->transform.position() : glm::vec3(0);
  // A null pointer marks an unknown source, which keeps it distinct from an attacker standing at
  // the origin. hurt() copies the position, so pointing to a local is enough.
  CombatFeedback::of(engine()).hurt(amount, attacker ? &from : nullptr);
}

// min before max: a maximum set below 0 in a scene gives 0, never undefined clamping.
void FPSPlayer::updateHunger(float amount) { hunger = std::max(0.0f, std::min(hunger + amount, maxHunger)); }
// With thirst 95 and a maximum of 100, adding 10 gives 100 and adding -200 gives 0.
void FPSPlayer::updateThirst(float amount) { thirst = std::max(0.0f, std::min(thirst + amount, maxThirst)); }

void FPSPlayer::restartMap() {
  restarting = true;
  engine().time.timeScale = 1;
  engine().scenes().loadScene(engine().scenes().currentName());
}

void FPSPlayer::update() {
  if (const PlayerInput* in = input(); in && in->menuPress) openMenu();
}

void FPSPlayer::openMenu() {
  // A second call while the menu is open would store the stopped time scale, 0, in menuTime and
  // lose the one to return to. Without a menu, time is not stopped.
  if (menuDisplayed || !menu) return;
  menuTime = engine().time.timeScale;
  engine().time.timeScale = 0;
  paused = menuDisplayed = true;
  menu->setEnabled(true);
}

PlayerInput* FPSPlayer::input() const {
  // Looks again while the reference is empty, so an input component added after awake() is still
  // found. The member is mutable to allow this in a const method.
  if (!input_) input_ = engine::Ref<PlayerInput>(object().getComponent<PlayerInput>());
  return input_.get();
}

}  // namespace kits::fps

OUTPOST_COMPONENT_AS(kits::fps::FPSPlayer, "FPSPlayer")
