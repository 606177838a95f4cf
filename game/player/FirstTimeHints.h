// First-time hints on the mission HUD: how to move, look, fire and switch weapons, and what the
// revive screen offers, each shown once per player (a stored flag of its own) and worded for the
// controls in use (touch, keys and mouse, or a game controller).
#pragma once

#include "engine/input/Input.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Ui.h"
#include "game/core/StoredKeys.h"

#include <string>
#include <string_view>

namespace kits::fps {
class WeaponManager;
}

namespace game {

class MissionManager;

struct Hint {
  const StoredKey& key;  // stored flag: 1 once the hint was shown
  const char* touch;  // the words for each kind of controls
  const char* keys;
  const char* pad;
  [[nodiscard]] const char* text(engine::InputStyle s) const {
    return s == engine::InputStyle::KeysAndMouse ? keys : s == engine::InputStyle::Controller ? pad : touch;
  }
};

class FirstTimeHints : public engine::Component {
 public:
  engine::Ref<MissionManager> mission;              // scene data: when to show which hint
  engine::Ref<engine::Text> label;                  // scene data: where the hint is written
  engine::Ref<engine::Text> reviveLabel;            // scene data: where the revive screen's is (else `label`)
  engine::Ref<kits::fps::WeaponManager> weapons;    // scene data: the switching hint waits for a second weapon
  float showSeconds = 5;                            // how long each hint stays

  static void describe(engine::ClassBuilder<FirstTimeHints>& c);
  void update() override;
  // The HUD is switched off (a failed mission hides it before its screen shows): nothing said
  // now is left for whatever screen switches it on again.
  void onDisable() override;

  // The hints in the order they are given while playing, and the revive screen's.
  static const Hint kMove, kLook, kFire, kSwitch, kRevive;

 private:
  [[nodiscard]] bool wanted(const Hint& h) const;
  void write(engine::Text* text, std::string_view words);
  std::string words_;  // this frame's hint, kept so that showing it allocates nothing
  const Hint* shown_ = nullptr;
  double until_ = 0;  // game time the current hint goes away
};

}  // namespace game
