#include "game/menu/RewardCashDisplay.h"

#include "engine/core/Settings.h"
#include "game/core/StoredCash.h"

#include <cmath>
#include <limits>
#include <string>

namespace game {

void RewardCashDisplay::describe(engine::ClassBuilder<RewardCashDisplay>& c) {
  c.field("mText", &RewardCashDisplay::mText)
      .field("playerHealthScript", &RewardCashDisplay::playerHealthScript)
      .field("basicReward", &RewardCashDisplay::basicReward)
      .field("rewardMultiplier", &RewardCashDisplay::rewardMultiplier);
}

int RewardCashDisplay::rewardNow() const {
  const float hitPoints = playerHealthScript ? playerHealthScript->hitPoints : 0.0f;
  const double raw = std::trunc(static_cast<double>(basicReward + hitPoints * static_cast<float>(rewardMultiplier)));
  // A reward past the 32-bit range is held at its limit rather than converted into garbage.
  return raw >= std::numeric_limits<int>::max()   ? std::numeric_limits<int>::max()
         : raw <= std::numeric_limits<int>::min() ? std::numeric_limits<int>::min()
                                                   : static_cast<int>(raw);
}

void RewardCashDisplay::start() {
  temp = rewardNow();
  if (mText) mText->text = "$" + std::to_string(temp);
  // The payment clears the reward the win left due, in the same commit.
  engine::Settings::Transaction pay(engine::settings());
  addStoredCash(temp);
  keys::PendingMissionReward.write(0);
}

}  // namespace game

OUTPOST_COMPONENT(game::RewardCashDisplay)
