// The controller kit's player: health and damage, the restart flag, the in-game menu state and
// the hunger and thirst options. Movement, camera and weapons are separate kit components on
// the same object that read the player's input from `input()`; this class keeps what the
// game reads and writes of the player.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class SceneObject;
}

namespace kits::fps {

class PlayerInput;

class FPSPlayer : public engine::Component {
 public:
  // ---- health
  float hitPoints = 1000;
  float maximumHitPoints = 1000;
  bool invulnerable = false;  // damage is ignored (the kit menu's toggle)

  // ---- level restart: true while the kit restarts the level; input is held off meanwhile
  bool restarting = false;

  // ---- the kit's in-game menu
  bool paused = false;
  bool menuDisplayed = false;
  float menuTime = 1;  // the time scale to return to when the menu closes
  engine::Ref<engine::Component> menu;  // the in-game menu, switched on to open it (scene data)

  // ---- hunger and thirst: the kit menu switches their use and empties them; nothing raises them
  // over time and nothing reads them yet, so in this game they change nothing a player sees
  bool usePlayerHunger = false;
  bool usePlayerThirst = false;
  float maxHunger = 100;
  float maxThirst = 100;
  float hunger = 0;
  float thirst = 0;

  static void describe(engine::ClassBuilder<FPSPlayer>& c);
  void awake() override;
  void update() override;

  // Lowers hitPoints by `amount` (not below 0) unless invulnerable. `attacker` and `melee` are
  // for the kit's own reactions (the HUD's damage direction, rumble); the health change does
  // not depend on them.
  void applyDamage(float amount, engine::SceneObject* attacker = nullptr, bool melee = false);
  // Adds `amount` (negative eats or drinks) and keeps the value within 0..maximum.
  void updateHunger(float amount);
  void updateThirst(float amount);

  // Plays the level again from its start: the current scene is loaded anew, at normal speed
  // (a paused menu leaves the time scale at 0). `restarting` holds input off until then.
  void restartMap();
  // Opens the in-game menu (also on the menu press of the player's input): the game stops, the
  // time scale to return to is kept in menuTime. The menu closes itself.
  void openMenu();

  // The input values on the player object (the game's input mapping), or null.
  [[nodiscard]] PlayerInput* input() const;

 private:
  void applyDamageByName(float amount) { applyDamage(amount); }
  mutable engine::Ref<PlayerInput> input_;
};

}  // namespace kits::fps
