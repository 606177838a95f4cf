#include "game/core/PrefsInitializer.h"

#include "game/core/StoredCash.h"
#include "game/core/StoredKeys.h"

namespace game {

void PrefsInitializer::awake() {
  settleInterruptedRewards(kVideoCashReward);
  keys::OpenStore.write(0);  // a request left by an earlier run never takes effect
  if (keys::FirstTime.read() != 0) return;
  keys::FirstTime.write(1);
  keys::FirstMissionUnlock.write(1);
  keys::GameSound.write(1);
  keys::GameMusic.write(1);
}

}  // namespace game

OUTPOST_COMPONENT(game::PrefsInitializer)
