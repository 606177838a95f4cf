/*
 * Hands a control's named call to the shared ad manager and keeps nothing itself, so the outcome
 * must be read from storage.
 */
#include "game/ads/RewardedVideoControl.h"

#include "game/ads/AdsManager.h"

namespace game {

void RewardedVideoControl::describe(engine::ClassBuilder<RewardedVideoControl>& c) {
  c.method("showUnityRewardedVideo", &RewardedVideoControl::showUnityRewardedVideo);
}

void RewardedVideoControl::showUnityRewardedVideo() { AdsManager::SharedObject().showUnityRewardedVideo(); }

}  // namespace game

using game::RewardedVideoControl;
OUTPOST_COMPONENT(RewardedVideoControl)
