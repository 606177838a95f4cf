/*
 * Adds to stored integers without overflow and settles rewards left due. Each settlement groups
 * the payment with clearing its marker in one transaction, so a reward is neither lost nor paid
 * twice.
 */
#include "game/core/StoredCash.h"

#include "engine/core/Settings.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace game {

int saturatingAdd(int a, int b) {
  // The sum is taken in 64 bits, where two ints cannot overflow: 2147483647 + 1 is then clamped
  // back to 2147483647.
  const std::int64_t sum = std::int64_t{a} + b;
  return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

int addStoredCash(int amount, const StoredKey& key) {
  const int value = saturatingAdd(key.read(), amount);
  key.write(value);
  return value;
}

bool settleInterruptedRewards(int videoReward) {
  engine::Settings& prefs = engine::settings();
  bool paid = false;
  if (const int due = keys::PendingMissionReward.read(); due != 0) {
    engine::Settings::Transaction t(prefs);
    addStoredCash(due);
    keys::PendingMissionReward.write(0);
    paid = true;
  }
  if (keys::CashVideoWatch.read() != 0) {
    engine::Settings::Transaction t(prefs);
    if (storedVideoStatus() == RewardedVideoStatus::Completed) {
      addStoredCash(videoReward);
      // Back to Idle, so the same completed video is not credited again.
      storeVideoStatus(RewardedVideoStatus::Idle);
      paid = true;
    }
    // Cleared whatever the outcome was, so a skipped or failed video ends the wait unpaid.
    keys::CashVideoWatch.write(0);
  }
  return paid;
}

}  // namespace game
