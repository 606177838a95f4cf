// The mission reward on the completion screen: a fixed part plus cash per remaining hit point,
// shown and paid once per appearance of the component.
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Ui.h"
#include "kits/fps/FPSPlayer.h"

namespace game {

class RewardCashDisplay : public engine::Component {
 public:
  engine::Ref<engine::Text> mText;
  engine::Ref<kits::fps::FPSPlayer> playerHealthScript;  // source of the remaining hit points
  float basicReward = 10000;
  int rewardMultiplier = 10;  // cash per remaining hit point

  static void describe(engine::ClassBuilder<RewardCashDisplay>& c);
  void start() override;
  // The reward the screen would pay for the player's hit points now.
  [[nodiscard]] int rewardNow() const;
  [[nodiscard]] int reward() const { return temp; }

 private:
  int temp = 0;  // the reward computed when first active
};

}  // namespace game
