#include "game/core/PrefsInitializer.h"

#include "engine/core/Settings.h"

namespace game {

void PrefsInitializer::awake() {
  auto& prefs = engine::settings();
  prefs.setInt("OpenStore", 0);  // a request left by an earlier run never takes effect
  if (prefs.getInt("FIRST_TIME", 0) != 0) return;
  prefs.setInt("FIRST_TIME", 1);
  prefs.setInt("Is_Level1_Locked", 1);
  prefs.setInt("GameSound", 1);
  prefs.setInt("GameMusic", 1);
}

}  // namespace game

OUTPOST_COMPONENT(game::PrefsInitializer)
