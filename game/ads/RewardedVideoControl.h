// A screen control's way to the ad manager's rewarded video: the revive screen's "watch video"
// control and the menu's cash control both start the same Unity Ads video, whose outcome lands
// in "RewardedVideoStatus" for the revive screen and the rewarded-cash watcher to read.
#pragma once

#include "engine/scene/Component.h"

namespace game {

class RewardedVideoControl : public engine::Component {
 public:
  static void describe(engine::ClassBuilder<RewardedVideoControl>& c);

  void showUnityRewardedVideo();
};

}  // namespace game
