// Heyzap's incentivized video with its own rewards: the tag of the video shown last picks the
// payment when Heyzap reports a completed video ("gm": 100 "cash", "bstr": 2 "boosts").
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"

namespace game {

class HezapIncentivizedAD : public engine::Component {
 public:
  static void describe(engine::ClassBuilder<HezapIncentivizedAD>& c);
  void start() override;
  void onDestroy() override;

  // Shows an incentivized video when Heyzap has one and remembers `id` as its reward tag;
  // otherwise nothing happens.
  void ShowMediationIncentivisedVideoAd(const std::string& id);

  [[nodiscard]] const std::optional<std::string>& rewardTag() const { return temp; }

 private:
  void onIncentivizedDisplay(std::string_view state, std::string_view tag);

  std::optional<std::string> temp;  // reward tag of the video shown last; kept after it ends
  // Videos Heyzap put on screen whose completion has not been paid yet. Networks are known to
  // report a completion twice for one show: only one completion per shown video pays.
  int unpaidVideos_ = 0;
};

}  // namespace game
