// Cash and counters in the stored settings are 32-bit integers. Every addition to them goes
// through here, so a large reward stops at the largest value instead of wrapping negative.
#pragma once

#include "game/core/StoredKeys.h"

namespace game {

// a + b, held at the 32-bit limits instead of wrapping.
[[nodiscard]] int saturatingAdd(int a, int b);

// Adds `amount` to the stored integer `key` (read with default 0), saturating; the new value.
int addStoredCash(int amount, const StoredKey& key = keys::TotalCash);

// Cash for a rewarded video watched to the end on the cash panel.
inline constexpr int kVideoCashReward = 10000;

// Pays, in one commit each, a reward that an interrupted run earned but did not pay. Run at
// every start before anything resets the rewarded-video status (keys::PendingMissionReward,
// keys::CashVideoWatch); true if it paid anything.
bool settleInterruptedRewards(int videoReward);

}  // namespace game
